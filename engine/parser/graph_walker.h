// Depth-first walks of a sentence's packed forest with a visitor: every node once, below every
// parse head, each told how its source range stands to a target range and at which phase of its
// visit the walk is.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/parser/chart_node.h"
#include "engine/parser/sentence_context.h"

class ForestScores;

// Source offsets [start, end] of a stretch of the sentence, as its token records give them.
struct SourceRange {
  uint16_t start = 0;
  uint16_t end = 0;
  bool operator==(const SourceRange&) const = default;
};

// The source start of the node's first token and the source end of its last.
SourceRange GetNodeSourceRange(const ChartNode& node, const SentenceContext& context);

// How a node's source range stands to the target range.
enum class NodeRelation : uint8_t {
  kDisjoint = 1,
  kPartialOverlap = 2,
  kCoveringWithScore = 3,  // holds the target and more, and has a score
  kCoveringWithoutScore = 4,
  kEqual = 5,   // exactly the target
  kInside = 6,  // inside the target
};

// The phases of a node's visit.
enum class VisitPhase : uint8_t {
  kEnterNode = 1,
  kEnterAlternative = 2,
  kLeaveAlternative = 3,
  kLeaveNode = 4,
};

// Visits every node below the heads once (the node's mark word, bit 0, says it was visited), its
// alternatives in order and their daughters, calling OnVisit: entering the node (a true answer
// passes over its alternatives), entering each alternative (true passes over it), leaving each
// alternative it entered, and leaving the node (always). Nesting deeper than kMaxDepth throws
// HitLimitException.
class GraphWalker {
 public:
  static constexpr int kMaxDepth = 400;

  // `scores`: the score rows that tell whether a covering node has a score (may be null: none
  // has).
  GraphWalker(const SentenceContext& context, const ForestScores* scores) : context_(context), scores_(scores) {}
  virtual ~GraphWalker() = default;

  // Walks below every head, in order, with this target and this K (how many scores of a row
  // still being computed count).
  void Walk(const std::vector<ChartNode*>& heads, SourceRange target, int k);
  NodeRelation Relation(SourceRange range, const ChartNode* node, SourceRange target) const;

 protected:
  virtual bool OnVisit(NodeRelation relation, ChartNode& node, const ChartAlternative* alternative,
                       VisitPhase phase) = 0;
  const SentenceContext& Context() const { return context_; }

 private:
  void Visit(ChartNode& node);
  static void ClearVisited(ChartNode& node);
  bool HasValidScore(const ChartNode& node) const;

  const SentenceContext& context_;
  const ForestScores* scores_;
  SourceRange target_;
  int k_ = 0;
  int depth_ = -1;  // of the node being visited; -1 outside a walk
};
