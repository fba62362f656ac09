// Tests of the token value layout and the token predicates.
#include "engine/stream/token_kinds.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/stream/token_text_table.h"

namespace {

TEST(TokenKindsTest, ValueCarriesKindBelowSerial) {
  TokenValue token = (5u << 8) | kWord;
  EXPECT_EQ(TokenKindOf(token), kWord);
  EXPECT_EQ(TokenSerialOf(token), 5u);
  // Only the low byte changes: serial 5 stays in place, so the token still finds the same text.
  EXPECT_EQ(WithTokenKind(token, kPeriod), (5u << 8) | kPeriod);
}

// Kinds that carry text, named, with the edges of each run and the kinds between and beyond.
TEST(TokenKindsTest, TextKindsAreThreeToTwentyFiveAndTwentySevenToThirtyFour) {
  // 3, 25, 27 and 34 are the outer edges of the two runs; 30 and 33 lie on either side of the ids
  // 31 and 32.
  for (int kind : std::initializer_list<int>{kSeparator, kNewline, kPeriod, kWord, kSingleCloseQuote, kNumberSequence,
                                             kColon, kMinus, kPlus})
    EXPECT_TRUE(IsTextTokenKind(kind)) << "kind " << kind;
  // 2, 26 and 35 lie directly outside the runs and 31 is the gap inside the second one, so a bound
  // that is off by one fails here.
  for (int kind : std::initializer_list<int>{kBad, kEOF, kEndOfSentence, kContinueSentence, kIgnoredEndOfSentence,
                                             kUserCancel, kTokenBreak, kEndSelectionRegion, 43, 255})
    EXPECT_FALSE(IsTextTokenKind(kind)) << "kind " << kind;
}

TEST(TokenKindsTest, PunctuationIsByKindOrASingleCommaWord) {
  TokenTextTable texts;
  // Every token has its own serial because texts are found by serial alone; with a shared serial,
  // one SetText would replace the text of another token.
  TokenValue comma = (1u << 8) | kWord, commas = (2u << 8) | kWord, letter = (3u << 8) | kWord,
             number = (4u << 8) | kNumber, bare = (5u << 8) | kWord;
  texts.SetText(comma, u",");
  texts.SetText(commas, u",,");
  texts.SetText(letter, u"a");
  // The same text as the comma Word but under kind Number, to show that the text counts only for a
  // Word.
  texts.SetText(number, u",");
  EXPECT_TRUE(IsPunctuationToken(comma, &texts));
  EXPECT_FALSE(IsPunctuationToken(commas, &texts));
  EXPECT_FALSE(IsPunctuationToken(letter, &texts));
  EXPECT_FALSE(IsPunctuationToken(number, &texts));
  EXPECT_FALSE(IsPunctuationToken(bare, &texts)) << "a word without text";
  // Serial 9 never gets a text, so the kind alone decides these two loops.
  for (int kind : {5, 12, 18, 20, 24, 25, 30}) EXPECT_TRUE(IsPunctuationToken((9u << 8) | kind, &texts)) << kind;
  for (int kind : {4, 19, 21, 22, 26, 27, 28, 29, 31, 33})
    EXPECT_FALSE(IsPunctuationToken((9u << 8) | kind, &texts)) << kind;
}

TEST(TokenKindsTest, DayAndMonthNamesMatchExactly) {
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {{"Sunday", true}, {"December", true}, {"May", true}, {"sunday", false},
               {"Sun", false},   {"Mayor", false},   {"", false},   {"Mondays", false}};
  for (const Case& c : cases) EXPECT_EQ(IsDayOrMonthName(c.text, std::strlen(c.text)), c.expected) << c.text;
  EXPECT_TRUE(IsDayOrMonthName("Mayor", 3)) << "the length bounds the text";
}

TEST(TokenKindsTest, AllUppercaseAsciiRefusesLowerCaseAndEightBitBytes) {
  // An empty text has no byte that could be refused, so the answer is true.
  EXPECT_TRUE(IsAllUppercaseAscii("", 0));
  EXPECT_TRUE(IsAllUppercaseAscii("NASA", 4));
  EXPECT_FALSE(IsAllUppercaseAscii("NaSA", 4));
  EXPECT_FALSE(IsAllUppercaseAscii("A1", 2));
  // The bytes 0x82 and 0xA0 are negative where char is signed and above 'Z' where it is unsigned,
  // so they are refused either way.
  EXPECT_FALSE(IsAllUppercaseAscii("A\x82\xA0", 3)) << "a Shift-JIS character";
}

}  // namespace
