/*
 * Tests the option codes and dictionary weights that steer the sentence translator. Setters are
 * called on default settings and the stored fields compared; the weight tests either fill the
 * priority map by hand or let ComputeDictionaryPriorities build it from temporary dictionaries
 * made by WithID. DictionaryKindFromID is tested around the edges of its ID ranges, since that
 * computation picks a dictionary's starting priority by its kind.
 */
#include "engine/parser/translator_settings.h"

#include <gtest/gtest.h>

#include "engine/dictionary/dictionary.h"
#include "engine/parser/reading_fields.h"

TEST(TranslatorSettingsTest, TheyCodesAdmitTheirClasses) {
  const struct {
    uint32_t code;
    uint8_t human, nonHuman, combined;
  } cases[] = {{41, 1, 1, 1}, {42, 1, 0, 0}, {43, 0, 1, 0}, {44, 0, 0, 1}};
  for (const auto& c : cases) {
    TranslatorSettings settings;
    // Code 44 first leaves human and non-human at 0 and combined at 1, so 41 has to raise flags
    // and 42 and 43 have to clear one. From the defaults, which are all 1, code 41 would pass
    // without doing anything.
    settings.SetTheyTranslation(44);
    settings.SetTheyTranslation(c.code);
    EXPECT_EQ(settings.theyTranslation.human, c.human) << c.code;
    EXPECT_EQ(settings.theyTranslation.nonHuman, c.nonHuman) << c.code;
    EXPECT_EQ(settings.theyTranslation.combined, c.combined) << c.code;
  }
  TranslatorSettings other;
  other.SetTheyTranslation(42);
  other.SetTheyTranslation(7);  // an unknown code changes only the code
  EXPECT_EQ(other.theyTranslation.code, 7u);
  EXPECT_EQ(other.theyTranslation.human, 1);
  EXPECT_EQ(other.theyTranslation.nonHuman, 0);
}

TEST(TranslatorSettingsTest, SentenceDictionariesWeighOneAboveTheBase) {
  TranslatorSettings settings;
  settings.basePriority = 2.0;
  settings.dictionaryPriorities = {{1, 1.0}, {10001, 0.0}};
  // IDs from 30001 up take 2.0 + 1.0 whatever the map holds; 500 is neither in that range nor in
  // the map and gets 0.
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(30002), 3.0);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(32767), 3.0);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(1), 1.0);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(500), 0.0);
}

TEST(TranslatorSettingsTest, LearningPercentScalesTheBaseWeight) {
  TranslatorSettings settings;
  settings.SetLearningPercent(50);
  EXPECT_EQ(settings.learningInfluence.percent, 50u);
  EXPECT_FLOAT_EQ(settings.learningInfluence.weight, 50 * 0.11f * 0.01f);
}

static Dictionary_EX WithID(int16_t id) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  dictionary.SetDictionaryID(id);
  return dictionary;
}

TEST(TranslatorSettingsTest, DictionaryKindsByID) {
  // Neighbouring IDs pin the edges: 997 is technical and 998 is not, 30000 is still a user ID and
  // 30001 is not.
  const std::pair<int, int> cases[] = {{1000, 0}, {50, 0},  {10000, 1}, {10001, 1}, {30000, 1}, {30001, 0},
                                       {100, 2},  {997, 2}, {998, 0},   {30002, 3}, {30003, 4}, {0, 0}};
  for (const auto& [id, kind] : cases) EXPECT_EQ(DictionaryKindFromID(id), kind) << id;
}

TEST(TranslatorSettingsTest, NoDictionariesGiveAnEmptyMapAndANegativeRange) {
  TranslatorSettings settings;
  ComputeDictionaryPriorities({}, settings);
  EXPECT_TRUE(settings.dictionaryPriorities.empty());
  EXPECT_TRUE(settings.priorityFlag);
  // With nothing to compare, the starting bounds remain: -32768 - 32767 = -65535, and a sentence
  // dictionary weighs 1 more.
  EXPECT_DOUBLE_EQ(settings.basePriority, -65535.0);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(30001), -65534.0);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(32767), -65534.0);
}

TEST(TranslatorSettingsTest, UserDictionariesRankBelowSystemBelowTechnical) {
  TranslatorSettings settings;
  // Before normalising, the list gives 2.0, 1.0, 1.01, 3.0 and, for the repeated 10001, 1.02,
  // which is discarded. Subtracting the minimum 1.0 gives the weights below, and the range is 3.0
  // - 1.0 = 2.0.
  ComputeDictionaryPriorities({WithID(1), WithID(10001), WithID(10002), WithID(120), WithID(10001)}, settings);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(10001), 0.0);
  // 1.01 - 1.0 is not exactly 0.01 in binary floating point, hence the tolerance.
  EXPECT_NEAR(settings.WeightOfDictionary(10002), 0.01, 1e-12);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(1), 1.0);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(120), 2.0);
  EXPECT_DOUBLE_EQ(settings.basePriority, 2.0);
  EXPECT_DOUBLE_EQ(settings.WeightOfDictionary(30002), 3.0);
  EXPECT_EQ(settings.dictionaryPriorities.size(), 4u);
}
