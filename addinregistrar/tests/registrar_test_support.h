// Support of the registrar's window-free tests: a private registry with the registrar's
// configuration, recorded message boxes and the fixture libraries' log.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "addinregistrar/plugwarden_doc.h"
#include "addinregistrar/registry_values.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/alert_sink.h"
#include "platform/ui/window_stack.h"

namespace zr::addinregistrar::testing {

inline const std::string kFixtures = ZR_ADDIN_FIXTURES;

class RegistrarTest : public ::testing::Test {
 public:
  void SetUp() override {
    log = registry.folder() + "/fixture.log";
    setenv("ZR_FIXTURE_LOG", log.c_str(), 1);
  }
  void TearDown() override { unsetenv("ZR_FIXTURE_LOG"); }

  // The class of `progId` served by the file at `server` (a command line for a local server).
  static void RegisterClass(const std::string& progId, const std::string& clsid, const std::string& server,
                            bool local = false) {
    WriteString(HKEY_CLASSES_ROOT, progId + "\\CLSID", "", clsid);
    WriteString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + (local ? "\\LocalServer32" : "\\InprocServer32"), "", server);
  }
  // The configuration of one version: its library, the library's class and the add-in's ProgID.
  static void Configure(const std::string& version, const std::string& fileName, const std::string& progId,
                        const std::string& addinProgId) {
    const std::string key = std::string(kMachineKey);
    WriteString(HKEY_LOCAL_MACHINE, key + "\\FileInformation", version, fileName);
    WriteString(HKEY_LOCAL_MACHINE, key + "\\ProgIDInformation", version + "ProgID", progId);
    WriteString(HKEY_LOCAL_MACHINE, key + "\\ProgIDInformation", version + "AddinProgID", addinProgId);
  }
  // Word 2002 (or another Word version with its office version) set up as installed with the
  // fixture add-in, its library's class registered.
  static void InstallWord2002(const std::string& version = "Word2002", const std::string& office = "10.0") {
    WriteString(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\FileInformation", "AddinFolder", kFixtures);
    Configure(version, "wordaddin.so", "ZrxTest.WordLibrary", "ZrxTest.WordAddin");
    RegisterClass("ZrxTest.WordLibrary", "{5A0E0C11-0000-4000-8000-000000000001}", kFixtures + "/wordaddin.so");
    WriteString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\" + office + "\\Word\\InstallRoot", "Path",
                "C:\\Office");
  }
  // A top-level window of another program with the title.
  static ui::TopLevelWindow Window(ui::WindowId id, const std::string& title) {
    ui::TopLevelWindow window;
    window.id = id;
    window.title = title;
    return window;
  }
  std::string Log() const {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TemporaryRegistry registry;
  std::string log;
  ui::RecordingAlertSink alerts;
  RegistrarMessages messages{alerts};
  ui::FakeWindowStack windows;
  RunningProgramCheck running{&windows, messages};
};

}  // namespace zr::addinregistrar::testing

namespace zr::addinregistrar {

// Indexes of two Word versions in `kAddinVersions`, whose add-in records the tests set up.
inline constexpr int kWord2002 = 4;
inline constexpr int kWord2000 = 8;

}  // namespace zr::addinregistrar
