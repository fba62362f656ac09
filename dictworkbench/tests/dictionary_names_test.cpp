// Dictionary kinds, locators and display names over preferences that answer by suffix, and the
// suffix entries of the classes root.
#include "dictworkbench/base/dictionary_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "client/ui_language.h"
#include "dictworkbench/tests/fake_browsing.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

// The suffix is compared without regard to case, so "GENERAL.Sd" is a system dictionary. It must
// belong to the file name: in "/d.sd/noext" the ".sd" is part of a folder and the kind stays
// unknown. With these preferences ".zruej" is unknown too.
TEST(DictionaryNames, KindsBySuffixRule) {
  const struct {
    std::u16string name;
    DictionaryKind kind;
  } cases[] = {
      {u"/d/general.sd", DictionaryKind::System},
      {u"/d/GENERAL.Sd", DictionaryKind::System},
      {u"/d/tech.td", DictionaryKind::Technical},
      {u"/d/mine.zru", DictionaryKind::User},
      {u"/d/old.DIC", DictionaryKind::User},
      {u"/d/mine.zruej", DictionaryKind::Unknown},
      {u"/d/memory.tma", DictionaryKind::TranslationMemory},
      {u"/d.sd/noext", DictionaryKind::Unknown},
  };
  FakePreferences prefs;
  for (const auto& c : cases) EXPECT_EQ(DictionaryKindOf(prefs, c.name), c.kind);
}

TEST(DictionaryNames, LocatorsAndDisplayNames) {
  FakePreferences prefs({u"file:///home/ana/mine.zru", u"builtin://Main.sd"});
  const struct {
    std::u16string name;
    std::u16string locator;
    std::u16string display;
  } cases[] = {
      // Any system dictionary becomes the one the preferences name.
      {u"/elsewhere/Other.sd", u"builtin://Main.sd", u"/elsewhere/Other.sd"},
      {u"file:///elsewhere/Other.sd", u"builtin://Main.sd", u"/elsewhere/Other.sd"},
      {u"builtin://Main.sd", u"builtin://Main.sd", u"Main"},
      // The engine's own form of a path, so that names compare equal.
      {u"/home/ana/mine.zru", u"file:///home/ana/mine.zru", u"/home/ana/mine.zru"},
      {u"file:///home/ana/mine.zru", u"file:///home/ana/mine.zru", u"/home/ana/mine.zru"},
      // A built-in dictionary of another kind keeps its locator (its display name is no path).
      {u"builtin://Shared.tma", u"builtin://Shared.tma", u"The TMA"},
      {u"builtin://other", u"builtin://other", u"other"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToDictionaryLocator(c.name, prefs), c.locator);
    EXPECT_EQ(DictionaryDisplayName(prefs, c.name), c.display);
  }
  // Without a system dictionary in the list, the chosen file's name is kept.
  FakePreferences none({u"file:///home/ana/mine.zru"});
  EXPECT_EQ(ToDictionaryLocator(u"/elsewhere/Other.sd", none), u"builtin://Other.sd");
}

// A built-in user dictionary is shown under a fixed, translated title; the "Personal" of its
// locator does not appear.
TEST(DictionaryNames, BuiltinUserDictionaryInEachLanguage) {
  FakePreferences prefs;
  const std::u16string expected[] = {u"The User Dictionary", u"ユーザ辞書", u"El Diccionario de usuario"};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    EXPECT_EQ(DictionaryDisplayName(prefs, u"builtin://Personal.zru"), expected[language]);
  }
  // Puts the process-wide language back so that later tests see English texts.
  UILanguageState::Instance().Change(0);
}

TEST(DictionaryNames, SuffixEntriesOfTheClassesRoot) {
  zr::TemporaryRegistry registry;
  // Creates a key below the classes root. With a null value the key exists without a default
  // value, which is enough for entries whose mere presence counts, such as IsPreferredExtension.
  auto set = [](const char* path, const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value includes the terminating null, hence the added 1.
    if (value) RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), std::strlen(value) + 1);
    RegCloseKey(key);
  };
  set(".zru\\TranslationEngine", "Zorvander English to Japanese");
  set(".zru\\IsPreferredExtension", nullptr);
  set(".td\\TranslationEngine", nullptr);
  set(".dic\\Conversion\\.zru\\ZRWordferry.Importer", nullptr);
  set(".dic\\Conversion\\.zru\\Other.Importer", nullptr);
  const struct {
    std::string suffix;
    std::string engine;
    bool preferred;
  } cases[] = {{".zru", "Zorvander English to Japanese", true},
               {".td", "", false},
               {".sd", "", false},
               {"", "", false},
               {".zru\\..\\.td", "", false}};
  for (const auto& c : cases) {
    // Starts at the opposite of the expected answer, so the check fails if the function leaves the
    // flag unwritten, also where it should be false.
    bool preferred = !c.preferred;
    EXPECT_EQ(GetExtensionTranslationEngine(c.suffix, &preferred), c.engine) << c.suffix;
    EXPECT_EQ(preferred, c.preferred) << c.suffix;
  }
  EXPECT_EQ(EngineNameForDictionaryFile(u"/home/ana/Mío.zru"), "Zorvander English to Japanese");
  EXPECT_EQ(EngineNameForDictionaryFile(u"/home/ana/none"), "");
  auto importers = GetImporterProgIDs(".dic", ".zru");
  // Sorted because the order in which the registry lists the importers is not what is being
  // tested.
  std::sort(importers.begin(), importers.end());
  EXPECT_EQ(importers, (std::vector<std::string>{"Other.Importer", "ZRWordferry.Importer"}));
  // The target suffix must match as a whole: the entries under ".zru" do not serve ".zruej",
  // although it begins the same way.
  EXPECT_TRUE(GetImporterProgIDs(".dic", ".zruej").empty());
}
