// Key texts of translation-memory records: normalisation, trimming and differing bits.
#include "engine/userdict/tma_record.h"

#include <gtest/gtest.h>

namespace {

TEST(NormaliseText, CollapsesWhitespaceAndUpperCasesOnlyAsciiLetters) {
  struct Case {
    std::string in;
    bool upper;
    std::string out;
    bool leading, trailing;
  } cases[] = {
      {"  The  cat\tsat ", true, "THE CAT SAT", true, true},
      {"abc", false, "abc", false, false},
      {"\x81\x40"
       "a\x81\x40\x81\x40"
       "b",
       true, "A B", true, false},
      // The trail byte 0x61 ('a') of a double-byte character is not upper-cased.
      {"\x82\x61x", true, "\x82\x61X", false, false},
      {" \t ", true, "", true, false},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    NormaliseResult result = NormaliseText(text, c.upper);
    EXPECT_EQ(text, c.out) << c.in;
    EXPECT_EQ(result.leadingWhitespace, c.leading) << c.in;
    EXPECT_EQ(result.trailingWhitespace, c.trailing) << c.in;
  }
}

TEST(TrimText, DropsOnlyTheOuterWhitespace) {
  std::string text = "\x81\x40 a  b \x81\x40";
  TrimText(text);
  EXPECT_EQ(text, "a  b");
  // 0x81 0x40 as the trail of a double-byte character is not a space.
  std::string kanji = "\x88\x81\x40";
  TrimText(kanji);
  EXPECT_EQ(kanji, "\x88\x81\x40");
}

TEST(FirstDifferingBit, CountsInTheOrderOfEachTrie) {
  EXPECT_EQ(FirstDifferingBit("A", "C", TrieDirection::kForward), 6);
  EXPECT_EQ(FirstDifferingBit("A", "A", TrieDirection::kForward), -1);
  EXPECT_EQ(FirstDifferingBit("A", "AB", TrieDirection::kForward), 9);
  EXPECT_EQ(FirstDifferingBit("XA", "YA", TrieDirection::kBackward), 8);
  EXPECT_EQ(FirstDifferingBit("XA", "XA", TrieDirection::kBackward), -1);
  EXPECT_EQ(KeyBit("A", 1, TrieDirection::kForward), 1);
  EXPECT_EQ(KeyBit("A", 0, TrieDirection::kBackward), 1);
  EXPECT_EQ(KeyBit("A", 8, TrieDirection::kForward), 0);
}

}  // namespace
