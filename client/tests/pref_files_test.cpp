// Tests of the preference files: typed values, numbered lists, the HTML extension lists and the
// user-interface language names.
#include "client/pref_files.h"

#include <gtest/gtest.h>

#include "client/ui_language.h"
#include "platform/registry/temporary_registry.h"

namespace {

class PrefFilesTest : public ::testing::Test {
 protected:
  // As a fixture member it is constructed before the preference files in a test body and destroyed
  // after them.
  zr::TemporaryRegistry registry_;
};

// A program's own preference file, as a front end makes it.
class TestPrefFile : public PrefFile {
 public:
  TestPrefFile() { SetKeyNames("Zorvander", "Tester", "Tester Preferences"); }
};

TEST_F(PrefFilesTest, APrefFileCreatesItsSectionAndKeepsTypedValues) {
  TestPrefFile file;
  HKEY key = nullptr;
  // RegOpenKeyExA does not create a missing key, so success shows that constructing the file made
  // the section.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\Tester\\Tester Preferences", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);

  file.SetStringValue("Name", "value");
  file.SetStringValue("Empty", "");
  file.SetDWORDValue("Number", 42);
  file.SetBoolValue("Flag", true);
  // The zero in the middle shows that the length given decides what is stored, not a terminator.
  const BYTE bytes[] = {1, 0, 2};
  file.SetBinaryValue("Bytes", bytes, sizeof bytes);
  file.SetBinaryValue("NoBytes", bytes, 0);

  std::string text = "unchanged";
  EXPECT_TRUE(file.GetStringValue("Name", text));
  EXPECT_EQ(text, "value");
  // An empty string that was stored counts as present: the call returns true and overwrites
  // `text`, unlike a missing value.
  EXPECT_TRUE(file.GetStringValue("Empty", text));
  EXPECT_EQ(text, "");
  DWORD number = 0;
  EXPECT_TRUE(file.GetDWORDValue("Number", number));
  EXPECT_EQ(number, 42u);
  bool flag = false;
  EXPECT_TRUE(file.GetBoolValue("Flag", flag));
  EXPECT_TRUE(flag);
  std::vector<BYTE> data;
  EXPECT_TRUE(file.GetBinaryValue("Bytes", data));
  EXPECT_EQ(data, std::vector<BYTE>(bytes, bytes + 3));

  // Missing values, values of another type and an empty binary value leave the out-argument as
  // it was, so a caller's default stays.
  text = "default";
  // The value exists but is a DWORD, so reading it as a string fails just as for a missing name.
  EXPECT_FALSE(file.GetStringValue("Number", text));
  EXPECT_FALSE(file.GetStringValue("Missing", text));
  EXPECT_EQ(text, "default");
  number = 7;
  EXPECT_FALSE(file.GetDWORDValue("Name", number));
  EXPECT_EQ(number, 7u);
  data = {9};
  EXPECT_FALSE(file.GetBinaryValue("NoBytes", data));
  EXPECT_FALSE(file.GetBinaryValue("Number", data));
  EXPECT_EQ(data, std::vector<BYTE>{9});

  file.DeleteValue("Name");
  EXPECT_FALSE(file.GetStringValue("Name", text));
}

TEST_F(PrefFilesTest, NumberedListsStopAtTheFirstGap) {
  ZRCommonPrefsFile file;
  file.SetStringValue("Item_0", "a");
  // An empty value is still an element, so reading goes on to Item_2. Only a missing number ends a
  // list: without Gap_1, Gap_2 is never reached.
  file.SetStringValue("Item_1", "");
  file.SetStringValue("Item_2", "c");
  file.SetStringValue("Gap_0", "x");
  file.SetStringValue("Gap_2", "z");

  std::vector<std::string> list;
  ReadIndexedStrings(file, "Item_", list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "", "c"}));
  list.clear();
  ReadIndexedStrings(file, "Gap_", list);
  EXPECT_EQ(list, std::vector<std::string>{"x"});

  // Deleting stops at the first gap just as reading does, so Gap_0 goes and Gap_2 stays behind.
  DeleteIndexedStrings(file, "Gap_");
  std::string text;
  EXPECT_FALSE(file.GetStringValue("Gap_0", text));
  EXPECT_TRUE(file.GetStringValue("Gap_2", text));

  // A shorter list written over a longer one leaves the old tail.
  WriteIndexedStrings(file, "Item_", {"b"});
  // The write replaced Item_0 alone, and Item_1 and Item_2 still follow it without a gap. A caller
  // that wants the shorter list must delete the old one before writing.
  list.clear();
  ReadIndexedStrings(file, "Item_", list);
  EXPECT_EQ(list, (std::vector<std::string>{"b", "", "c"}));
}

TEST_F(PrefFilesTest, TheHtmlExtensionListsStartWithTheDefaultsAndKeepWhatWasSaved) {
  ZRPrefsFile_HTMLPrefs file;
  std::vector<std::string> html, sgml;
  // Nothing has been saved yet, so the built-in lists come back even though the last argument,
  // which asks for the defaults, is false.
  file.LoadExtensionLists(html, sgml, false);
  EXPECT_EQ(html, (std::vector<std::string>{"htm", "html", "asp", "shtm", "shtml"}));
  EXPECT_EQ(sgml, (std::vector<std::string>{"sgm", "sgml"}));

  // An empty list that was saved must stay empty on the next load. It has to be told apart from a
  // list never saved, which gives the defaults.
  file.SaveExtensionLists({}, {"sgm"});
  html.clear();
  sgml.clear();
  // A second object shows that the lists come from the registry and not from the memory of the
  // first.
  ZRPrefsFile_HTMLPrefs again;
  again.LoadExtensionLists(html, sgml, false);
  EXPECT_TRUE(html.empty());
  EXPECT_EQ(sgml, std::vector<std::string>{"sgm"});

  html.clear();
  sgml.clear();
  // With true the saved lists are passed over and the five default HTML extensions return.
  again.LoadExtensionLists(html, sgml, true);
  EXPECT_EQ(html.size(), 5u);
}

TEST_F(PrefFilesTest, TheCommonKeysAreMadeUnderTheCommonPreferences) {
  // The two objects are not used further; constructing them must be enough to create both keys.
  ZRPrefsFile_TranslationEnginePrefs engines;
  ZRPrefsFile_FontPrefs fonts;
  for (const char* path : {"Software\\Zorvander\\CommonPreferences\\Translation Engine",
                           "Software\\Zorvander\\CommonPreferences\\Fonts"}) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS) << path;
    // A failed EXPECT does not leave the loop, and the key is then still null, so it must not be
    // closed.
    if (key) RegCloseKey(key);
  }
}

TEST(UILanguageTest, NamesAndLocalesGiveTheLanguageIndex) {
  // Names match whatever their case. An unknown or empty name gives index 0, and an index without
  // a name, such as 3, gives "".
  EXPECT_EQ(UILanguageFromName("JAPANESE"), 1);
  EXPECT_EQ(UILanguageFromName("spanish"), 2);
  EXPECT_EQ(UILanguageFromName("French"), 0);
  EXPECT_EQ(UILanguageFromName(""), 0);
  EXPECT_EQ(UILanguageName(1), "Japanese");
  EXPECT_EQ(UILanguageName(3), "");
  // The low ten bits of an LCID are the primary language: 0x0411 gives 0x11, Japanese, and 0x0C0A
  // gives 0x0A, Spanish. A language without an index of its own falls back to 0.
  EXPECT_EQ(UILanguageFromLCID(0x0411), 1);
  EXPECT_EQ(UILanguageFromLCID(0x0C0A), 2);
  EXPECT_EQ(UILanguageFromLCID(0x0407), 0);  // German
}

TEST(UILanguageTest, ListenersHearTheOldAndNewIndexAroundTheChange) {
  // Each entry also records the current index at the moment of the call, which shows the order:
  // AboutToChange still sees 0, and Changed already sees 2.
  struct Recorder : UILanguageState::Listener {
    std::vector<std::string> calls;
    void AboutToChange(int o, int n) override {
      calls.push_back("about " + std::to_string(o) + std::to_string(n) + " now " + std::to_string(CurrentUILanguage()));
    }
    void Changed(int o, int n) override {
      calls.push_back("changed " + std::to_string(o) + std::to_string(n) + " now " +
                      std::to_string(CurrentUILanguage()));
    }
  } recorder;
  UILanguageState& state = UILanguageState::Instance();
  state.AddListener(&recorder);
  state.Change(2);
  // The recorder is local while the state is shared by the whole program, so it must be removed
  // before it goes out of scope. The change back to 0 then adds no entry and leaves index 0 for
  // later tests.
  state.RemoveListener(&recorder);
  state.Change(0);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"about 02 now 0", "changed 02 now 2"}));
}

}  // namespace
