// The registrar's document: add-in states, paths, registration and removal with test libraries.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "addinregistrar/addin_library.h"
#include "addinregistrar/ie_context_menu.h"
#include "addinregistrar/registrar_texts.h"
#include "addinregistrar/tests/registrar_test_support.h"
#include "platform/registry/registry.h"

namespace zr::addinregistrar {
namespace {

using testing::kFixtures;

// Writes the registry entries of an Office add-in, creates a PlugwardenDoc on them and checks
// states, records, message boxes and the calls that the test libraries log. Settings are written
// before the document is created. Where the log must include what the document does at its end,
// the document lives in an inner scope and the log is read after it. RegistrarRemovalTest starts
// with a registered Word add-in; the other tests build their own starting state.
constexpr int kOutlook2002 = 6;
constexpr const char* kWordAddinKey = "Software\\Microsoft\\Office\\Word\\Addins\\ZrxTest.WordAddin";

// Adds nothing to the shared fixture, but serves as the base of the removal tests.
class RegistrarDocTest : public testing::RegistrarTest {};

// One row of registry contents and the state flags it must give. The library's class and the
// add-in's class are separate registrations, although both point to the same file here.
struct StateCase {
  const char* name;
  const char* fileName;
  bool libraryClass;  // the library's class registered
  bool installKey;    // the office version installed
  DWORD installed;    // the registrar's record
  bool addinClass;    // the add-in's class registered
  bool addinKey;      // the office program's add-in key holds it
  bool screenShot;
  int expected;
};

// Available takes the file name, the library's class and the install key together, or the
// screen-shot flag alone. Record 1 adds kRecorded only while the add-in's class exists, and
// kRegistered needs the add-in key as well. So with record 1, class and key all three flags are
// set; without the key kRegistered drops out; without the class only kAvailable is left.
TEST_F(RegistrarDocTest, AddinStateFollowsRegistryAndRecord) {
  const StateCase cases[] = {
      {"nothing installed", "", false, false, 0, false, false, false, 0},
      {"screen-shot flag", "", false, false, 0, false, false, true, kAvailable},
      {"available", "wordaddin.so", true, true, 0, false, false, false, kAvailable},
      {"empty file name", "", true, true, 0, false, false, false, 0},
      {"install key missing", "wordaddin.so", true, false, 0, false, false, false, 0},
      {"library class missing", "wordaddin.so", false, true, 0, false, false, false, 0},
      {"registered", "wordaddin.so", true, true, 1, true, true, false, kAvailable | kRegistered | kRecorded},
      {"add-in key present, record 0", "wordaddin.so", true, true, 0, true, true, false, kAvailable},
      {"recorded, add-in key gone", "wordaddin.so", true, true, 1, true, false, false, kAvailable | kRecorded},
      {"recorded, add-in class gone", "wordaddin.so", true, true, 1, false, true, false, kAvailable},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The three roots are emptied for each row, since a leftover class, key or record would change
    // the next state.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, nullptr);
    Configure("Word2002", c.fileName, "ZrxTest.WordLibrary", "ZrxTest.WordAddin");
    if (c.libraryClass)
      RegisterClass("ZrxTest.WordLibrary", "{5A0E0C11-0000-4000-8000-000000000001}", kFixtures + "/wordaddin.so");
    // The default value stays empty and the version still counts as installed, so the key matters
    // here and not a path in it.
    if (c.installKey) WriteString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\10.0\\Word\\InstallRoot", "", "");
    SetInstalledRecord(kWord2002, c.installed);
    if (c.addinClass)
      RegisterClass("ZrxTest.WordAddin", "{5A0E0C11-0000-4000-8000-000000000002}", kFixtures + "/wordaddin.so");
    if (c.addinKey) WriteNumber(HKEY_CURRENT_USER, kWordAddinKey, "LoadBehavior", 3);
    PlugwardenDoc doc("/nonexistent", c.screenShot, messages, running);
    EXPECT_EQ(doc.GetAddinState(kWord2002), c.expected);
    EXPECT_EQ(doc.GetApplicationState(OfficeProgram::kWord), c.expected);
    // Only Word is configured, so Excel can be available through the screen-shot flag alone.
    EXPECT_EQ(doc.GetApplicationState(OfficeProgram::kExcel), c.screenShot ? kAvailable : 0);
    // The combined state leaves kRecorded out: a row with kAvailable | kRecorded gives plain
    // kAvailable here.
    EXPECT_EQ(doc.GetAnyAddinState(), c.expected & (kAvailable | kRegistered));
  }
}

TEST_F(RegistrarDocTest, AddinPathJoinsFolderAndFileName) {
  // An empty folder must not put a slash before the name, and a folder ending in a slash must not
  // get a second one.
  const struct {
    const char* folder;
    const char* expected;
  } cases[] = {{"", "addin.so"}, {"/opt/addins", "/opt/addins/addin.so"}, {"/opt/addins/", "/opt/addins/addin.so"}};
  for (const auto& c : cases) {
    WriteString(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\FileInformation", "AddinFolder", c.folder);
    PlugwardenDoc doc("/nonexistent", false, messages, running);
    EXPECT_EQ(doc.AddinPath("addin.so"), c.expected) << c.folder;
  }
}

TEST_F(RegistrarDocTest, ServerPathIsReadAsACommandLineAndNeedsTheFile) {
  // The blank in the folder name makes the cutting matter: from "a dir/server  /Automation" the
  // switch must go, while the blank inside the path must stay.
  const std::string dir = registry.folder() + "/a dir";
  std::filesystem::create_directories(dir);
  const std::string server = dir + "/server";
  std::fclose(std::fopen(server.c_str(), "w"));
  const struct {
    const char* name;
    std::string command;
    bool local;
    bool found;
  } cases[] = {
      {"plain path", server, true, true},
      {"blank and /Automation", server + "  /Automation", true, true},
      {"blank and -Embedding", server + " -Embedding", true, true},
      {"in-process library", server, false, true},
      {"missing file", dir + "/gone /Automation", true, false},
      // As the system's programs register themselves: the path quoted, a folder with a blank in it.
      {"quoted", "\"" + server + "\"", true, true},
      {"quoted with a switch", "\"" + server + "\" -Embedding", true, true},
      {"quoted in-process library", "\"" + server + "\"", false, true},
      {"quoted missing file", "\"" + dir + "/gone\" -Embedding", true, false},
      {"unterminated quote", "\"" + server, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, nullptr);
    RegisterClass("ZrxTest.Server", "{5A0E0C11-0000-4000-8000-000000000003}", c.command, c.local);
    std::string path;
    EXPECT_EQ(FindProgIDServerPath("ZrxTest.Server", &path), c.found);
    // The path is compared only on success; what it holds after a failed search is not laid down
    // here.
    if (c.found) {
      EXPECT_EQ(path, server);
    }
  }
  EXPECT_FALSE(IsProgIDRegistered("ZrxTest.Unknown"));
  // An empty ProgID counts as unregistered, just like one that no class carries.
  EXPECT_FALSE(IsProgIDRegistered(""));
}

// Follows one add-in from available to registered. The call has to run the library's own
// registration, which writes the log line, and leave both the add-in key and the record, because
// kRegistered is reported only when they are there together.
TEST_F(RegistrarDocTest, RegisteringSetsAvailableRegisteredAndRecorded) {
  InstallWord2002();
  PlugwardenDoc doc("/nonexistent", false, messages, running);
  ASSERT_EQ(doc.GetAddinState(kWord2002), kAvailable);
  EXPECT_TRUE(doc.RegisterApplicationAddins(OfficeProgram::kWord));
  EXPECT_EQ(doc.GetAddinState(kWord2002), kAvailable | kRegistered | kRecorded);
  EXPECT_EQ(InstalledRecord(kWord2002), 1u);
  EXPECT_EQ(Log(), "register ZrxTest.WordAddin\n");
  EXPECT_TRUE(alerts.shown.empty());
  // A registered add-in is not registered again.
  EXPECT_TRUE(doc.RegisterApplicationAddins(OfficeProgram::kWord));
  EXPECT_EQ(Log(), "register ZrxTest.WordAddin\n");
}

TEST_F(RegistrarDocTest, FailedLibraryRegistrationShowsTheReasonAndRecordsNothing) {
  const std::string notElf = registry.folder() + "/notelf.so";
  {
    std::FILE* file = std::fopen(notElf.c_str(), "w");
    std::fputs("not a library", file);
    std::fclose(file);
  }
  // Each reason is a fragment looked for in the box's text, not the whole message. With an empty
  // folder the joined path stays "wordaddin.so", which is refused because it is not absolute.
  const struct {
    const char* name;
    std::string folder;
    std::string fileName;
    const char* reason;
  } cases[] = {
      {"self-registration fails", kFixtures, "failingaddin.so", "DllRegisterServer failed"},
      {"not a library", registry.folder(), "notelf.so", "notelf.so"},
      {"bare name", "", "wordaddin.so", "not an absolute path"},
      {"missing file", kFixtures, "gone.so", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallWord2002();
    WriteString(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\FileInformation", "AddinFolder", c.folder);
    // Has to follow InstallWord2002, so that this file name and the folder above are in force when
    // the document is created.
    Configure("Word2002", c.fileName, "ZrxTest.WordLibrary", "ZrxTest.WordAddin");
    // Emptied for each case, so that the single box checked below belongs to this one.
    alerts.shown.clear();
    PlugwardenDoc doc("/nonexistent", false, messages, running);
    // The result is true although the library failed: the failure shows in the box and in the
    // record staying 0. An unwritable registry is what makes this call return false.
    EXPECT_TRUE(doc.RegisterApplicationAddins(OfficeProgram::kWord));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].caption, "Plugwarden");
    EXPECT_TRUE(alerts.shown[0].text.starts_with(RegistrarText(kRegisterFailed) + "\n")) << alerts.shown[0].text;
    EXPECT_NE(alerts.shown[0].text.find(c.reason), std::string::npos) << alerts.shown[0].text;
    EXPECT_NE(alerts.shown[0].text.find("\nstatus = "), std::string::npos);
    EXPECT_EQ(InstalledRecord(kWord2002), 0u);
    EXPECT_EQ(doc.GetAddinState(kWord2002), kAvailable);
  }
}

// Word 2002 registered through the fixture library, with a stop server configured.
class RegistrarRemovalTest : public RegistrarDocTest {
 protected:
  void SetUp() override {
    RegistrarDocTest::SetUp();
    InstallWord2002();
    RegisterClass("ZrxTest.StopServer", "{5A0E0C11-0000-4000-8000-000000000004}",
                  kFixtures + "/stopserver.so /Automation", true);
    WriteString(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\OfficeInformation", "StopDllProgID",
                "ZrxTest.StopServer");
    {
      // The block ends this document before a test creates its own.
      PlugwardenDoc doc("/nonexistent", false, messages, running);
      ASSERT_TRUE(doc.RegisterApplicationAddins(OfficeProgram::kWord));
    }
    // Deletes the log of the set-up, so that a test's log starts with its own calls.
    std::remove(log.c_str());
  }
};

// The expected log fixes an order: the stop server is unregistered before the remove call and
// registered again after it. The removal library's own registration encloses both, and its last
// line comes only when the document ends, which is why the log is read after the inner scope.
TEST_F(RegistrarRemovalTest, RemovalCallsTheRemovalObjectAndDeletesTheKey) {
  {
    PlugwardenDoc doc(kFixtures, false, messages, running);
    ASSERT_EQ(doc.GetAddinState(kWord2002), kAvailable | kRegistered | kRecorded);
    std::vector<int> removed;
    // The callback does the removal itself; UnregisterApplicationAddins hands it the version, here
    // the one registered version and no other.
    EXPECT_TRUE(doc.UnregisterApplicationAddins(OfficeProgram::kWord, [&](int version) {
      removed.push_back(version);
      if (!doc.RemovalBlocked(version)) doc.UnregisterAddinVersion(version, false, true);
    }));
    EXPECT_EQ(removed, std::vector<int>{kWord2002});
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWordAddinKey));
    EXPECT_EQ(InstalledRecord(kWord2002), 0u);
    // The library's class and the install key are untouched, so the add-in can be registered
    // again.
    EXPECT_EQ(doc.GetAddinState(kWord2002), kAvailable);
  }
  // The add-in library stays registered; the removal library is registered for the document's life.
  EXPECT_EQ(Log(),
            "removal register\n"
            "stop-server unregister\n"
            "remove 60030006 flags 1 wait 5 ZrxTest.WordAddin\n"
            "stop-server register\n"
            "removal unregister\n");
  EXPECT_TRUE(alerts.shown.empty());
}

// OfficeCall 0 leaves out the remove call and the stop-server calls around it. The add-in key and
// the record are cleared all the same, so the removal still counts as done.
TEST_F(RegistrarRemovalTest, OfficeCallOffMakesNoCallButStillDeletes) {
  WriteNumber(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\OfficeInformation", "OfficeCall", 0);
  WriteNumber(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\OfficeInformation", "WaitTime", 9);
  {
    PlugwardenDoc doc(kFixtures, false, messages, running);
    EXPECT_EQ(doc.configuration().waitTime, 9u);
    EXPECT_TRUE(doc.UnregisterAddinVersion(kWord2002, false, true));
  }
  EXPECT_EQ(Log().find("remove "), std::string::npos) << Log();
  EXPECT_EQ(Log().find("stop-server"), std::string::npos) << Log();
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWordAddinKey));
  EXPECT_EQ(InstalledRecord(kWord2002), 0u);
}

// The folder holds no removal library, so there is no object to call. Deleting the key and
// clearing the record do not depend on it, and the result is true.
TEST_F(RegistrarRemovalTest, WithoutTheRemovalLibraryTheKeyIsStillDeleted) {
  PlugwardenDoc doc("/nonexistent", false, messages, running);
  EXPECT_TRUE(doc.UnregisterAddinVersion(kWord2002, false, true));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWordAddinKey));
  EXPECT_EQ(InstalledRecord(kWord2002), 0u);
}

TEST_F(RegistrarRemovalTest, ClearingRemovesEverythingSilently) {
  IEContextMenuSet browser;
  browser.Load();
  browser.Apply();
  // The title matches the Word check, which makes the process list decide whether Word runs.
  windows.windows.push_back(Window(7, "Document1 - Microsoft Word"));
  // An empty process list: tests running beside this one start processes named WINWORD.EXE.
  running.procRoot = registry.folder() + "/empty-proc";
  // The folder has to exist: a process list that cannot be read counts as a running program and
  // would block the removal, while an empty one is readable and holds no match.
  std::filesystem::create_directory(running.procRoot);
  {
    PlugwardenDoc doc(kFixtures, false, messages, running);
    EXPECT_TRUE(doc.UnregisterAll(false, true, true));
    // Messages are on again once the clearing is over, so later warnings from the same object are
    // shown.
    EXPECT_TRUE(messages.messagesOn);
  }
  // No Word process runs, so the window alone does not stop the removal.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWordAddinKey));
  EXPECT_EQ(InstalledRecord(kWord2002), 0u);
  // Clearing also unregisters the add-in library itself, which the removal of a single program
  // leaves registered.
  EXPECT_NE(Log().find("unregister ZrxTest.WordAddin\n"), std::string::npos) << Log();
  EXPECT_NE(Log().find("remove 60030006"), std::string::npos) << Log();
  for (const IEContextMenuEntry& entry : browser.entries)
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kMenuExtKey) + "\\" + entry.caption));
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(RegistrarDocTest, UnwritableMachineRegistryRefusesWithTheWarning) {
  InstallWord2002();
  ResetRegistry();
  const std::string machine = registry.folder() + "/machine.db";
  // The database and its side files go first, since a folder cannot be created where a file of
  // that name stands. Removing one that does not exist is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(machine + suffix);
  // A folder in the database's place keeps it from being opened under any account, whereas
  // withdrawn write permission would not stop root.
  std::filesystem::create_directory(machine);
  PlugwardenDoc doc("/nonexistent", false, messages, running);
  EXPECT_FALSE(doc.RegisterApplicationAddins(OfficeProgram::kWord));
  // The refusal must come before a version is handed out, so a call of this callback fails the
  // test.
  EXPECT_FALSE(doc.UnregisterApplicationAddins(OfficeProgram::kWord, [](int) { FAIL(); }));
  ASSERT_EQ(alerts.shown.size(), 2u);
  EXPECT_EQ(alerts.shown[0].caption, "Plugwarden");
  EXPECT_EQ(alerts.shown[0].text, RegistrarText(kNoWritePermission) +
                                      "\r\n\r\nレジストリへの書き込みができません。\r\n\r\n管理者に相談してください。");
  messages.messagesOn = false;
  // With messages off the check still refuses, but shows no box.
  EXPECT_FALSE(doc.CheckRegistryWritePermission(kNoWritePermission));
  messages.messagesOn = true;
  // String id 0 silences the warning too, even with messages on, so the count stays at the two
  // boxes from above.
  EXPECT_FALSE(doc.CheckRegistryWritePermission(0));
  EXPECT_EQ(alerts.shown.size(), 2u);
  ResetRegistry();
  std::filesystem::remove(machine);
}

// Outlook 2002 has a ProgID here but no configured file name. Creating the document is enough to
// delete the add-in's key and set its record from 1 to 0; no removal method is called.
TEST_F(RegistrarDocTest, UnconfiguredOutlook2002AddinIsDroppedAtStart) {
  WriteString(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\ProgIDInformation", "Outlook2002AddinProgID",
              "ZrxTest.OutlookAddin");
  WriteNumber(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\Outlook\\Addins\\ZrxTest.OutlookAddin", "LoadBehavior",
              3);
  SetInstalledRecord(kOutlook2002, 1);
  PlugwardenDoc doc("/nonexistent", false, messages, running);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\Outlook\\Addins\\ZrxTest.OutlookAddin"));
  EXPECT_EQ(InstalledRecord(kOutlook2002), 0u);
}

}  // namespace
}  // namespace zr::addinregistrar
