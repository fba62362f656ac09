// K-best scoring of the chart forest: every node and alternative gets a row of its K best scores
// with choice codes that say how each was reached, and the parse heads' rows are merged into the
// sentence's top list, from which the tree of any of the K best analyses can be built.
#pragma once

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "engine/parser/sentence_context.h"

struct ScoreRow {
  enum : uint16_t { kPending = 0x01, kLeftOut = 0x02 };
  std::vector<float> scores;    // descending, at most K
  std::vector<uint16_t> codes;  // one per score
  uint16_t flags = kPending;
};

class ForestScores {
 public:
  static constexpr int kMaxK = 20;
  static constexpr int kMaxDepth = 400;
  static constexpr int kMaxContributors = 2047;

  // K is clamped to 1..20.
  ForestScores(const SentenceContext& context, int k);
  // Scores every node and alternative below the parse heads and fills the top list.
  void ScoreParseGraph();
  int K() const { return k_; }
  const ScoreRow& TopList() const { return top_; }
  const ScoreRow& Row(int32_t serial) const { return rows_[static_cast<size_t>(serial)]; }
  // The K best sums of two rows with codes left position | right position << 8.
  static ScoreRow CrossMergeRows(const ScoreRow& left, const ScoreRow& right, int k);
  // After ScoreParseGraph: rescores the nodes that hold tokens `first`..`last` so that the top
  // list holds the K best readings that take the best analysis of everything around the
  // stretch and differ inside it only. False, with the top list empty, when no reading has a
  // node over exactly the stretch.
  bool PinExtent(uint16_t first, uint16_t last);

 private:
  ScoreRow& RowOf(int32_t serial);
  void ScoreAlternative(const ChartAlternative& alternative);
  // Merges the rows of the alternatives (or heads) into `into`, marking rows left out.
  template <class Items, class RowOfItem>
  void MergeRows(const Items& items, RowOfItem rowOf, ScoreRow& into);
  void Walk(ChartNode* head);
  using Beside = std::tuple<const ChartNode*, uint16_t, uint16_t>;
  struct PinnedStretch {
    uint16_t first, last;
    // The analyses allowed beside the stretch, each with the span of the part it joins; null:
    // any.
    const std::set<Beside>* beside;
  };
  void PinNode(ChartNode* node, const PinnedStretch& stretch, std::vector<bool>& pinned, int depth);
  void PinHeads(const PinnedStretch& stretch);
  ScoreRow PinnedAlternative(const ChartAlternative& alternative, uint16_t first, uint16_t last);

  const SentenceContext& context_;
  int k_;
  std::vector<ScoreRow> rows_;
  ScoreRow top_;
};
