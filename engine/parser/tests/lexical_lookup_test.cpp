/*
 * Looks short sentences up in a small temporary dictionary and checks the chart of readings, the
 * token flags, the parse limits, the reported unknown tokens and the result code. Words and
 * settings have to be in place before Scan, which builds a fresh context and runs ScanSentence on
 * it. A chart cell is addressed by the index of its last token and the number of tokens before it
 * that the span also covers, so Cell(2, 1) holds tokens 1 and 2. References into the chart end
 * with the next Scan, which replaces the context.
 */
#include "engine/parser/lexical_lookup.h"

#include <gtest/gtest.h>

#include "engine/parser/tests/lookup_fixture.h"

namespace {

using lookup_test::AddWord;
using lookup_test::Headwords;
using lookup_test::Tokens;
using Words = std::vector<std::string>;

// One reported token; the text is copied, so it does not depend on the caller's buffer after the
// callback returns.
struct Unknown {
  std::string text;
  uint16_t position;
};

// The data pointer must be the address of a vector of Unknown, as Scan passes it; the cast has no
// check.
void Collect(const char* text, uint16_t position, void* data) {
  static_cast<std::vector<Unknown>*>(data)->push_back({text, position});
}

class LookupTest : public ::testing::Test {
 protected:
  // Headwords filters readings by dictionary ID, so this dictionary needs one that differs from
  // those of the sentence's own dictionaries.
  LookupTest() { main.CreateTemporary(), main.SetDictionaryID(1); }

  // Looks the sentence up; returns the ScanSentence result.
  int Scan(const std::string& sentence) {
    context = std::make_unique<SentenceContext>(settings);
    context->SetUp(Tokens(sentence), {}, {});
    // Without this, reports from an earlier Scan in the same test would be counted again.
    unknown.clear();
    return ScanSentence(*context, &Collect, &unknown, main);
  }

  TranslatorSettings settings;
  Dictionary_EX main;
  // Null until the first Scan. Being declared after the dictionary, it is destroyed before it.
  std::unique_ptr<SentenceContext> context;
  std::vector<Unknown> unknown;
};

// Token j can end spans of 1 to j + 1 tokens, so four tokens need 1 + 2 + 3 + 4 = 10 cells.
TEST_F(LookupTest, TheChartHasACellForEverySpan) {
  AddWord(main, "cat", "N");
  Scan("the cat sat down");
  EXPECT_EQ(context->chartCells->CellCount(), 10u);
  EXPECT_EQ(Headwords(*context, 1, 0), Words{"cat"});
}

// Cell(3, 3) covers all of U . S . and Cell(2, 2) stops before the last period, yet both find the
// headword.
TEST_F(LookupTest, ASpanEndingInAPeriodIsReadWithAndWithoutIt) {
  AddWord(main, "U.S.", "N");
  Scan("U|.|S|. is");
  EXPECT_EQ(Headwords(*context, 3, 3), Words{"U.S."});
  EXPECT_EQ(Headwords(*context, 2, 2), Words{"U.S."});
  // At the end of the sentence the final period stays free to end it.
  Scan("U|.|S|.");
  EXPECT_TRUE(Headwords(*context, 3, 3).empty());
  EXPECT_EQ(Headwords(*context, 2, 2), Words{"U.S."});
}

// Both spellings are in the dictionary, so joining the tokens wrongly would find the other
// headword instead of none.
TEST_F(LookupTest, TokensWithoutWhiteSpaceBetweenThemAreJoined) {
  AddWord(main, "don't", "AUX");
  AddWord(main, "don 't", "N");
  Scan("I don|'t know");
  EXPECT_EQ(Headwords(*context, 2, 1), Words{"don't"});
  Scan("I don 't know");
  EXPECT_EQ(Headwords(*context, 2, 1), Words{"don 't"});
}

// The tokens have no white space between them, yet the span matches a headword with a space after
// its inner period. Alone, the token is looked up under its own text.
TEST_F(LookupTest, APeriodPseudoWordReadsAsAPeriodInsideASpan) {
  AddWord(main, "U. S.", "N");
  AddWord(main, "zxjPRDor0", "PRD");
  Scan("U|zxjPRDor0|S|zxjPRDor0 now");
  EXPECT_EQ(Headwords(*context, 3, 3), Words{"U. S."});
  EXPECT_EQ(Headwords(*context, 1, 0), Words{"zxjPRDor0"});
}

// The dictionary is empty here; the limits are set all the same, and the result code is ignored.
TEST_F(LookupTest, ParseBudgetFollowsSpeedAndLength) {
  settings.translationSpeed = 0;
  Scan("a b c");
  EXPECT_EQ(context->beamWidth, 0);
  EXPECT_EQ(context->scoreMargin, 0.0f);
  // Close to the largest float, about 3.4e38, so in practice no limit.
  EXPECT_EQ(context->scoreThreshold, 3.0e38f);
  settings.translationSpeed = 100;
  Scan("a b c d e f g h i j k l");
  EXPECT_EQ(context->beamWidth, 1);
  EXPECT_EQ(context->scoreMargin, 0.0f);
  EXPECT_FLOAT_EQ(context->scoreThreshold, 1.5f);
  settings.translationSpeed = 10;  // the default: level 1
  Scan("a b c");
  EXPECT_EQ(context->beamWidth, 19);
  EXPECT_FLOAT_EQ(context->scoreMargin, 6.0f);
  EXPECT_FLOAT_EQ(context->scoreThreshold, 7.0f);
}

// Letters alone are reported and counted, letters mixed with digits are only reported, and Number
// tokens are neither. The result is 56 once a word is counted, and 0 otherwise.
TEST_F(LookupTest, UnknownTokensAreReportedAndCounted) {
  AddWord(main, "the", "ART");
  const struct {
    const char* word;
    bool reported;
    bool counted;
  } cases[] = {{"zorblat", true, true}, {"abc123", true, false}, {"1999", false, false}, {"3.14", false, false}};
  for (const auto& c : cases) {
    int result = Scan(std::string("the ") + c.word);
    EXPECT_EQ(unknown.size(), c.reported ? 1u : 0u) << c.word;
    if (c.reported) {
      EXPECT_EQ(unknown[0].text, c.word);
      // A byte offset, not a token index: "the" and the space take four bytes.
      EXPECT_EQ(unknown[0].position, 4);
    }
    EXPECT_EQ(result, c.counted ? 56 : 0) << c.word;
    EXPECT_NE(context->chartCells->Cell(1, 0).entryCount, 0) << c.word;  // every token gets a reading
  }
}

// Exactly half unknown, 5 of 10, still gives 56; 5 of 9 is more than half and gives 57.
TEST_F(LookupTest, TooManyUnknownWordsGive57) {
  AddWord(main, "the", "ART");
  const struct {
    const char* sentence;
    int result;
  } cases[] = {
      {"the the the the the the zq zw zr zt", 56},  // 4 of 10
      {"the the the the zq zw zr zt zy", 57},       // 5 of 9
      {"the the the the the zq zw zr zt zy", 56},   // 5 of 10
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.sentence), c.result) << c.sentence;
}

TEST_F(LookupTest, AReadingWhoseOnlyTranslationIsSwitchedOffIsNotAdmitted) {
  FinePOS_EX off = AddWord(main, "bank", "N", "ginkou");
  AddWord(main, "bank", "VT01", "tsumu");
  auto* learning = main.GetLearningInterface(true);
  ASSERT_NE(learning, nullptr);
  // The weight of -1 switches off the noun's single translation, which leaves the verb as the
  // cell's one reading.
  learning->SetWeight(off, off.GetParaphrases().Current(), -1);
  Scan("bank");
  const ChartCell& cell = context->chartCells->Cell(0, 0);
  // ASSERT stops here if the count is wrong, before entries[0] is read.
  ASSERT_EQ(cell.entryCount, 1);
  EXPECT_EQ(context->chartCells->ChartFinePOS(cell.entries[0]).GetGrammarCode(), lookup_test::Code("VT01"));
}

TEST_F(LookupTest, HeadwordCaseIsMarkedOnTokensAndSingleCells) {
  AddWord(main, "New York", "N");
  Scan("new york is big");
  // The two-token headword marks even the one-token cell of "new". Masking with both flags also
  // proves that the start flag is clear, as the sentence has the word in lower case.
  EXPECT_EQ(context->chartCells->Cell(0, 0).cellFlags & (kCellHeadwordCapital | kCellStartsCapital),
            kCellHeadwordCapital);
  EXPECT_TRUE(context->tokenRecords[1].flags & kTokenHeadwordCapital);
}

}  // namespace
