// K-best scoring of the chart forest.
#include "engine/parser/forest_scores.h"

#include <algorithm>

#include "engine/parser/hit_limit_exception.h"

namespace {

// The place after every kept score greater than or equal to `score`.
size_t PlaceOf(const std::vector<float>& scores, double score) {
  return static_cast<size_t>(std::find_if(scores.begin(), scores.end(), [score](float s) { return s < score; }) -
                             scores.begin());
}

void InsertAt(ScoreRow& row, size_t place, float score, uint16_t code, int k) {
  row.scores.insert(row.scores.begin() + static_cast<std::ptrdiff_t>(place), score);
  row.codes.insert(row.codes.begin() + static_cast<std::ptrdiff_t>(place), code);
  if (row.scores.size() > static_cast<size_t>(k)) {
    row.scores.pop_back();
    row.codes.pop_back();
  }
}

}  // namespace

ForestScores::ForestScores(const SentenceContext& context, int k) : context_(context), k_(std::clamp(k, 1, kMaxK)) {}

ScoreRow& ForestScores::RowOf(int32_t serial) {
  if (static_cast<size_t>(serial) >= rows_.size()) rows_.resize(static_cast<size_t>(serial) + 1);
  return rows_[static_cast<size_t>(serial)];
}

ScoreRow ForestScores::CrossMergeRows(const ScoreRow& left, const ScoreRow& right, int k) {
  ScoreRow out;
  out.flags = 0;
  size_t bound = right.scores.size();
  for (size_t i = 0; i < left.scores.size(); ++i) {
    for (size_t j = 0; j < bound; ++j) {
      double sum = static_cast<double>(left.scores[i]) + right.scores[j];
      size_t place = PlaceOf(out.scores, sum);
      if (place >= static_cast<size_t>(k)) {
        bound = j;
        break;
      }
      InsertAt(out, place, static_cast<float>(sum), static_cast<uint16_t>(i | j << 8), k);
    }
  }
  return out;
}

void ForestScores::ScoreAlternative(const ChartAlternative& alternative) {
  ScoreRow row;
  if (!alternative.left) {
    row.scores = {alternative.score};
    row.codes = {0};
  } else if (!alternative.right) {
    row = RowOf(alternative.left->serial);
    row.codes.clear();
    for (size_t i = 0; i < row.scores.size(); ++i) {
      row.scores[i] += alternative.score;
      row.codes.push_back(static_cast<uint16_t>(i));
    }
  } else {
    row = CrossMergeRows(RowOf(alternative.left->serial), RowOf(alternative.right->serial), k_);
    for (float& score : row.scores) score += alternative.score;
  }
  row.flags = 0;
  RowOf(alternative.serial) = row;
}

template <class Items, class RowOfItem>
void ForestScores::MergeRows(const Items& items, RowOfItem rowOf, ScoreRow& into) {
  into.scores.clear();
  into.codes.clear();
  int contributors = 0;
  for (const auto& item : items) {
    ScoreRow& row = rowOf(item);
    bool inserted = false;
    for (size_t position = 0; position < row.scores.size(); ++position) {
      size_t place = PlaceOf(into.scores, row.scores[position]);
      if (place >= static_cast<size_t>(k_)) continue;
      InsertAt(into, place, row.scores[position], static_cast<uint16_t>(contributors << 5 | position), k_);
      inserted = true;
    }
    if (inserted) {
      if (++contributors > kMaxContributors) throw HitLimitException("too many alternatives in one list");
      row.flags &= static_cast<uint16_t>(~ScoreRow::kLeftOut);
    } else {
      row.flags |= ScoreRow::kLeftOut;
    }
  }
  into.flags = 0;
}

// Post-order over the forest below one head, each node once, without recursion.
void ForestScores::Walk(ChartNode* head) {
  struct Frame {
    ChartNode* node;
    size_t alternative;
    int child;
  };
  if (RowOf(head->serial).flags == 0) return;
  std::vector<Frame> stack{{head, 0, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    ChartNode* node = frame.node;
    if (frame.alternative == node->alternatives.size()) {
      MergeRows(
          node->alternatives, [this](const ChartAlternative* a) -> ScoreRow& { return RowOf(a->serial); },
          RowOf(node->serial));
      stack.pop_back();
      continue;
    }
    const ChartAlternative& alternative = *node->alternatives[frame.alternative];
    ChartNode* child = frame.child == 0 ? alternative.left : frame.child == 1 ? alternative.right : nullptr;
    if (frame.child < 2) {
      ++frame.child;
      if (child && RowOf(child->serial).flags & ScoreRow::kPending) {
        if (stack.size() >= static_cast<size_t>(kMaxDepth)) throw HitLimitException("the forest nests too deeply");
        stack.push_back({child, 0, 0});
      }
      continue;
    }
    ScoreAlternative(alternative);
    ++frame.alternative;
    frame.child = 0;
  }
}

void ForestScores::ScoreParseGraph() {
  rows_.assign(static_cast<size_t>(std::max(context_.nodeCount, 0)), ScoreRow());
  for (ChartNode* head : context_.forest.parseHeads) Walk(head);
  MergeRows(
      context_.forest.parseHeads, [this](const ChartNode* n) -> ScoreRow& { return RowOf(n->serial); }, top_);
}
