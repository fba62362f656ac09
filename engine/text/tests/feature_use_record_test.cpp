// Tests of the subject-field use record of a sentence.
#include "engine/text/feature_use_record.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/dictionary/dictionary.h"

namespace {

// Builds a temporary dictionary with one entry, one reading and one translation, and an empty use
// record, anew for each test. The dictionary is declared first, so it is created before the
// reading and translation taken from it and destroyed after them.
class FeatureUse : public ::testing::Test {
 protected:
  FeatureUse() {
    dictionary.CreateTemporary();
    reading = dictionary.AddEntry("bank").AddFinePOS();
    translation = reading.AddParaphrase();
  }
  Dictionary_EX dictionary;
  FinePOS_EX reading;
  Paraphrase_EX translation;
  FeatureUseRecord use;
};

// A count of 2 still leaves a field unused; 3 makes it used.
TEST_F(FeatureUse, StartsUnusedAndCountsAboveTwo) {
  EXPECT_TRUE(use.IsUnused());
  use.Counter(7) = 2;
  EXPECT_TRUE(use.IsUnused());
  use.Counter(7) = 3;
  EXPECT_FALSE(use.IsUnused());
  // Fields are numbered from 1, so field 7 is bit 6 of the first word.
  EXPECT_EQ(use.UsedFeatures(), (Bits96{1u << 6, 0, 0}));
  use.Reset();
  EXPECT_TRUE(use.IsUnused());

  FeatureUseRecord other;
  other.Mark(80);
  use.MergeMarks(other);
  // Field 80 is bit 79, which is 2 * 32 + 15: bit 15 of the third word. A merged mark makes the
  // record used without any count.
  EXPECT_EQ(use.UsedFeatures(), (Bits96{0, 0, 1u << 15}));
  EXPECT_FALSE(use.IsUnused());
}

TEST_F(FeatureUse, ReadingsCollideWithUsedFields) {
  reading.SetTokenFeatures({{5, 1}, {40, 1}});
  // Both results start at the opposite of what is expected, so a call that leaves them unwritten
  // fails the test.
  bool first = true;
  bool collides = true;
  use.TestEntryFeatureList(reading, first, collides);
  EXPECT_FALSE(first);
  EXPECT_FALSE(collides);
  use.Counter(40) = 3;
  EXPECT_TRUE(use.EntryCollides(reading));

  translation.SetParaphraseFeatureSet({1u << 0, 0, 0});
  EXPECT_FALSE(use.EntrySetCollides(translation));
  use.SetMode(FeatureUseRecord::kTechnicalMode);
  use.TestEntryFeatureSet(translation, first, collides);
  EXPECT_TRUE(first) << "field 1 in technical mode";
  EXPECT_FALSE(collides);
  use.Mark(1);
  use.TestEntryFeatureSet(translation, first, collides);
  EXPECT_TRUE(collides);
}

// 81 and 0 lie just outside the valid fields 1 to 80 on either side.
TEST_F(FeatureUse, AFieldOutsideTheEightyIsAnError) {
  reading.SetTokenFeatures({{81, 1}});
  EXPECT_THROW(use.EntryCollides(reading), std::out_of_range);
  reading.SetTokenFeatures({{0, 1}});
  EXPECT_THROW(use.EntryCollides(reading), std::out_of_range);
}

}  // namespace
