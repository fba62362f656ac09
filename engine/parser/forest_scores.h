// K-best scoring of the chart forest: every node and alternative gets a row of its K best scores
// with choice codes that say how each was reached, and the parse heads' rows are merged into the
// sentence's top list, from which the tree of any of the K best analyses can be built.
#pragma once

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "engine/parser/graph_walker.h"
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
  static constexpr int kMaxDepth = GraphWalker::kMaxDepth;
  static constexpr int kMaxContributors = 2047;

  // K is clamped to 1..20.
  ForestScores(const SentenceContext& context, int k);
  // Scores every node and alternative below the parse heads (a BaseScoreGraphWalker) and fills
  // the top list.
  void ScoreParseGraph();
  int K() const { return k_; }
  const ScoreRow& TopList() const { return top_; }
  const ScoreRow& Row(int32_t serial) const { return rows_[static_cast<size_t>(serial)]; }
  size_t RowCount() const { return rows_.size(); }
  // The K best sums of two rows with codes left position | right position << 8.
  static ScoreRow CrossMergeRows(const ScoreRow& left, const ScoreRow& right, int k);
  // After ScoreParseGraph: rescores the nodes that hold tokens `first`..`last` (a
  // PinnableScoreGraphWalker) so that the top list holds the K best readings that take the best
  // analysis of everything around the stretch and differ inside it only; `count` gets how many
  // there are. False, with the top list empty, when no reading has a node over exactly the
  // stretch.
  bool ComputeTopScores(uint16_t first, uint16_t last, int& count);

 private:
  friend class BaseScoreGraphWalker;
  friend class PinnableScoreGraphWalker;
  using Beside = std::tuple<const ChartNode*, uint16_t, uint16_t>;

  ScoreRow& RowOf(int32_t serial);
  // The row of an alternative from its daughters' rows and its own score.
  void ScoreAlternative(const ChartAlternative& alternative);
  // Merges the rows of the node's alternatives into the node's row.
  void MergeAlternativeRows(const ChartNode& node);
  // Merges the rows of the alternatives (or heads) into `into`, marking rows left out.
  template <class Items, class RowOfItem>
  void MergeRows(const Items& items, RowOfItem rowOf, ScoreRow& into);
  // Pins the stretch below every head that holds it; `beside` (null: any) names the analyses
  // allowed beside the stretch, each with the span of the part it joins.
  void PinHeads(uint16_t first, uint16_t last, const std::set<Beside>* beside);
  ScoreRow PinnedAlternative(const ChartAlternative& alternative, uint16_t first, uint16_t last);

  const SentenceContext& context_;
  int k_;
  std::vector<ScoreRow> rows_;
  ScoreRow top_;
};

// Scores the forest bottom-up: each alternative when it is left, each node's row when it is left
// (merging its alternatives' rows). The relation to the target plays no part.
class BaseScoreGraphWalker : public GraphWalker {
 public:
  explicit BaseScoreGraphWalker(ForestScores& scores) : GraphWalker(scores.context_, &scores), scores_(scores) {}

 protected:
  bool OnVisit(NodeRelation relation, ChartNode& node, const ChartAlternative* alternative, VisitPhase phase) override;
  ForestScores& Scores() { return scores_; }

 private:
  ForestScores& scores_;
};

// Rescores the nodes that cover a stretch of tokens, children first, so that every reading they
// hold takes one of the K best analyses of the stretch: a node over exactly the stretch keeps its
// rows, the nodes beside or inside it are passed over, and in a covering node each alternative
// takes the rows of its part that holds the stretch with the best analysis of its other part
// (none when the stretch straddles its parts, or, with `beside`, when that other analysis is not
// one of those allowed).
class PinnableScoreGraphWalker : public BaseScoreGraphWalker {
 public:
  PinnableScoreGraphWalker(ForestScores& scores, uint16_t first, uint16_t last,
                           const std::set<ForestScores::Beside>* beside)
      : BaseScoreGraphWalker(scores), first_(first), last_(last), beside_(beside) {}

 protected:
  bool OnVisit(NodeRelation relation, ChartNode& node, const ChartAlternative* alternative, VisitPhase phase) override;

 private:
  uint16_t first_, last_;
  const std::set<ForestScores::Beside>* beside_;
};
