// prefdeck.cpl as a host sees it: its one item through the Control Panel protocol, the messages
// it answers with 0, and its COM library entry points writing and removing the type library key
// in a private registry.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "platform/tools/zcontrol.h"

namespace prefdeck {
namespace {

constexpr const char* kTypeLibraryKey = "TypeLib\\{624C8BB0-99AD-11D2-8F5E-000000000000}\\1.0";

// The command goes through the shell, so redirections and variable settings in it work. Only
// standard output is captured: a caller that wants error text adds 2>&1. A failed popen gives an
// empty string, and the exit status from pclose is dropped, so a caller that needs it has the
// shell echo it.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

TEST(PrefdeckCplTest, ZcontrolListsTheOneItem) {
  zr::TemporaryRegistry registry;
  // The whole output is compared, so a second item or a stray message on standard output fails
  // too.
  EXPECT_EQ(Output(std::string(ZR_ZCONTROL) + " --list " + ZR_PREFDECK_CPL), "Zorvander Prefdeck\n");
}

// Started from a terminal where no window can be shown, the applet says why instead of ending
// silently, and prefdeck ends with an error.
TEST(PrefdeckCplTest, WithoutADisplayTheUserIsToldWhy) {
  zr::TemporaryRegistry registry;
  const std::string noDisplay = Output("env -u DISPLAY -u WAYLAND_DISPLAY " ZR_PREFDECK " 2>&1; echo status $?");
  EXPECT_EQ(noDisplay, "prefdeck: error: no display to show the settings on (DISPLAY is not set)\nstatus 1\n");
  // Here DISPLAY is set but cannot be opened, a different failure from the unset one above. The
  // message is searched for, not compared whole, so other error output around it is accepted.
  const std::string unreachable =
      Output("env -u WAYLAND_DISPLAY DISPLAY=:65000 " ZR_ZCONTROL " " ZR_PREFDECK_CPL " 2>&1");
  EXPECT_NE(unreachable.find("prefdeck: error: the settings cannot be shown: the display cannot be opened\n"),
            std::string::npos)
      << unreachable;
}

// The library loaded into this process, for its exports.
class LoadedCpl : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails with the
    // dlerror text and not at a later call.
    library_ = dlopen(ZR_PREFDECK_CPL, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, hence the null test. Pointers from
    // Export must not be called after this.
    if (library_) dlclose(library_);
  }
  template <class F>
  F Export(const char* name) {
    // A missing export comes back as null, so tests check the pointer before calling it. Nothing
    // checks that F matches the real signature.
    return reinterpret_cast<F>(dlsym(library_, name));
  }
  // As a member it exists before SetUp loads the library and outlives the dlclose in TearDown.
  zr::TemporaryRegistry registry_;
  void* library_ = nullptr;
};

TEST_F(LoadedCpl, AnswersTheItemAndZeroForOtherMessages) {
  auto applet = Export<APPLET_PROC>("CPlApplet");
  ASSERT_NE(applet, nullptr);
  EXPECT_EQ(applet(nullptr, CPL_GETCOUNT, 0, 0), 1);
  // Starting from -1 shows that each field was really written, even lData, whose expected value is
  // 0.
  CPLINFO info{-1, -1, -1, -1};
  EXPECT_EQ(applet(nullptr, CPL_INQUIRE, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.idIcon, 101);
  EXPECT_EQ(info.idName, 1);
  EXPECT_EQ(info.idInfo, 2);
  EXPECT_EQ(info.lData, 0);
  CPLINFO untouched{-1, -1, -1, -1};
  for (UINT message : {CPL_SELECT, CPL_STOP, CPL_NEWINQUIRE, UINT{99}})
    EXPECT_EQ(applet(nullptr, message, 0, reinterpret_cast<LPARAM>(&untouched)), 0) << message;
  EXPECT_EQ(untouched.idName, -1);
  // Only the C entry points are visible, not the libraries inside.
  EXPECT_EQ(dlsym(library_, "_ZN6ECInfo14GetProductNameEv"), nullptr);
}

TEST_F(LoadedCpl, RegistersOnlyTheTypeLibraryAndServesNoClass) {
  using Call = HRESULT (*)();
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  auto registerServer = Export<Call>("DllRegisterServer");
  auto unregisterServer = Export<Call>("DllUnregisterServer");
  auto canUnload = Export<Call>("DllCanUnloadNow");
  auto getClassObject = Export<GetClassObject>("DllGetClassObject");
  ASSERT_TRUE(registerServer && unregisterServer && canUnload && getClassObject);

  ASSERT_EQ(registerServer(), S_OK);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kTypeLibraryKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  char text[512] = {};
  DWORD size = sizeof text;
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "Zorvander Translation Engine Configuration Type Library");
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, (std::string(kTypeLibraryKey) + "\\0\\win32").c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // The first query replaced size with the length it read, 56 bytes with the terminator. Without
  // this reset a longer path would not fit the stated size.
  size = sizeof text;
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_NE(std::string(text).find("prefdeck.cpl"), std::string::npos) << text;
  RegCloseKey(key);

  EXPECT_EQ(unregisterServer(), S_OK);
  EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, kTypeLibraryKey, 0, KEY_READ, &key), ERROR_SUCCESS);

  EXPECT_EQ(canUnload(), S_OK);
  // A non-null start proves that the refusal also clears the caller's pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(CLSID{}, IID{}, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject(CLSID{}, IID{}, nullptr), E_POINTER);
}

}  // namespace
}  // namespace prefdeck
