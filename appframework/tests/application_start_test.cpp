// Tests of the start-up choices: window tags, the interface language, help paths and the
// document type's registration.
#include "appframework/application_start.h"
#include "appframework/companions.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "appframework/tests/framework_test_support.h"
#include "client/pref_files.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

TEST(HashStringTest, SumsShiftedSignedBytes) {
  struct Case {
    std::string text;
    int modulus;
    int hash;
  } cases[] = {
      {"abc", 2147483647, 689},  // 97 + 98*2 + 99*4
      {"", 7, 0},
      {"abc", 100, 89},
      {"\xff", 2147483647, -1},  // bytes are signed
      {"\x80", 1000, -128},
      // The 33rd byte is shifted by 0 again; the sum wraps instead of overflowing.
      {std::string(33, 'a'), 2147483647, static_cast<int32_t>(97u * 0xFFFFFFFFu + 97u) % 2147483647},
      {std::string(40, '\x7f'), 0, static_cast<int32_t>(127u * 0xFFFFFFFFu + 127u * 0xFFu)},
  };
  for (const Case& c : cases) EXPECT_EQ(HashString(c.text, c.modulus), c.hash) << c.text.size();
  EXPECT_NE(GetInstanceTag("Millrun"), GetInstanceTag("Glanceword")) << "two programs never share a tag";
}

// A private registry and a common-preferences file on it.
class UILanguageChoiceTest : public ::testing::Test {
 protected:
  // Comes before the preferences, so that they are built with the temporary registry already in
  // place.
  zr::TemporaryRegistry registry;
  ZRCommonPrefsFile prefs;
};

TEST_F(UILanguageChoiceTest, FollowsTheLocaleWhenTheSettingIsMissingOrOn) {
  // The low ten bits of a locale id name the language: 0x11 is Japanese, 0x07 German, 0x0A
  // Spanish. The program has no German texts, so 0x0407 ends at English.
  EXPECT_EQ(ChooseUILanguage(prefs, 0x0411), kUILanguageJapanese);
  EXPECT_EQ(ChooseUILanguage(prefs, 0x0407), kUILanguageEnglish);  // German
  EXPECT_EQ(ChooseUILanguage(prefs, 0x040A), kUILanguageSpanish);
  std::string written;
  EXPECT_FALSE(prefs.GetStringValue("CurrentUILanguage", written)) << "nothing is written";
  // With the setting on, the locale wins even over a stored language, here Japanese over the
  // stored Spanish.
  prefs.SetBoolValue("UseOSUserDefaultUILanguage", true);
  prefs.SetStringValue("CurrentUILanguage", "Spanish");
  EXPECT_EQ(ChooseUILanguage(prefs, 0x0411), kUILanguageJapanese);
}

TEST_F(UILanguageChoiceTest, OtherwiseTheStoredLanguage) {
  prefs.SetBoolValue("UseOSUserDefaultUILanguage", false);
  // The locale passed below is Japanese in every row, so a fall back to it would show. "spanish"
  // is recognised in lower case, and the unknown "French" gives English.
  struct Case {
    const char* stored;
    int language;
  } cases[] = {{"spanish", kUILanguageSpanish}, {"Japanese", kUILanguageJapanese}, {"French", kUILanguageEnglish}};
  for (const Case& c : cases) {
    prefs.SetStringValue("CurrentUILanguage", c.stored);
    EXPECT_EQ(ChooseUILanguage(prefs, 0x0411), c.language) << c.stored;
    // An unknown name is not replaced by the one used in its place; only a missing value is
    // written, as the next test shows.
    std::string kept;
    prefs.GetStringValue("CurrentUILanguage", kept);
    EXPECT_EQ(kept, c.stored) << "the stored name is left as it is";
  }
}

TEST_F(UILanguageChoiceTest, AMissingStoredLanguageIsWrittenBack) {
  prefs.SetBoolValue("UseOSUserDefaultUILanguage", false);
  // The locale is Japanese, yet the answer is English: with the setting off, the locale is not
  // asked even when no language is stored.
  EXPECT_EQ(ChooseUILanguage(prefs, 0x0411), kUILanguageEnglish);
  std::string written;
  ASSERT_TRUE(prefs.GetStringValue("CurrentUILanguage", written));
  EXPECT_EQ(written, "English");
}

TEST(HelpPathTest, NamesTheHelpOfTheLanguageBesideTheProgram) {
  // The folder keeps its final slash, because the help name is put directly behind it.
  EXPECT_EQ(GetAppFolder("/opt/zr/bin/millrun"), "/opt/zr/bin/");
  EXPECT_EQ(GetHelpFilePath("/opt/zr/bin/", 0), "/opt/zr/bin/Help_E");
  EXPECT_EQ(GetHelpFilePath("/opt/zr/bin/", 1), "/opt/zr/bin/Help_J");
  EXPECT_EQ(GetHelpFilePath("/opt/zr/bin/", 2), "/opt/zr/bin/Help_S");
  // 3 is no known language, so no help name is added and the folder comes back as it was.
  EXPECT_EQ(GetHelpFilePath("/opt/zr/bin/", 3), "/opt/zr/bin/");
  EXPECT_EQ(GetHelpPagePath("/opt/zr/bin/Help_E"), "/opt/zr/bin/Help_E/index.htm");
}

// The program's own folder gives way to share/help beside it, followed by the program's name
// without its extension: /opt/zr/bin/prefdeck.cpl leads to /opt/zr/share/help/prefdeck/. For
// /bin/keyglint the parent is the root, which must not yield a double slash.
TEST(HelpPathTest, EachProgramKeepsItsHelpInTheShareFolderBesideItsFolder) {
  const struct {
    const char* program;
    const char* folder;
  } cases[] = {
      {"/work/build/bin/millrun", "/work/build/share/help/millrun/"},
      {"/usr/lib/zorvander/bin/glanceword", "/usr/lib/zorvander/share/help/glanceword/"},
      {"/opt/zr/bin/prefdeck.cpl", "/opt/zr/share/help/prefdeck/"},
      {"/bin/keyglint", "/share/help/keyglint/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramHelpFolder(c.program), c.folder) << c.program;
}

// Sets the default value of a key and creates the key when needed. It returns void because
// ASSERT_EQ needs that; a failed assertion leaves only this function, and the calling test goes
// on.
void SetClassesValue(const std::string& path, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegistryInterfaceOnKey file(key);
  file.SetStringValue("", value);
}

class DocumentTypeTest : public ::testing::Test {
 protected:
  // Keeps program path and name fixed, so the tests vary only the mode, the switch and the type.
  void Register(DocumentTypeMode mode, bool regServer) {
    RegisterDocumentType(type, mode, "/opt/zr/bin/millrun", "Millrun", regServer);
  }
  zr::TemporaryRegistry registry;
  RecordedAlerts alerts;
  // The 130 comes back in the DefaultIcon value as "-130"; in such a value a negative number is a
  // resource id and not a position in the file.
  DocumentType type{"ZorvanderBatchTranslationFile", "Batch file", ".mlr", 130};
};

TEST_F(DocumentTypeTest, WritesTheTypeItsIconAndItsCommand) {
  Register(DocumentTypeMode::kBySwitch, false);
  EXPECT_EQ(ClassesValue("ZorvanderBatchTranslationFile"), "Batch file");
  EXPECT_EQ(ClassesValue("ZorvanderBatchTranslationFile\\DefaultIcon"), "\"/opt/zr/bin/millrun\",-130");
  // Both parts are quoted, so that spaces in the program's path or in the document's path, which
  // the shell puts in for %1, do not split them.
  EXPECT_EQ(ClassesValue("ZorvanderBatchTranslationFile\\shell\\open\\command"), "\"/opt/zr/bin/millrun\" \"%1\"");
  EXPECT_EQ(ClassesValue(".mlr"), "ZorvanderBatchTranslationFile") << "a free extension is taken";
  EXPECT_TRUE(alerts.sink.shown.empty());
}

TEST_F(DocumentTypeTest, AnExtensionOfAnotherTypeIsTakenAsTheModeSays) {
  struct Case {
    const char* what;
    DocumentTypeMode mode;
    bool regServer;
    // Replies for the alert, used up in order. It is empty where no question is expected.
    std::deque<int> answers;
    bool asked;
    bool taken;
  } cases[] = {
      {"RegServer takes it over silently", DocumentTypeMode::kBySwitch, true, {}, false, true},
      {"a normal start asks; Yes takes it", DocumentTypeMode::kBySwitch, false, {IDYES}, true, true},
      {"a normal start asks; No leaves it", DocumentTypeMode::kBySwitch, false, {IDCANCEL}, true, false},
      {"mode 0 takes it", DocumentTypeMode::kTakeOver, false, {}, false, true},
      {"mode 1 leaves it", DocumentTypeMode::kLeaveAlone, false, {}, false, false},
  };
  for (const Case& c : cases) {
    // Gives the extension back to the other type, since the row before may have taken it.
    SetClassesValue(".mlr", "OtherType");
    alerts.sink.shown.clear();
    alerts.sink.answers = c.answers;
    Register(c.mode, c.regServer);
    EXPECT_EQ(alerts.sink.shown.size(), c.asked ? 1u : 0u) << c.what;
    EXPECT_EQ(ClassesValue(".mlr"), c.taken ? "ZorvanderBatchTranslationFile" : "OtherType") << c.what;
  }
}

TEST_F(DocumentTypeTest, TheQuestionNamesTheDescriptionAndTheProgram) {
  // The "%s" must come out as typed: the description is put into the text and is not itself a
  // format.
  type.description = "100%s sure";
  SetClassesValue(".mlr", "OtherType");
  Register(DocumentTypeMode::kAsk, false);
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].alert, 310);
  EXPECT_EQ(alerts.sink.shown[0].text,
            "'100%s sure' files are already registered to another application. Would you like to launch 'Millrun' "
            "when these files are opened?");
}

TEST_F(DocumentTypeTest, ALongOwnerIsReadWhole) {
  // An owner name longer than 520 bytes does not fit a 520-byte read; taken as unreadable, the
  // extension would be taken from its owner.
  std::string longOwner = "ZorvanderBatchTranslationFile" + std::string(600, 'x');
  // The owner is 629 characters long and begins with this program's own type name, so a read or
  // comparison that stops early would also take it for this type.
  SetClassesValue(".mlr", longOwner);
  Register(DocumentTypeMode::kLeaveAlone, false);
  EXPECT_EQ(ClassesValue(".mlr"), longOwner);
}

// The settings applet is the prefdeck program beside this one; when it is not there, opening it
// does nothing and says nothing.
TEST(CompanionsTest, TheSettingsAppletIsThePrefdeckProgramBesideThisOne) {
  const std::filesystem::path applet = SharedOptionsAppletPath();
  EXPECT_EQ(applet.filename(), "prefdeck");
  // /proc/self/exe is a link; canonical follows it to the test program's real path, whose folder
  // is compared.
  EXPECT_EQ(applet.parent_path(), std::filesystem::canonical("/proc/self/exe").parent_path());
  // A precondition: if the program were there, the next lines would really start it.
  ASSERT_FALSE(std::filesystem::exists(applet));  // tests live apart from the programs
  EXPECT_FALSE(OpenSharedOptionsApplet());
  EXPECT_FALSE(OpenSharedOptionsApplet(""));
}

// Each start of the applet left a zombie behind the program that started it until that program
// ended: the applet that has ended is gone from the process table.
TEST(CompanionsTest, AnEndedSettingsAppletLeavesNoZombie) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/zr-applet-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path applet = std::filesystem::path(folder) / "prefdeck";
  const std::filesystem::path pidFile = std::filesystem::path(folder) / "pid";
  // The stand-in applet writes its process id (whole, by a rename) and ends.
  std::ofstream(applet) << "#!/bin/sh\necho $$ > \"" << pidFile.string() << ".part\" && mv \"" << pidFile.string()
                        << ".part\" \"" << pidFile.string() << "\"\n";
  // The temporary stream above was closed at the end of its statement. That matters, because a
  // file still open for writing cannot be executed.
  std::filesystem::permissions(applet, std::filesystem::perms::owner_all);
  ASSERT_TRUE(OpenSharedOptionsApplet(applet.string()));
  // The test's own time limit ends a wait for a process that stays.
  while (!std::filesystem::exists(pidFile)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string pid;
  // The rename made the file appear with its content complete, so one read is enough.
  std::ifstream(pidFile) >> pid;
  // With an empty id, the path in the wait below would be /proc/ itself, which exists, and the
  // wait would not end.
  ASSERT_FALSE(pid.empty());
  while (std::filesystem::exists("/proc/" + pid)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::filesystem::remove_all(folder);
}

}  // namespace
