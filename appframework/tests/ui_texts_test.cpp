// Tests of the interface-language text tables.
#include "appframework/ui_texts.h"

#include <gtest/gtest.h>

#include "appframework/tests/framework_test_support.h"

namespace {

// Checks the functions that turn fixed keys into text for the user: resource numbers, language
// pairs, tool names and code page numbers. All but the tool names are checked under more than one
// interface language, set for a scope before the lookup. A key the tables do not hold comes back
// readable instead of failing. The first check here sets no language, so it relies on index 0
// being current when the test starts.
TEST(UITextsTest, ResourceNamesFollowTheCurrentLanguage) {
  EXPECT_EQ(MakeResourceName(214), "214+0*10000");
  ScopedUILanguage japanese(kUILanguageJapanese);
  // The name spells out the number and the language index as a sum in text; it is not added up to
  // 10214.
  EXPECT_EQ(MakeResourceName(214), "214+1*10000");
}

TEST(UITextsTest, LanguagePairsInEachLanguage) {
  struct Case {
    int language;
    const char* pair;
    const char* shown;
  } cases[] = {
      {0, "Japanese to English", "Japanese to English"},
      {1, "Japanese to English", "日本語から英語へ"},
      {2, "Japanese to English", "japonés a inglés"},
      {1, "English to Portuguese", "英語からポルトガル語へ"},
      {2, "German to Chinese", "alemán a chino"},
      {5, "Korean to French", "coreano a francés"},  // any other index is Spanish
      // Not one of the 72 pairs: returned unchanged.
      {1, "japanese to english", "japanese to english"},
      {1, "English to Russian", "English to Russian"},
      {1, "English to English", "English to English"},
      {1, "Japanese  to English", "Japanese  to English"},
      {2, "English to Japanese ", "English to Japanese "},
      {1, "", ""},
  };
  for (const Case& c : cases) {
    ScopedUILanguage language(c.language);
    // The match is exact: a small first letter, a doubled blank or a blank at the end is enough to
    // get the key back untranslated.
    EXPECT_EQ(GetLanguagePairDisplayName(c.pair), c.shown) << c.pair << " in " << c.language;
  }
}

// Only the listed tools get the prefix, and case counts, so "nearmark" comes back as it was given.
TEST(UITextsTest, ToolNamesGetTheMakersName) {
  EXPECT_EQ(GetToolProductName("Nearmark"), "Zorvander Nearmark");
  EXPECT_EQ(GetToolProductName("Lexiscope"), "Zorvander Lexiscope");
  EXPECT_EQ(GetToolProductName("nearmark"), "nearmark");
  EXPECT_EQ(GetToolProductName(""), "");
  EXPECT_EQ(GetToolProductName("Millrun"), "Millrun");
}

TEST(UITextsTest, CodePageNamesInEachLanguage) {
  struct Case {
    int language;
    // Kept as text because leading zeros matter: "037" is found and "37" is not.
    const char* number;
    const char* shown;
  } cases[] = {
      {0, "932", "932  Japan (Shift-JIS)"},
      {1, "932", "932  日本語 (Shift-JIS)"},
      {2, "932", "932  Japón (Shift-JIS)"},
      {2, "037", "037  EBCDIC"},
      {2, "875", "875  EBCDIC"},
      {1, "1255", "1255  ヘブライ語"},
      {2, "1256", "1256  Árabe"},
      {1, "1252", "1252  US ANSI (Windows)"},
      {2, "1252", "1252  ANSI EE.UU. (Windows)"},
      {2, "850", "850  Latin I (MS-DOS Multilingual)"},
      {1, "855", "855  キリル語 IBM (primarily Russian)"},
      {0, "950", "950  Chinese (Taiwan; Hong Kong, PRC) "},
      {1, "52936", "52936  簡体中国語 (HZ)"},
      {0, "65001", "65001  Unicode (UTF-8)"},
      {0, "37", "37  "},  // written without its zero it is not the table's 037
      {0, "12345", "12345  "},
      {0, "", ""},
  };
  for (const Case& c : cases) {
    ScopedUILanguage language(c.language);
    // The result is the number, two blanks and the name. An unknown number keeps its two blanks
    // with nothing after them, but an empty one gives an empty text.
    EXPECT_EQ(GetCodePageDisplayName(c.number), c.shown) << c.number << " in " << c.language;
  }
}

}  // namespace
