// Tests of the language-pair chooser's texts.
#include "appframework/engine_chooser.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineChooserTextsTest, NamesLabelsAndBitmapsOfPairs) {
  struct Case {
    const char* pair;
    const char* source;
    const char* target;
    const char* bitmap;
    const char* label;
  } cases[] = {
      {"English to Japanese", "English", "Japanese", "LanguagePickerBM_EnglishJapanese", "E->J"},
      {"Spanish to English", "Spanish", "English", "LanguagePickerBM_SpanishEnglish", "S->E"},
      {"Klingon", "Klingon", "Klingon", "LanguagePickerBM_KlingonKlingon", "K->K"},
      {"", "", "", "LanguagePickerBM_Unknown", "?->?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSourceLanguageName(c.pair), c.source) << c.pair;
    EXPECT_EQ(GetTargetLanguageName(c.pair), c.target) << c.pair;
    EXPECT_EQ(GetPairBitmapName(c.pair), c.bitmap) << c.pair;
    EXPECT_EQ(GetEngineConfigLabel(c.pair), c.label) << c.pair;
  }
}

}  // namespace
