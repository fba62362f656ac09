// Tests of the language-pair chooser's texts and the engine configuration entries.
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

TEST(EngineConfigTest, ParsesPairEngineAndVersion) {
  EngineConfig config;
  ASSERT_TRUE(ParseEngineConfig("English to Japanese->Verbatrix::8", config));
  EXPECT_EQ(config.pair, "English to Japanese");
  EXPECT_EQ(config.engineName, "Verbatrix");
  EXPECT_EQ(config.version, "8");
  EXPECT_FALSE(config.latest);

  ASSERT_TRUE(ParseEngineConfig("English to Japanese->Verbatrix::**LATEST**", config));
  EXPECT_TRUE(config.latest);
  ASSERT_TRUE(ParseEngineConfig("a->b::c::d", config));
  EXPECT_EQ(config.version, "c::d") << "the version is the rest after the first \"::\"";
  ASSERT_TRUE(ParseEngineConfig("->::", config));
  EXPECT_EQ(config.pair, "");

  EngineConfig untouched;
  untouched.pair = "kept";
  for (const char* bad : {"English to Japanese->Verbatrix", "English to Japanese::8", "8::x->y", ""}) {
    EXPECT_FALSE(ParseEngineConfig(bad, untouched)) << bad;
    EXPECT_EQ(untouched.pair, "kept") << bad;
  }
}

}  // namespace
