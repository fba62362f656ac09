// Tests of the preference vocabulary: number and choice rules, the default set, decoding into
// CorePrefs/DecorePrefs and the learning-weights file names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/server/com_compat.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/tests/preferences_test_support.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

using namespace zr::testing;

// Decodes a set given as name/value pairs (with a loader that opens nothing).
DecorePrefs Decode(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> entries) {
  // Entries are set on a fresh object, so nothing carries over from one decoding to the next.
  auto prefs = NewPreferences();
  for (const auto& [name, value] : entries) Set(*prefs, name, value);
  ScriptedLoader loader;
  return BuildDecorePrefs(PreferencesAccessor(static_cast<ITranslationPreferences2*>(prefs.Get())), loader, nullptr,
                          false);
}

// Finds an auxiliary verb's index by its exact name. An unknown name records a failure and returns
// 0, so the calling test runs on but cannot pass.
size_t AuxIndex(const char* name) {
  for (size_t i = 0; i < kAuxVerbChoices.size(); ++i)
    if (std::string_view(kAuxVerbChoices[i].name) == name) return i;
  ADD_FAILURE() << name;
  return 0;
}

TEST(PreferenceNumber, ReadsLeadingSignedDecimal) {
  // Leading blanks are skipped, then one sign and the digits up to the first other character: "
  // 42abc" gives 42. Without digits the result is 0, also for "- 5", where a blank follows the
  // sign. Values too large for a LONG stop at its limits. The lowest one is written as a
  // subtraction because 2147483648 does not fit a 32-bit int.
  const std::pair<std::u16string_view, LONG> cases[] = {
      {u"1", 1},
      {u"0", 0},
      {u"", 0},
      {u"yes", 0},
      {u"  42abc", 42},
      {u"-7", -7},
      {u"+3", 3},
      {u"\t\n5", 5},
      {u"- 5", 0},
      {u"99999999999", 2147483647},
      {u"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(ReadPreferenceNumber(text), number) << zr::Utf16ToUtf8(text);
}

TEST(PreferenceDecoding, AbsentSetDecodesToTheRecordDefaults) {
  DecorePrefs record = Decode({});
  const CorePrefs& core = record.core;
  // An absent choice gives the same number as an unknown word: "Quick" also decodes to speed 50.
  EXPECT_EQ(core.speed, 50);
  EXPECT_EQ(core.politeness, 1);
  EXPECT_EQ(core.textDomain, 1);
  EXPECT_EQ(core.properNouns, 1);
  EXPECT_EQ(core.reservedOption, 1);
  EXPECT_EQ(core.they, 0);
  EXPECT_EQ(core.digits, 2);
  EXPECT_EQ(core.you, 0);
  // The strength has its default even though fuzzy matching itself is off here.
  EXPECT_EQ(core.fuzzyStrength, 85);
  // Flags read as numbers: absent is 0, also where the field's default is 1.
  EXPECT_EQ(core.showGLOMs, 0);
  EXPECT_EQ(core.useFuzzy, 0);
  EXPECT_EQ(core.honorPriority, 0);
  for (LONG aux : core.auxVerbs) EXPECT_EQ(aux, 0);
  // The record counts as loaded although the loader supplied no dictionaries.
  EXPECT_EQ(record.loaded, 1);
  EXPECT_EQ(record.html, 0);
}

TEST(PreferenceDecoding, EveryChoiceOfTheOptionRows) {
  struct Case {
    std::u16string_view name;
    std::u16string_view value;
    // A pointer to member lets one loop check different fields; `core.*c.field` picks the field
    // that the row names.
    LONG CorePrefs::*field;
    LONG expected;
  };
  // Words match without regard to case ("fastest", "BEST", "japeng"), and unknown ones fall back
  // to the default, as "robots" gives 0. The speed number rises with haste, from Best at 0 through
  // Better at 25 and Faster at 75 to Fastest at 100.
  const Case cases[] = {
      {u"TranslationSpeed", u"Fastest", &CorePrefs::speed, 100},
      {u"TranslationSpeed", u"fastest", &CorePrefs::speed, 100},
      {u"TranslationSpeed", u"Faster", &CorePrefs::speed, 75},
      {u"TranslationSpeed", u"Better", &CorePrefs::speed, 25},
      {u"TranslationSpeed", u"BEST", &CorePrefs::speed, 0},
      {u"TranslationSpeed", u"Quick", &CorePrefs::speed, 50},
      {u"Politeness", u"Da", &CorePrefs::politeness, 0},
      {u"Politeness", u"Dearu", &CorePrefs::politeness, 2},
      {u"Politeness", u"polite", &CorePrefs::politeness, 1},
      {u"InputTextDomainType", u"General", &CorePrefs::textDomain, 0},
      {u"InputTextDomainType", u"Other", &CorePrefs::textDomain, 1},
      {u"ProperNouns", u"English", &CorePrefs::properNouns, 0},
      {u"ProperNouns", u"japeng", &CorePrefs::properNouns, 2},
      {u"TheyTransType", u"Human", &CorePrefs::they, 1},
      {u"TheyTransType", u"NonHuman", &CorePrefs::they, 2},
      {u"TheyTransType", u"Combined", &CorePrefs::they, 3},
      {u"TheyTransType", u"robots", &CorePrefs::they, 0},
      {u"DigitTranslation", u"DBCS", &CorePrefs::digits, 0},
      {u"DigitTranslation", u"ascii", &CorePrefs::digits, 1},
      {u"DigitTranslation", u"Roman", &CorePrefs::digits, 2},
      {u"TranslationOfYou", u"Remove", &CorePrefs::you, 1},
      {u"TranslationOfYou", u"x", &CorePrefs::you, 0},
      {u"FuzzyStrength", u"Loose", &CorePrefs::fuzzyStrength, 50},
      {u"FuzzyStrength", u"Similar", &CorePrefs::fuzzyStrength, 60},
      {u"FuzzyStrength", u"Close", &CorePrefs::fuzzyStrength, 70},
      {u"FuzzyStrength", u"Tight", &CorePrefs::fuzzyStrength, 85},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decode({{c.name, c.value}}).core.*c.field, c.expected)
        << zr::Utf16ToUtf8(c.name) << "=" << zr::Utf16ToUtf8(c.value);
}

TEST(PreferenceDecoding, FlagsFollowTheNumberRule) {
  // A flag is stored as 0 or 1, not as the number read: "2" and "-1" both become 1. HonorPriority
  // fills two fields, which have to agree.
  const CorePrefs on = Decode({{u"ShowArts", u"1"},
                               {u"TransDialog", u"2"},
                               {u"ShowGLOMs", u"-1"},
                               {u"UseFuzzy", u"1"},
                               {u"AllowFuzzyMatchOfAnyFormality", u"1"},
                               {u"HonorPriority", u"1"}})
                           .core;
  EXPECT_EQ(on.showArts, 1);
  EXPECT_EQ(on.translationDialog, 1);
  EXPECT_EQ(on.showGLOMs, 1);
  EXPECT_EQ(on.useFuzzy, 1);
  EXPECT_EQ(on.fuzzyOfAnyFormality, 1);
  EXPECT_EQ(on.honorPriority, 1);
  EXPECT_EQ(on.honorPriority2, 1);
  // "yes" holds no digits, so it reads as 0 and the flag stays off.
  const CorePrefs off = Decode({{u"HonorPriority", u"0"}, {u"ShowGLOMs", u"yes"}}).core;
  EXPECT_EQ(off.honorPriority, 0);
  EXPECT_EQ(off.honorPriority2, 0);
  EXPECT_EQ(off.showGLOMs, 0);
}

TEST(PreferenceDecoding, EveryAuxiliaryVerbWordDecodesToItsNumber) {
  for (size_t i = 0; i < kAuxVerbChoices.size(); ++i) {
    // The group is the one whose range from `first` up to `first + count` holds i. The loop
    // variable is a reference, so the pointer kept here points into the table and stays good after
    // the loop.
    const AuxVerbGroup* group = nullptr;
    for (const AuxVerbGroup& g : kAuxVerbGroups)
      if (i >= g.first && i < g.first + g.count) group = &g;
    ASSERT_NE(group, nullptr) << i;
    const std::u16string autoName = zr::Utf8ToUtf16(group->autoSelectName);
    const std::u16string name = zr::Utf8ToUtf16(kAuxVerbChoices[i].name);
    // Each word is decoded twice, with the group's automatic choice off and on, to show that the
    // flag alone decides whether the word counts.
    for (const ChoiceWord& word : kAuxVerbChoices[i].words) {
      const std::u16string value = zr::Utf8ToUtf16(word.word);
      EXPECT_EQ(Decode({{autoName, u"0"}, {name, value}}).core.auxVerbs[i], word.number)
          << kAuxVerbChoices[i].name << "=" << word.word;
      // With the group's automatic choice on, the name is not read.
      EXPECT_EQ(Decode({{autoName, u"1"}, {name, value}}).core.auxVerbs[i], 0) << kAuxVerbChoices[i].name;
    }
    // An unknown word gives 0, the same value as the automatic choice.
    EXPECT_EQ(Decode({{autoName, u"0"}, {name, u"nonsense"}}).core.auxVerbs[i], 0) << kAuxVerbChoices[i].name;
  }
}

TEST(PreferenceDecoding, AuxiliaryVerbTableHasItsPublishedShape) {
  EXPECT_EQ(kAuxVerbChoices[0].words.size(), 3u);  // Can
  EXPECT_EQ(kAuxVerbChoices[AuxIndex("AuxVerbCould")].words.size(), 6u);
  EXPECT_EQ(kAuxVerbChoices[AuxIndex("AuxVerbMaynot")].words.size(), 5u);
  // This compares the table's own spelling, so case matters here, unlike in decoding.
  EXPECT_EQ(kAuxVerbChoices[AuxIndex("AuxVerbMightnotbe")].words[2].word, std::string_view("kamosirenakaQta"));
  EXPECT_EQ(AuxIndex("AuxVerbShouldnotbe"), 27u);
  // Walks the groups in table order. Each must start where the one before ended, the first at 0,
  // and the last must end at the verb count. That rules out gaps and overlaps, so an index belongs
  // to exactly one group, which the search for a verb's group relies on.
  size_t covered = 0;
  for (const AuxVerbGroup& group : kAuxVerbGroups) {
    EXPECT_EQ(group.first, covered) << group.autoSelectName;
    covered += group.count;
  }
  EXPECT_EQ(covered, CorePrefs::kAuxVerbCount);
}

TEST(PreferenceDecoding, AuxiliaryVerbExamples) {
  const size_t may = AuxIndex("AuxVerbMay");
  DecorePrefs automatic = Decode({{u"AutoSelectAuxVerbMay", u"1"}, {u"AuxVerbMay", u"beki"}});
  // The flag governs more than the verb that was given a word: the four entries from `may` on are
  // all expected to be 0.
  for (size_t i = may; i < may + 4; ++i) EXPECT_EQ(automatic.core.auxVerbs[i], 0);
  // The same word with the automatic choice off takes effect, which shows that the flag caused the
  // zero above.
  EXPECT_EQ(Decode({{u"AutoSelectAuxVerbMay", u"0"}, {u"AuxVerbMay", u"beki"}}).core.auxVerbs[may], 4);
  EXPECT_EQ(Decode({{u"AutoSelectAuxVerbCan", u"0"}, {u"AuxVerbCan", u"kamo"}}).core.auxVerbs[0], 2);
  // An absent flag reads as 0: the choices apply.
  EXPECT_EQ(Decode({{u"AuxVerbCan", u"KOTOARU"}}).core.auxVerbs[0], 3);
}

TEST(PreferenceDecoding, ShouldNotAcceptsBothSpellingsOfItsFirstChoice) {
  const size_t shouldnot = AuxIndex("AuxVerbShouldnot");
  // The verb and the entry after it share these words, so both are tried.
  for (size_t index : {shouldnot, shouldnot + 1}) {
    const std::u16string name = zr::Utf8ToUtf16(kAuxVerbChoices[index].name);
    for (const char16_t* word : {u"nanarai", u"naranai", u"NARANAI"})
      EXPECT_EQ(Decode({{u"AutoSelectAuxVerbShould", u"0"}, {name, word}}).core.auxVerbs[index], 1);
    // "ikenai" is 2 although two spellings come before it: the number belongs to the choice and
    // does not count the spellings.
    EXPECT_EQ(Decode({{u"AutoSelectAuxVerbShould", u"0"}, {name, u"ikenai"}}).core.auxVerbs[index], 2);
  }
}

TEST(PreferenceDecoding, MarkupSettingsAreReadOnlyForHtmlInput) {
  // The base address is left out here and decodes to an empty text.
  DecorePrefs html = Decode({{u"HTML", u"1"}, {u"HTMLLinkPrefix", u"http://x/"}, {u"SGMLPublicDocTypeID", u"-//A//B"}});
  EXPECT_EQ(html.html, 1);
  EXPECT_EQ(html.htmlBaseURL, u"");
  EXPECT_EQ(html.htmlLinkPrefix, u"http://x/");
  EXPECT_EQ(html.sgmlPublicDocTypeID, u"-//A//B");
  // With HTML off a base address that was given is ignored, while the SGML flag is still read.
  DecorePrefs plain = Decode({{u"HTML", u"0"}, {u"HTMLBaseURL", u"http://ignored/"}, {u"SGML", u"1"}});
  EXPECT_EQ(plain.htmlBaseURL, u"");
  EXPECT_EQ(plain.sgml, 1);
}

TEST(PreferenceDecoding, LoadedDictionariesAreCopiedIntoCorePrefs) {
  auto prefs = NewPreferences();
  auto loader = std::make_shared<ScriptedLoader>();
  // Plays the part of opening the files: it puts two dictionaries, one translation memory and a
  // locator into the record, whose counts are then looked for in the core preferences.
  loader->onLoad = [](const PreferencesAccessor&, IUnknown*, DecorePrefs& record) {
    record.dictionaries.resize(2);
    record.translationMemories.resize(1);
    record.loadedLocators = {"builtin://Zorvander E to J Dictionary.sdej"};
  };
  PreferencesAccessor accessor(static_cast<ITranslationPreferences2*>(prefs.Get()));
  // The last argument comes back as `allowNoSystemDictionary`.
  DecorePrefs record = BuildDecorePrefs(accessor, *loader, nullptr, true);
  EXPECT_EQ(record.allowNoSystemDictionary, 1);
  EXPECT_EQ(record.core.dictionaries.size(), 2u);
  EXPECT_EQ(record.core.translationMemories.size(), 1u);
  // A record whose dictionaries are loaded decodes again without opening them.
  DecodeCorePrefs(accessor, *loader, nullptr, record);
  // One load for two decodings. The count of dictionaries must also still be 2: copying them again
  // must replace the list, not add to it and make 4.
  EXPECT_EQ(loader->loads, 1);
  EXPECT_EQ(record.core.dictionaries.size(), 2u);
}

// Gives each test a home folder of its own and clears the variables that steer the documents
// folder, so the user's own settings cannot change the results. The old values are put back
// afterwards.
class DefaultPreferences : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs at the same time from sharing a folder.
    home_ = std::filesystem::temp_directory_path() / ("zr-home-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(home_);
    for (auto& [name, value] : saved_) {
      // The text is copied before the variable is removed, because the pointer from getenv may not
      // outlive that change.
      const char* old = std::getenv(name);
      value = old ? std::optional<std::string>(old) : std::nullopt;
      unsetenv(name);
    }
    setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      // A variable that was unset is unset again, not set to an empty text, which would be a
      // different state.
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
    std::filesystem::remove_all(home_);
  }

  void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is written and closed when the statement ends and can
    // be read right after.
    std::ofstream(path) << text;
  }

  zr::TemporaryRegistry registry_;
  std::filesystem::path home_;
  // The names are fixed here; SetUp fills in the values and TearDown reads them.
  std::pair<const char*, std::optional<std::string>> saved_[3] = {
      {"HOME", {}}, {"XDG_CONFIG_HOME", {}}, {"XDG_DOCUMENTS_DIR", {}}};
};

TEST_F(DefaultPreferences, NewDefaultSetHas32EntriesAndDecodesToTheDocumentedValues) {
  auto prefs = NewPreferences();
  FillDefaultPreferences(PreferencesAccessor(static_cast<ITranslationPreferences2*>(prefs.Get())));
  // The change count stands for the number of entries, as the object is new and filling it sets
  // each entry once.
  EXPECT_EQ(ChangeCount(*prefs), 32);
  EXPECT_EQ(prefs->IsDirty(), S_OK);
  EXPECT_EQ(Get(*prefs, u"Dictionary_0"), u"builtin://Zorvander E to J Dictionary.sdej");
  EXPECT_EQ(Get(*prefs, u"Dictionary_1"), u"");
  EXPECT_EQ(Get(*prefs, u"FuzzyStrength"), u"Closest");
  EXPECT_EQ(Get(*prefs, u"LearningStrength"), u"Normal");
  const std::string documents = (home_ / "Documents").string();
  EXPECT_EQ(zr::Utf16ToUtf8(Get(*prefs, u"LearningDirectory")), "file://" + documents + "/Zorvander E to J Learning");
  // Filling the set also makes the documents folder, which SetUp did not create.
  EXPECT_TRUE(std::filesystem::is_directory(documents));

  std::shared_ptr<const DecorePrefs> record;
  // The reference to `core` below is good as long as `record` is held.
  ASSERT_EQ(prefs->GetCachedDecorePrefs(nullptr, &record, FALSE), S_OK);
  const CorePrefs& core = record->core;
  EXPECT_EQ(core.speed, 50);
  // The default set differs from an absent one: politeness is 2 instead of 1, and showGLOMs,
  // useFuzzy and honorPriority are 1 instead of 0. Code that skips the filling therefore gets
  // other behaviour.
  EXPECT_EQ(core.politeness, 2);
  EXPECT_EQ(core.textDomain, 1);
  EXPECT_EQ(core.they, 0);
  EXPECT_EQ(core.digits, 2);
  EXPECT_EQ(core.you, 0);
  EXPECT_EQ(core.showGLOMs, 1);
  EXPECT_EQ(core.properNouns, 1);
  EXPECT_EQ(core.honorPriority, 1);
  EXPECT_EQ(core.honorPriority2, 1);
  EXPECT_EQ(core.useFuzzy, 1);
  EXPECT_EQ(core.fuzzyOfAnyFormality, 0);
  // "Closest" gives 85, the same number as "Tight".
  EXPECT_EQ(core.fuzzyStrength, 85);
  for (LONG aux : core.auxVerbs) EXPECT_EQ(aux, 0);
}

// The documents folder is the user's XDG documents folder: XDG_DOCUMENTS_DIR of user-dirs.dirs
// in the configuration folder, else of the environment, else $HOME/Documents; it is made when
// missing.
TEST_F(DefaultPreferences, LearningFolderIsInTheXdgDocumentsFolder) {
  const std::string home = home_.string();
  const std::string elsewhere = (home_ / "elsewhere" / "docs").string();
  // An empty text in a row means that its source is left out, so a row shows which of the sources
  // wins. Within the file the last setting counts, a relative folder is passed over, and $HOME and
  // escaped quotes are resolved: "$HOME/My \"Files\"" becomes My "Files" under the home folder.
  const struct {
    const char* what;
    std::string userDirs;     // the content of ~/.config/user-dirs.dirs, none when empty
    std::string configHome;   // XDG_CONFIG_HOME, unset when empty
    std::string environment;  // XDG_DOCUMENTS_DIR, unset when empty
    std::string documents;
  } cases[] = {
      {"no setting", "", "", "", home + "/Documents"},
      {"a folder under home", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "", "", home + "/Dokumente"},
      {"an absolute folder", "XDG_DOCUMENTS_DIR=\"" + elsewhere + "\"\n", "", "", elsewhere},
      {"comments, other folders, blanks and quoting",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"$HOME/My "
       "\\\"Files\\\"\"\n",
       "", "", home + "/My \"Files\""},
      {"the last of two settings", "XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n", "", "",
       home + "/Second"},
      {"a relative folder is no setting", "XDG_DOCUMENTS_DIR=\"Docs\"\n", "", "", home + "/Documents"},
      {"another configuration folder", "", (home_ / "conf").string(), "", home + "/FromConf"},
      {"the environment", "", "", elsewhere, elsewhere},
      {"the file before the environment", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "", elsewhere,
       home + "/Dokumente"},
  };
  for (const auto& c : cases) {
    // The home is emptied for each case, since a folder left by an earlier one would satisfy the
    // check that it was made.
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    if (!c.userDirs.empty()) WriteFile(home_ / ".config" / "user-dirs.dirs", c.userDirs);
    if (!c.configHome.empty()) {
      // The file in the other configuration folder names FromConf, so the result shows which file
      // was read.
      WriteFile(std::filesystem::path(c.configHome) / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromConf\"\n");
      setenv("XDG_CONFIG_HOME", c.configHome.c_str(), 1);
    } else {
      // Also removes what an earlier case set.
      unsetenv("XDG_CONFIG_HOME");
    }
    if (!c.environment.empty())
      setenv("XDG_DOCUMENTS_DIR", c.environment.c_str(), 1);
    else
      unsetenv("XDG_DOCUMENTS_DIR");

    char path[MAX_PATH] = {};
    // TRUE asks for the folder to be made when it is missing, which the is_directory check below
    // depends on.
    ASSERT_TRUE(GetSpecialFolderPathCompat(nullptr, path, CSIDL_PERSONAL, TRUE)) << c.what;
    EXPECT_EQ(std::string(path), c.documents) << c.what;
    EXPECT_TRUE(std::filesystem::is_directory(c.documents)) << c.what;
    EXPECT_EQ(DefaultLearningDirectory(), "file://" + c.documents + "/Zorvander E to J Learning") << c.what;
  }
}

TEST_F(DefaultPreferences, LearningFolderFallsBackToTheRegistry) {
  // SetUp has already removed the two XDG variables. Without HOME as well, no documents folder can
  // be worked out from the environment and the registry value is used.
  unsetenv("HOME");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                            0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string personal = home_.string() + "/Docs";
  // The size of a REG_SZ value includes the closing null, hence the + 1.
  RegSetValueExA(key, "Personal", 0, REG_SZ, reinterpret_cast<const BYTE*>(personal.c_str()),
                 static_cast<DWORD>(personal.size() + 1));
  RegCloseKey(key);
  EXPECT_EQ(DefaultLearningDirectory(), "file://" + personal + "/Zorvander E to J Learning");
}

// The name is cut at a dot twice, as front ends and older engines have always named the file.
TEST(WeightsFile, NameIsCutAtTheLastTwoDots) {
  // The folder is taken off first, at a slash, a backslash or a drive colon, so the dot in
  // "dir.v2" does not count. Then the name is cut at its last dot twice: "my.dict.zruej" becomes
  // "my.dict" and then "my", while "a.b.c.tdej" ends as "a.b". A name with one dot or none has
  // nothing left for the second cut, and "release 1.2 words" loses all after "release 1".
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Dicts\\tech.tdej", "tech- Weights.xml"},
      {"Zorvander E to J Dictionary.sdej", "Zorvander E to J Dictionary- Weights.xml"},
      {"C:\\Dicts\\my.dict.zruej", "my- Weights.xml"},
      {"release 1.2 words.zruej", "release 1- Weights.xml"},
      {"/home/u/dicts/user.zruej", "user- Weights.xml"},
      {"/home/u/dicts/a.b.c.tdej", "a.b- Weights.xml"},
      {"C:noext", "noext- Weights.xml"},
      {"C:\\dir.v2\\plain", "plain- Weights.xml"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(WeightsFileName(path), name) << path;
}

// Where two dictionaries of one set would share a weights file under that name, each keeps all
// but its last extension instead; names that are unique in the set stay as they are.
TEST(WeightsFile, TwoDictionariesOfASetNeverShareAFileTheNameCanTellApart) {
  // By the double cut the first three would all be "my". The two with an inner dot keep it, and
  // "my.zruej" has just one extension to lose, so it stays "my" and the three differ.
  const std::vector<std::string> set = {"/d/my.dict.zruej",           "/d/my.other.zruej", "/d/my.zruej",
                                        "/d/release 1.2 words.zruej", "/e/tech.v1.tdej",   "/e/tech.v1.tdej"};
  const std::pair<const char*, const char*> cases[] = {
      {"/d/my.dict.zruej", "my.dict- Weights.xml"}, {"/d/my.other.zruej", "my.other- Weights.xml"},
      {"/d/my.zruej", "my- Weights.xml"},           {"/d/release 1.2 words.zruej", "release 1- Weights.xml"},
      {"/e/tech.v1.tdej", "tech- Weights.xml"},  // the same file named twice is one dictionary
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(WeightsFileName(path, set), name) << path;
  // The path is given even though the folder does not exist and cannot be made.
  EXPECT_EQ(WeightsFilePath("/d/my.dict.zruej", "/no/such/learning", set), "/no/such/learning\\my.dict- Weights.xml");
}

TEST(WeightsFile, PathJoinsTheDirectoryAndCreatesIt) {
  auto folder = std::filesystem::temp_directory_path() / ("zr-weights-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left, so the folder's existence
  // proves that the call made it.
  std::filesystem::remove_all(folder);
  // The joint is a backslash, even after a folder written with slashes. On this file system it is
  // part of a name, not a separator.
  EXPECT_EQ(WeightsFilePath("C:\\Dicts\\my.zruej", folder.string()), folder.string() + "\\my- Weights.xml");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // A folder that ends in a slash gets no further separator.
  EXPECT_EQ(WeightsFilePath("a.tdej", folder.string() + "/"), folder.string() + "/a- Weights.xml");
  // Without a folder the bare file name is returned.
  EXPECT_EQ(WeightsFilePath("a.tdej", ""), "a- Weights.xml");
  // A directory whose parent is missing is not created; the path is still cut to 512 characters.
  const std::string deep = (folder / "missing").string() + "/" + std::string(250, 'y') + "/" + std::string(250, 'z');
  // The two long parts and their slashes alone take 502 characters, and the temporary folder
  // brings the whole above 512. The cut falls at the end, so the file name is what suffers.
  EXPECT_EQ(WeightsFilePath("a.tdej", deep).size(), 512u);
  // Just the last level of a folder is made, so a missing parent stops the attempt without leaving
  // a part of it.
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  std::filesystem::remove_all(folder);
}

}  // namespace
