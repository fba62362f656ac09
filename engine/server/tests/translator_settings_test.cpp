// Tests of the sentence translator's settings derived from a translation's options.
#include "engine/server/translator_settings.h"

#include <gtest/gtest.h>

namespace {

Dictionary_EX WithID(int16_t id) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  dictionary.SetDictionaryID(id);
  return dictionary;
}

TEST(TranslatorSettings, SpeedIsTruncatedThroughSinglePrecisionFactors) {
  const struct {
    LONG speed;
    uint16_t derived;
  } cases[] = {{0, 0}, {25, 24}, {50, 49}, {75, 74}, {100, 99}};
  for (const auto& c : cases) {
    CorePrefs prefs;
    prefs.speed = c.speed;
    TranslatorSettings settings;
    DeriveTranslatorSettings(prefs, settings);
    EXPECT_EQ(settings.translationSpeed, c.derived) << c.speed;
  }
}

TEST(TranslatorSettings, ChoicesBecomeTheTranslatorsCodes) {
  CorePrefs prefs;
  prefs.reservedOption = 2;
  prefs.properNouns = 2;
  prefs.they = 3;
  prefs.politeness = 0;
  prefs.digits = 0;
  prefs.you = 1;
  prefs.auxVerbs[27] = 2;
  TranslatorSettings settings;
  DeriveTranslatorSettings(prefs, settings);
  EXPECT_EQ(settings.learningInfluence.percent, 50u);
  EXPECT_EQ(settings.properNounMode, 13u);
  EXPECT_EQ(settings.theyTranslation.code, 44u);
  EXPECT_EQ(settings.politenessCode, 21u);
  EXPECT_EQ(settings.digitMode, 2u);  // "DBCS": full width
  EXPECT_EQ(settings.removeYou, 1u);
  EXPECT_EQ(settings.translationOptions[27], 2u);

  prefs.digits = 1;
  prefs.you = 7;
  DeriveTranslatorSettings(prefs, settings);
  EXPECT_EQ(settings.digitMode, 1u);
  EXPECT_EQ(settings.removeYou, 1u);  // an unknown value leaves it
}

// What a caller that sets no preference gets, as tools that parse like a translation use it: the
// default set's options (Balanced, Dearu, technical text, both priority switches), with the
// changes asked for, the dictionaries given, and their priorities in the settings (a sentence's
// own dictionary weighing more than the system dictionary, not far less).
TEST(TranslatorSettings, DefaultOptionsAreTheDefaultSetsWithTheChangesAsked) {
  const std::vector<Dictionary_EX> dictionaries = {WithID(1)};
  const struct {
    std::vector<std::pair<std::string, std::string>> changes;
    uint16_t speed;
    uint32_t politeness;
  } cases[] = {
      {{}, 49, 23},
      {{{"TranslationSpeed", "Best"}, {"Politeness", "Desu"}}, 0, 22},
  };
  for (const auto& c : cases) {
    const CorePrefs options = DefaultTranslationOptions(dictionaries, c.changes);
    ASSERT_EQ(options.dictionaries.size(), 1u);
    const TranslatorSettings settings = SentenceTranslatorSettings(options);
    EXPECT_EQ(settings.translationSpeed, c.speed);
    EXPECT_EQ(settings.politenessCode, c.politeness);
    EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(1), 0.0);
    EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(30002), 1.0);
    EtoJTranslator translator;
    ApplyTranslatorSwitches(options, translator);
    EXPECT_EQ(translator.technicalText, 1);
    EXPECT_EQ(translator.honorPriorityA, 1);
    EXPECT_EQ(translator.honorPriorityB, 1);
  }
}

}  // namespace
