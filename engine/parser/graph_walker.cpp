// Depth-first walks of the packed forest.
#include "engine/parser/graph_walker.h"

#include "engine/parser/forest_scores.h"
#include "engine/parser/hit_limit_exception.h"

namespace {
constexpr uint16_t kVisited = 0x01;
}  // namespace

SourceRange GetNodeSourceRange(const ChartNode& node, const SentenceContext& context) {
  const std::vector<TokenRecord>& tokens = context.tokenRecords;
  // spanEnd is the index of the last token itself, not one past it. A span that falls outside the
  // records gives {0, 0}.
  if (node.spanEnd >= tokens.size() || node.spanStart > node.spanEnd) return {};
  return {tokens[node.spanStart].start, tokens[node.spanEnd].end};
}

void GraphWalker::Walk(const std::vector<ChartNode*>& heads, SourceRange target, int k) {
  target_ = target;
  // A HitLimitException thrown by Visit skips the decrements on its way out, so the depth is set
  // afresh for each walk.
  depth_ = -1;
  k_ = k;
  // Marks are cleared below every head before the first visit. Heads can share nodes, and clearing
  // one head after visiting another would wipe shared marks and visit those nodes twice.
  for (ChartNode* head : heads) ClearVisited(*head);
  for (ChartNode* head : heads) Visit(*head);
}

void GraphWalker::ClearVisited(ChartNode& node) {
  if (!(node.mark & kVisited)) return;
  // Clears the whole mark word, not just bit 0, and does so before descending, so a node reached
  // again through another parent ends the recursion at once.
  node.mark = 0;
  for (const ChartAlternative* alternative : node.alternatives) {
    for (ChartNode* child : {alternative->left, alternative->right})
      if (child) ClearVisited(*child);
  }
}

void GraphWalker::Visit(ChartNode& node) {
  if (node.mark & kVisited) return;
  node.mark |= kVisited;
  // A head is at depth 0, so 400 nested levels (0 to 399) pass and the next one throws.
  if (++depth_ >= kMaxDepth) throw HitLimitException("the forest nests too deeply");
  const NodeRelation relation = Relation(GetNodeSourceRange(node, context_), &node, target_);
  if (!OnVisit(relation, node, nullptr, VisitPhase::kEnterNode)) {
    for (const ChartAlternative* alternative : node.alternatives) {
      if (OnVisit(relation, node, alternative, VisitPhase::kEnterAlternative)) continue;
      for (ChartNode* child : {alternative->left, alternative->right})
        if (child) Visit(*child);
      OnVisit(relation, node, alternative, VisitPhase::kLeaveAlternative);
    }
  }
  OnVisit(relation, node, nullptr, VisitPhase::kLeaveNode);
  --depth_;
}

bool GraphWalker::HasValidScore(const ChartNode& node) const {
  if (!scores_ || static_cast<size_t>(node.serial) >= scores_->RowCount()) return false;
  const ScoreRow& row = scores_->Row(node.serial);
  // A row still being computed counts its first K places.
  if (row.flags & ScoreRow::kPending) return k_ > 0 && !row.scores.empty();
  return !row.scores.empty();
}

NodeRelation GraphWalker::Relation(SourceRange range, const ChartNode* node, SourceRange target) const {
  // Scores are looked up only when the range covers the target; a null node counts as having one.
  const auto covering = [&] {
    return !node || HasValidScore(*node) ? NodeRelation::kCoveringWithScore : NodeRelation::kCoveringWithoutScore;
  };
  // With target [10, 20], [12, 18] is inside, [15, 25] overlaps and [20, 25] is disjoint, since
  // touching at 20 shares nothing.
  if (range.start > target.start) {
    if (range.end <= target.end) return NodeRelation::kInside;
    return range.start < target.end ? NodeRelation::kPartialOverlap : NodeRelation::kDisjoint;
  }
  if (range.start < target.start) {
    if (range.end >= target.end) return covering();
    return target.start < range.end ? NodeRelation::kPartialOverlap : NodeRelation::kDisjoint;
  }
  // The starts are equal here, so the ends decide: for target [10, 20], [10, 25] covers it and
  // [10, 15] is inside.
  if (range.end > target.end) return covering();
  return range.end == target.end ? NodeRelation::kEqual : NodeRelation::kInside;
}
