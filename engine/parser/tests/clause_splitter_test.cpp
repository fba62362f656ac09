// The clause splitter over token texts: which spans of a long sentence become parse islands.
#include "engine/parser/clause_splitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "engine/parser/chart.h"
#include "engine/parser/translator_settings.h"

namespace {

using Spans = std::set<std::pair<int, int>>;

// A sentence of the given texts (blank-separated), padded with filler words to `length` records
// before its last record, which is "." unless `final` says otherwise.
class SplitFixture {
 public:
  explicit SplitFixture(const std::string& words, int length = 60, const std::string& final = ".") {
    std::istringstream in(words);
    std::vector<TokenRecord> records;
    for (std::string text; in >> text;) records.emplace_back().text = text;
    while (static_cast<int>(records.size()) < length - 1) records.emplace_back().text = "w";
    records.emplace_back().text = final;
    context_.SetUp(std::move(records), {}, {});
    context_.chartCells = std::make_unique<Chart>(context_.tokenCount);
  }

  Chart& TheChart() { return *context_.chartCells; }

  Spans Run() {
    ClauseSplitter(context_).Run();
    Spans marked;
    Chart& chart = TheChart();
    for (int last = 0; last < context_.tokenCount; ++last) {
      for (int extent = 0; extent <= last; ++extent) {
        if (chart.Cell(last, extent).cellFlags & kCellSegment) marked.insert({last - extent, last});
      }
    }
    return marked;
  }

 private:
  TranslatorSettings settings_;
  SentenceContext context_{settings_};
};

// n filler words then the text.
std::string At(int n, const std::string& text) {
  std::string words;
  for (int i = 0; i < n; ++i) words += "w ";
  return words + text;
}

TEST(ClauseSplitPatternsTest, TheListHasItsRowsInOrder) {
  const std::vector<SplitPattern>& rows = RegisterTokenClassPatterns();
  ASSERT_EQ(rows.size(), 639u);
  struct Row {
    size_t number;
    const char* text;
    uint16_t flags;
    int16_t splitOffset;
  };
  const Row expected[] = {
      {0, ":", SplitPattern::kMain, 1},
      {12, "12", SplitPattern::kBefore, 0},
      {13, "; and", SplitPattern::kMain, 2},
      {17, "zxjDASH", SplitPattern::kMain, 1},
      {18, ", and , ( 2 )", SplitPattern::kMain, 3},
      {26, ", and , ( 10 )", SplitPattern::kMain, 3},
      {34, ", and ( 2 )", SplitPattern::kMain, 5},
      {96, ", and ( n )", SplitPattern::kMain, 5},
      {125, ", and n )", SplitPattern::kMain, 4},
      {126, ", I", SplitPattern::kMain, 1},
      {130, ")", SplitPattern::kAfter, 0},
      {131, "* ,", SplitPattern::kAfter, 0},
      {161, ", there", SplitPattern::kMain, 1},
      {177, ", and he", SplitPattern::kMain, 2},
      {204, ", but you", SplitPattern::kMain, 2},
      {210, ", why are", SplitPattern::kMain, 1},
      {234, ", why can", SplitPattern::kMain, 1},
      {259, "and so I", SplitPattern::kMain, 1},
      {291, "and so you", SplitPattern::kMain, 1},
      {293, "to", SplitPattern::kAfter, 0},
      {321, ", but if", SplitPattern::kMain, 2},
      {366, ", let 's", SplitPattern::kMain, 1},
      {375, ", the * said", SplitPattern::kMain, 1},
      {387, ", Mr. * has", SplitPattern::kMain, 1},
      {401, ", Mrs. * is", SplitPattern::kMain, 1},
      {402, ", the * is", SplitPattern::kMain, 1},
      {431, ", the * won 't", SplitPattern::kMain, 1},
      {457, ", this * is", SplitPattern::kMain, 1},
      {471, ", this * can 't", SplitPattern::kMain, 1},
      {571, ", those * aren 't", SplitPattern::kMain, 1},
      {585, "week ,", SplitPattern::kAfter, 0},
      {603, ", and those will", SplitPattern::kMain, 1},
      {609, ", and those haven '", SplitPattern::kMain, 2},
      {613, ", and those shouldn '", SplitPattern::kMain, 2},
      {616, ", and the * does", SplitPattern::kMain, 2},
      {638, "and we", SplitPattern::kMain, 1},
  };
  for (const Row& row : expected) {
    SCOPED_TRACE(row.number);
    EXPECT_EQ(rows[row.number].text, row.text);
    EXPECT_EQ(rows[row.number].flags, row.flags);
    EXPECT_EQ(rows[row.number].splitOffset, row.splitOffset);
  }
  EXPECT_EQ(rows[609].tokens, (std::vector<std::string>{",", "and", "those", "haven", "'"}));
  for (const SplitPattern& row : rows) {
    EXPECT_LE(row.text.size(), 21u) << row.text;
    EXPECT_LE(row.tokens.size(), 6u) << row.text;
  }
}

TEST(ClauseSplitterTest, CutsAtClauseBoundariesAndMarksTheClauses) {
  struct Case {
    const char* name;
    std::string words;
    Spans marks;
  };
  const Case cases[] = {
      // The comma is cut off; the next clause begins at the pronoun.
      {"comma before a pronoun", At(20, ", he"), {{0, 19}, {21, 58}}},
      {"after a relative pronoun", At(19, "who , he"), {}},
      {"pronoun then a comma", At(20, ", he w ,"), {}},
      // ", and she": two connector tokens, the clause begins at "she".
      {"comma and a pronoun", At(20, ", and she"), {{0, 19}, {22, 58}}},
      {"colon after a time of day", At(20, "7 : 30"), {}},
      {"colon after a larger number", At(20, "13 : 30"), {{0, 20}, {22, 58}}},
      {"case is ignored", At(20, "; AND"), {{0, 19}, {22, 58}}},
      // No cut inside a bracket segment; the segment's inside is marked.
      {"semicolon in brackets", At(20, "( w ; w w )"), {{21, 24}}},
      // The inner range after the first cut starts at 31: no cut at 32, one at 33.
      {"near an inner range's start", At(30, "; w ;"), {{0, 29}, {31, 58}}},
      {"past an inner range's start", At(30, "; w w ;"), {{0, 29}, {31, 32}, {34, 58}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitFixture(c.words).Run(), c.marks);
  }
}

TEST(ClauseSplitterTest, ShortSentencesAreLeftAlone) {
  EXPECT_EQ(SplitFixture(At(20, ", he"), 59).Run(), Spans{});
  EXPECT_EQ(SplitFixture(At(20, ", he"), 60).Run(), (Spans{{0, 19}, {21, 58}}));
}

TEST(ClauseSplitterTest, APunctuationMarkBeforeTheLastRecordIsLeftOut) {
  // The analysed range ends before the ";" at 58, so the last clause ends at 57.
  SplitFixture sentence(At(20, ", he") + " " + At(36, ";"), 60);
  EXPECT_EQ(sentence.Run(), (Spans{{0, 19}, {21, 57}}));
  // A closing bracket there counts as a word.
  SplitFixture bracketed(At(20, ", he") + " " + At(36, ")"), 60);
  EXPECT_EQ(bracketed.Run(), (Spans{{0, 19}, {21, 58}}));
}

TEST(ClauseSplitterTest, PairsBracketsQuotesAndDashes) {
  struct Case {
    const char* name;
    std::string words;
    Spans marks;
  };
  const Case cases[] = {
      {"two records inside", At(10, "( a b )"), {{11, 12}}},
      {"one record inside", At(10, "( a )"), {}},
      {"an unmatched closer", At(10, ") a b )"), {}},
      // "]" does not close "(", which stays open for the ")".
      {"a mismatched closer", At(10, "( a ] b )"), {{11, 13}}},
      {"dashes pair", At(10, "zxjDASH a b zxjDASH"), {{11, 12}}},
      // The quoted segment ends before the period pseudo-word.
      {"period inside quotes", At(10, "zxjOPENQ a b zxjPRDor0 zxjCLOSEQ"), {{11, 12}}},
      {"nested pairs", At(10, "[ a ( b c ) d ]"), {{13, 14}, {11, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitFixture(c.words).Run(), c.marks);
  }
}

TEST(ClauseSplitterTest, MarksRespectBlockedAndCrossingCells) {
  SplitFixture blocked(At(10, "( a b )"));
  blocked.TheChart().Cell(12, 1).cellFlags |= kCellNoFixedUnits;
  EXPECT_EQ(blocked.Run(), Spans{});
  // An island from 9 to 11 crosses the span 11..12.
  SplitFixture crossed(At(10, "( a b )"));
  crossed.TheChart().Cell(11, 2).cellFlags |= kCellSegment;
  EXPECT_EQ(crossed.Run(), (Spans{{9, 11}}));
}

TEST(ClauseSplitterTest, ALongSentenceIsCutIntoItsClauses) {
  const std::string sentence =
      "The committee met on Monday morning in the small room behind the library , and they discussed the "
      "budget for the next year at great length ; the chairman , who had prepared a long report , said that "
      "the figures were worse than expected , but nobody wanted to cut the money for the school and the "
      "new road , so they voted to wait until the spring";
  SplitFixture fixture(sentence, 70);
  // Cut before ", and they" (13), at ";" (26) and before ", but nobody" (45); the relative
  // clause and the last comma are no boundaries.
  EXPECT_EQ(fixture.Run(), (Spans{{0, 12}, {15, 25}, {27, 44}, {47, 68}}));
}

}  // namespace
