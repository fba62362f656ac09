// Marks the clauses of a long sentence as islands for the chart parse. Brackets, quotes and
// dashes are paired and the inside of each pair is marked; then the sentence is cut recursively
// where one of a fixed list of token patterns recognises a clause boundary (a colon, a comma
// before a conjunction or a subject pronoun, a numbered list item …), and the clauses between the
// cuts are marked. Only the chart cells' segment bit changes; sentences under 60 records are left
// alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/parser/sentence_context.h"

// One row of the split pattern list: a main row is followed by its exception rows, which reject
// it when they match before or after it.
struct SplitPattern {
  enum : uint16_t { kMain = 0, kBefore = 2, kAfter = 4 };
  std::string text;
  uint16_t flags = kMain;
  int16_t resultOffset = 0;
  // Main rows: how many pattern tokens form the connector; the clause after the cut starts
  // this many tokens after the match.
  int16_t splitOffset = 0;
  std::vector<std::string> tokens;
};

// The split pattern list in its fixed order, tokenized once for the whole process.
const std::vector<SplitPattern>& RegisterTokenClassPatterns();

class ClauseSplitter {
 public:
  static constexpr uint16_t kMinimumRecords = 60;

  explicit ClauseSplitter(SentenceContext& context) : context_(context) {}
  ClauseSplitter(const ClauseSplitter&) = delete;
  ClauseSplitter& operator=(const ClauseSplitter&) = delete;

  void Run();

 private:
  const std::string& TextAt(int position) const;
  void FindBracketSegments(int from, int to);
  bool RangeAvoidsSegments(int x, bool xMayTouch, int y, bool yMayTouch) const;
  void SplitRange(int start, int end, int first, int last, bool skipFirst);
  // The cut position and the start of the next clause, or {-1, -1}.
  std::pair<int, int> FindSplit(int start, int end, int first, int last, bool skipFirst) const;
  const SplitPattern* MatchPatternsAt(int h) const;
  bool MatchTokens(const SplitPattern& row, int at) const;
  void MarkSegmentCell(int first, int last);

  SentenceContext& context_;
  // Bracket segments in the order they close: first position and one past the last.
  std::vector<std::pair<int16_t, int16_t>> segments_;
  int16_t lastClauseStart_ = -1;
  int16_t lastClauseEnd_ = -1;
};
