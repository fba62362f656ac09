#include "engine/parser/pos_ranges.h"

#include <gtest/gtest.h>

#include "engine/parser/tests/lookup_fixture.h"

namespace {

class POSRangeTest : public ::testing::Test {
 protected:
  // Tokens at bytes 0-3, 4-9, 10-15 and 16-19.
  POSRangeTest() : context(TranslatorSettings()) { context.SetUp(lookup_test::Tokens("the quick brown fox"), {}, {}); }

  uint16_t Add(uint16_t code, uint16_t start, uint16_t end) { return AddPOSRange(context, {code, start, end}, out); }

  SentenceContext context;
  PosSpan out;
};

TEST_F(POSRangeTest, RangesSnapToTokenBoundariesAndAreClamped) {
  EXPECT_EQ(Add(0x41, 5, 12), 0);
  EXPECT_EQ(out.start, 4);
  EXPECT_EQ(out.end, 15);
  EXPECT_EQ(Add(0x42, 0, 999), 0);
  EXPECT_EQ(out.end, 19);
  EXPECT_EQ(CopyPOSRanges(context).size(), 2u);
}

TEST_F(POSRangeTest, RangesOutsideTheSentenceAreRefused) {
  struct Case {
    uint16_t start, end, result;
  };
  // The sentence runs from byte 0 to byte 19.
  for (const Case& c : {Case{19, 25, 0x85}, Case{30, 40, 0x85}, Case{19, 19, 0x85}, Case{18, 25, 0}}) {
    context.posSettings.clear();
    EXPECT_EQ(Add(1, c.start, c.end), c.result) << c.start << ".." << c.end;
    EXPECT_EQ(CopyPOSRanges(context).size(), c.result == 0 ? 1u : 0u) << c.start << ".." << c.end;
  }
  EXPECT_EQ(out.start, 16) << "a range that reaches into the last token keeps to it";
}

TEST_F(POSRangeTest, ConflictsAreRefusedWithTheExistingRange) {
  ASSERT_EQ(Add(0x42, 4, 19), 0);    // a verb phrase over "quick brown fox"
  EXPECT_EQ(Add(1, 10, 19), 0);      // a noun inside it: a phrase may hold a word
  EXPECT_EQ(Add(0x41, 0, 9), 0x84);  // crosses the verb phrase
  EXPECT_EQ(out.start, 4);
  EXPECT_EQ(out.end, 19);
  EXPECT_EQ(Add(0x41, 10, 15), 0x83);  // inside the noun "brown fox"
  EXPECT_EQ(out.code, 1);
}

TEST_F(POSRangeTest, LiteralTogglesAndNoneRemoves) {
  ASSERT_EQ(Add(0x8000, 4, 9), 0);
  EXPECT_EQ(out.code, 0x8081);  // a new literal range is a literal group
  Add(0x8000, 4, 9);
  EXPECT_EQ(out.code, 0x0081);
  Add(0x8000, 4, 9);
  EXPECT_EQ(out.code, 0x8081);
  Add(2, 4, 9);
  EXPECT_EQ(out.code, 0x8002);  // the part of speech changes, the literal bit stays
  Add(0x82, 4, 9);
  EXPECT_TRUE(CopyPOSRanges(context).empty());
}

}  // namespace
