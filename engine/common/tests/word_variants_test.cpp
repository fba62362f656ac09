// Tests of number, time, month and weekday variant matching and the month and weekday words.
#include "engine/common/word_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/tests/sjis_literal.h"

namespace zr {
namespace {

using testing::Sjis;

// The records as "text=pattern" pairs joined by " ".
std::string Records(const std::vector<VariantRecord>& records) {
  // The list order and any duplicates are kept, so a comparison with this string also pins the
  // order in which the records were added.
  std::string joined;
  for (const VariantRecord& r : records) joined += (joined.empty() ? "" : " ") + r.fromText + "=" + r.fromPattern;
  return joined;
}

// Shows the two results side by side: a number pair yields two records, the text's number in
// full-width and in plain digits, both against the full-width pattern number, while equal words
// yield positions.
TEST(MatchWithVariants, NumbersDifferAndTheRestMatchesLiterally) {
  std::vector<VariantRecord> variants;
  std::vector<MatchPosition> positions;
  ASSERT_TRUE(MatchWithVariants("I have 12 apples", "I have 34 apples", variants, &positions));
  EXPECT_EQ(Records(variants), Sjis(u8"３４=１２ 34=１２"));
  ASSERT_EQ(positions.size(), 3u) << "the literal words I, have, apples";
  EXPECT_EQ(positions[0].start, 0);
  EXPECT_EQ(positions[0].end, 1);
  EXPECT_EQ(positions[2].start, 10);
  EXPECT_EQ(positions[2].end, 16);
}

// Separators inside a number stay ASCII in the full-width form too; only digits and the percent
// sign change.
TEST(MatchWithVariants, NumberRenderings) {
  const struct {
    const char* pattern;
    const char* text;
    std::u8string expected;
  } cases[] = {
      {"$1,200.", "$3,400.", u8"３,４００=１,２００ 3,400=１,２００"},  // "$" and a final "." dropped
      {"50%", "7%", u8"７％=５０％ 7%=５０％"},
      {"1-2", "3/4", u8"３/４=１-２ 3/4=１-２"},
  };
  for (const auto& c : cases) {
    std::vector<VariantRecord> variants;
    EXPECT_TRUE(MatchWithVariants(c.pattern, c.text, variants)) << c.pattern;
    EXPECT_EQ(Records(variants), Sjis(c.expected.c_str())) << c.pattern;
  }
}

TEST(MatchWithVariants, ClockTimes) {
  std::vector<VariantRecord> variants;
  ASSERT_TRUE(MatchWithVariants("at 10:30", "at 11:45", variants));
  EXPECT_EQ(Records(variants),
            Sjis(u8"１１：４５分=１０：３０分 11：45分=１０：３０分 １１：４５=１０：３０ 11:45=１０：３０"));
  // Needed between calls because MatchWithVariants appends to the vector and does not empty it.
  variants.clear();
  EXPECT_FALSE(MatchWithVariants("at 10:30", "at noon", variants));
}

TEST(MatchWithVariants, MonthsAndWeekdays) {
  std::vector<VariantRecord> variants;
  ASSERT_TRUE(MatchWithVariants("on Monday in January", "on Friday in Sept.", variants));
  // The weekday records, then the local list again with the month records added.
  EXPECT_EQ(Records(variants),
            Sjis(u8"金曜日=月曜日 Friday=Monday 金曜日=月曜日 Friday=Monday ９月=１月 9月=１月 Sept.=January"));
  variants.clear();
  EXPECT_FALSE(MatchWithVariants("in May", "in Mayor", variants)) << "a longer word is no month";
}

// The cases cover each way to fail: no variant pair, text left over, pattern left over, and
// literal words that differ in length or in content.
TEST(MatchWithVariants, FailsWithoutAVariantOrWithWordsLeftOver) {
  std::vector<VariantRecord> variants;
  EXPECT_FALSE(MatchWithVariants("I have apples", "I have apples", variants)) << "no variant word";
  EXPECT_FALSE(MatchWithVariants("I have 12 apples", "I have 34 apples today", variants));
  EXPECT_FALSE(MatchWithVariants("I have 12 apples today", "I have 34 apples", variants));
  EXPECT_FALSE(MatchWithVariants("I have 12 apple", "I have 34 apples", variants)) << "words match whole";
  EXPECT_FALSE(MatchWithVariants("I have 12 pears", "I have 34 apples", variants));
}

TEST(MatchWithVariants, KeepsAtMostAHundredPositions) {
  std::string sentence;
  for (int i = 0; i < 120; ++i) sentence += "w ";
  std::vector<VariantRecord> variants;
  std::vector<MatchPosition> positions;
  // The closing "1" against "2" supplies the variant pair without which the call would fail; the
  // 120 equal words before it exceed the limit, which shortens the list but does not spoil the
  // match.
  ASSERT_TRUE(MatchWithVariants(sentence + "1", sentence + "2", variants, &positions));
  EXPECT_EQ(positions.size(), kMaxMatchPositions);
}

TEST(MatchWithVariants, CutsLongWordsInRecords) {
  std::string longNumber(300, '7');
  std::vector<VariantRecord> variants;
  ASSERT_TRUE(MatchWithVariants("1", longNumber, variants));
  // The first record holds the full-width form, 600 bytes for 300 digits before the cut.
  EXPECT_EQ(variants[0].fromText.size(), VariantRecord::kMaxBytes);
}

// Both word tests compare letter case exactly and accept text after the name. "Thurs" fails
// because it is shorter than "Thursday" and lacks the full stop of "Thur.".
TEST(WordTests, MonthAndWeekdayWordsAndFullWidthCharacters) {
  EXPECT_TRUE(IsMonthWord("Sept. 4"));
  EXPECT_TRUE(IsMonthWord("May"));
  EXPECT_FALSE(IsMonthWord("may"));
  EXPECT_TRUE(IsWeekdayWord("Thur."));
  EXPECT_TRUE(IsWeekdayWord(Sjis(u8"日曜日に").c_str()));
  EXPECT_FALSE(IsWeekdayWord("Thurs"));

  std::string out;
  // The "a" adds nothing to the output, since FullWidthChar drops characters it has no form for.
  for (char c : std::string("0%:a9")) FullWidthChar(c, out);
  EXPECT_EQ(out, Sjis(u8"０％：９"));
}

}  // namespace
}  // namespace zr
