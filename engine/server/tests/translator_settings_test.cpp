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

TEST(DictionaryPriorities, NoDictionariesGiveAnEmptyMapAndANegativeRange) {
  TranslatorSettings settings;
  ComputeDictionaryPriorities({}, settings);
  EXPECT_TRUE(settings.priorities.empty());
  EXPECT_TRUE(settings.prioritiesValid);
  EXPECT_DOUBLE_EQ(settings.priorityRange, -65535.0);
  EXPECT_DOUBLE_EQ(settings.PriorityOf(30001), -65534.0);
  EXPECT_DOUBLE_EQ(settings.PriorityOf(32767), -65534.0);
}

TEST(DictionaryPriorities, UserDictionariesRankBelowSystemBelowTechnical) {
  TranslatorSettings settings;
  ComputeDictionaryPriorities({WithID(1), WithID(10001), WithID(10002), WithID(120), WithID(10001)}, settings);
  EXPECT_DOUBLE_EQ(settings.PriorityOf(10001), 0.0);
  EXPECT_NEAR(settings.PriorityOf(10002), 0.01, 1e-12);
  EXPECT_DOUBLE_EQ(settings.PriorityOf(1), 1.0);
  EXPECT_DOUBLE_EQ(settings.PriorityOf(120), 2.0);
  EXPECT_DOUBLE_EQ(settings.priorityRange, 2.0);
  EXPECT_DOUBLE_EQ(settings.PriorityOf(30002), 3.0);
  EXPECT_EQ(settings.priorities.size(), 4u);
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
    EXPECT_EQ(settings.speed, c.derived) << c.speed;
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
  EXPECT_EQ(settings.reserved, 50);
  EXPECT_EQ(settings.properNouns, 13);
  EXPECT_EQ(settings.they, 44);
  EXPECT_EQ(settings.politeness, 21);
  EXPECT_EQ(settings.digitMode, 2);  // "DBCS": full width
  EXPECT_EQ(settings.you, 1);
  EXPECT_EQ(settings.auxVerbs[27], 2);

  prefs.digits = 1;
  prefs.you = 7;
  DeriveTranslatorSettings(prefs, settings);
  EXPECT_EQ(settings.digitMode, 1);
  EXPECT_EQ(settings.you, 1);  // an unknown value leaves it
}

}  // namespace
