// Tests of the server module: the command line, registration and removal, and class objects.
#include "appframework/app_com_module.h"

#include <gtest/gtest.h>

#include "appframework/tests/framework_test_support.h"
#include "client/pref_files.h"
#include "platform/com/activation.h"
#include "platform/com/com_object.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/tests/scoped_runtime_folder.h"

namespace {

// Takes AppComModule through the server's start and end, and checks what it leaves in the registry
// and what COM can find. The fixture pairs a module with a temporary registry, and ClassesValue
// reads back what the script wrote. SetUp answers false when a switch made it register or
// unregister, so the run is over, and true when the program is to go on. In the second case
// RegisterClassObjects follows, and Terminate ends the serving.
const char* const kScript = R"(HKCR
{
  NoRemove CLSID
  {
    ForceRemove {6B1E3C2A-1111-4C0B-9A7E-2F1D0C9B8A70} = s 'Demo Class'
    {
      LocalServer32 = s '%MODULE%'
    }
  }
  Zorvander.Demo = s 'Demo Class'
}
)";
// The same class id as the key in kScript, in binary form. Change both together, or the registered
// class and the served one are no longer the same.
const CLSID kDemoClass = {0x6B1E3C2A, 0x1111, 0x4C0B, {0x9A, 0x7E, 0x2F, 0x1D, 0x0C, 0x9B, 0x8A, 0x70}};

TEST(AppTemplateCommandLineTest, TestsSwitchesWithoutRegardToCase) {
  // Both "-" and "/" introduce a switch. The path begins with "/" too, but the whole rest,
  // "tmp/UnregServer.txt", is compared, so it matches no switch name.
  AppTemplateCommandLine line({"-regserver", "/tmp/UnregServer.txt", "/Embedding"});
  EXPECT_TRUE(line.HasSwitch("RegServer"));
  EXPECT_FALSE(line.HasSwitch("UnregServer")) << "a path is not a switch";
  EXPECT_TRUE(line.StartedByCom());
  EXPECT_FALSE(AppTemplateCommandLine({"notes.txt"}).StartedByCom());
  // Switches holds the names without their leading sign; the plain argument "a" is left out.
  EXPECT_EQ(AppTemplateCommandLine({"a", "-automation"}).Switches(), std::vector<std::string>{"automation"});
}

class AppComModuleTest : public ::testing::Test {
 protected:
  // Not an override of the parameterless SetUp that gtest runs before a test: each test calls this
  // one with its own arguments. The quote in the path is there because kScript puts %MODULE%
  // between single quotes, which a quote in the path must not end early.
  bool SetUp(std::vector<std::string> arguments) {
    return module.SetUp({}, kScript, AppTemplateCommandLine(std::move(arguments)), "/opt/zr/bin/it's");
  }
  // Declared before the module, so it exists when the module is built and outlives it.
  zr::TemporaryRegistry registry;
  AppComModule module;
};

TEST_F(AppComModuleTest, RegServerWritesTheScriptWithTheProgramPathAndEnds) {
  // False here is no failure: the registration is done, as the values read next show, and the
  // program has nothing more to do.
  EXPECT_FALSE(SetUp({"-RegServer"}));
  EXPECT_EQ(ClassesValue("CLSID\\{6B1E3C2A-1111-4C0B-9A7E-2F1D0C9B8A70}\\LocalServer32"), "/opt/zr/bin/it's");
  EXPECT_EQ(ClassesValue("Zorvander.Demo"), "Demo Class");
}

TEST_F(AppComModuleTest, UnregServerRemovesAndWinsOverRegServer) {
  // Registers first, so that the removal has something to remove. If -RegServer won in the next
  // call, "Demo Class" would still be found.
  EXPECT_FALSE(SetUp({"/regserver"}));
  EXPECT_FALSE(SetUp({"-RegServer", "-UnregServer"}));
  EXPECT_EQ(ClassesValue("Zorvander.Demo"), "<missing>");
  EXPECT_EQ(ClassesValue("CLSID\\{6B1E3C2A-1111-4C0B-9A7E-2F1D0C9B8A70}"), "<missing>");
}

// A program serving one automation class, registered from its names: each name leads to the
// class and the class to the program; a quote in a name stays in it; unregistered, the class and
// its ProgIDs are gone.
TEST_F(AppComModuleTest, ALocalServerScriptRegistersTheClassUnderEachOfItsNames) {
  // The class id and the application id differ only in their second group, 2222 against 3333, so a
  // mix-up of the two shows in the values below.
  const LocalServerClass server{"{6B1E3C2A-2222-4C0B-9A7E-2F1D0C9B8A70}",
                                "ZRDemo",
                                "Demo's Program.exe",
                                "ZRDemo.Application",
                                "Demo Application Class",
                                "{6B1E3C2A-3333-4C0B-9A7E-2F1D0C9B8A70}"};
  ASSERT_FALSE(module.SetUp({}, LocalServerScript(server), AppTemplateCommandLine({"-RegServer"}), "/opt/zr/bin/demo"));
  const std::string classKey = "CLSID\\" + server.clsid;
  // Reads a named value, where the table below is about default values, and tells a missing key
  // from a key without that value.
  auto named = [](const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::string("<missing>");
    RegistryInterfaceOnKey file(key);
    std::string value;
    return file.GetStringValue(name, value) ? value : std::string("<no value>");
  };
  // The versioned name is the given one with ".1" added. ProgID leads to the versioned name,
  // VersionIndependentProgID to the plain one.
  const std::pair<std::string, std::string> values[] = {
      {"AppID\\" + server.appId, "ZRDemo"},
      {"ZRDemo.Application.1", "Demo Application Class"},
      {"ZRDemo.Application.1\\CLSID", server.clsid},
      {"ZRDemo.Application", "Demo Application Class"},
      {"ZRDemo.Application\\CLSID", server.clsid},
      {classKey, "Demo Application Class"},
      {classKey + "\\ProgID", "ZRDemo.Application.1"},
      {classKey + "\\VersionIndependentProgID", "ZRDemo.Application"},
      {classKey + "\\LocalServer32", "/opt/zr/bin/demo"},
  };
  for (const auto& [path, value] : values) EXPECT_EQ(ClassesValue(path), value) << path;
  EXPECT_EQ(named("AppID\\Demo's Program.exe", "AppID"), server.appId);
  EXPECT_EQ(named(classKey, "AppID"), server.appId);

  // A fresh module, as in practice the removal happens in a later run of the program.
  AppComModule unregistering;
  ASSERT_FALSE(
      unregistering.SetUp({}, LocalServerScript(server), AppTemplateCommandLine({"-UnregServer"}), "/opt/zr/bin/demo"));
  for (const std::string& path : {classKey, std::string("ZRDemo.Application"), std::string("ZRDemo.Application.1")})
    EXPECT_EQ(ClassesValue(path), "<missing>") << path;
}

// Has no interface beyond IUnknown: the test only needs an object that can be found and released.
class DemoClassObject : public zr::ComObject<IUnknown> {};

TEST_F(AppComModuleTest, RunsOnOtherArgumentsAndServesClassObjectsUntilTerminate) {
  ScopedRuntimeFolder runtime;  // for the local-server endpoint

  // Captured by reference, so the factory must not run once the test body has ended.
  int made = 0;
  std::vector<ObjectMapEntry> map{{kDemoClass, [&] {
                                     ++made;
                                     return zr::ComPtr<IUnknown>(zr::MakeObject<DemoClassObject>()->Identity());
                                   }}};
  // Puts the registration in place that the next start must leave alone.
  AppComModule registering;
  EXPECT_FALSE(registering.SetUp({}, kScript, AppTemplateCommandLine({"-RegServer"}), "/opt/zr/bin/demo"));
  // A file whose path names a switch is a file: the program runs and its registration stays.
  ASSERT_TRUE(module.SetUp(map, kScript, AppTemplateCommandLine({"/tmp/UnregServer.txt"}), "/opt/zr/bin/demo"));
  EXPECT_EQ(ClassesValue("Zorvander.Demo"), "Demo Class");
  module.RegisterClassObjects();
  EXPECT_TRUE(module.ClassObjectsRegistered());
  // The factory has run before any client asked: registering makes the object, once.
  EXPECT_EQ(made, 1);
  IUnknown* found = nullptr;
  ASSERT_EQ(CoGetClassObject(kDemoClass, CLSCTX_LOCAL_SERVER, nullptr, IID_IUnknown, reinterpret_cast<void**>(&found)),
            S_OK);
  // CoGetClassObject hands out a reference that the caller has to give back.
  found->Release();

  module.Terminate();
  module.Terminate();  // once only
  EXPECT_FALSE(module.ClassObjectsRegistered());
  // Makes sure that the thread has COM, so that the failure expected next comes from the missing
  // class object and not from an uninitialized thread.
  CoInitialize(nullptr);
  EXPECT_NE(CoGetClassObject(kDemoClass, CLSCTX_LOCAL_SERVER, nullptr, IID_IUnknown, reinterpret_cast<void**>(&found)),
            S_OK);
  CoUninitialize();
}

}  // namespace
