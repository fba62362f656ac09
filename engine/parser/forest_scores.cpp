// K-best scoring of the chart forest.
#include "engine/parser/forest_scores.h"

#include <algorithm>
#include <type_traits>

#include "engine/parser/hit_limit_exception.h"

namespace {

// The place after every kept score greater than or equal to `score`.
size_t PlaceOf(const std::vector<float>& scores, double score) {
  // Rows run from high to low. An equal score goes after those already there, so the earlier one
  // wins a tie: 3 goes to place 3 in {5, 3, 3}.
  return static_cast<size_t>(std::find_if(scores.begin(), scores.end(), [score](float s) { return s < score; }) -
                             scores.begin());
}

// Scores and codes are parallel and must change together. Callers turn away places of k or more
// first, since such an entry would be dropped again at once.
void InsertAt(ScoreRow& row, size_t place, float score, uint16_t code, int k) {
  row.scores.insert(row.scores.begin() + static_cast<std::ptrdiff_t>(place), score);
  row.codes.insert(row.codes.begin() + static_cast<std::ptrdiff_t>(place), code);
  if (row.scores.size() > static_cast<size_t>(k)) {
    row.scores.pop_back();
    row.codes.pop_back();
  }
}

// Both ends of a span are inclusive, and a missing part contains nothing.
bool Contains(const ChartNode* node, uint16_t first, uint16_t last) {
  return node && node->spanStart <= first && last <= node->spanEnd;
}

}  // namespace

ForestScores::ForestScores(const SentenceContext& context, int k) : context_(context), k_(std::clamp(k, 1, kMaxK)) {}

// Growing the table moves the rows and breaks references to them. `ScoreParseGraph` sizes it from
// the node count beforehand, so that references held across calls stay valid for serials below
// that count.
ScoreRow& ForestScores::RowOf(int32_t serial) {
  if (static_cast<size_t>(serial) >= rows_.size()) rows_.resize(static_cast<size_t>(serial) + 1);
  return rows_[static_cast<size_t>(serial)];
}

// Finds the k best sums of two sorted rows without trying all pairs. With k = 2, {5, 4} and {3,
// 1}: 8 and 6 are kept, 7 then pushes out 6, and 5 finds no place.
ScoreRow ForestScores::CrossMergeRows(const ScoreRow& left, const ScoreRow& right, int k) {
  ScoreRow out;
  out.flags = 0;
  size_t bound = right.scores.size();
  for (size_t i = 0; i < left.scores.size(); ++i) {
    for (size_t j = 0; j < bound; ++j) {
      double sum = static_cast<double>(left.scores[i]) + right.scores[j];
      size_t place = PlaceOf(out.scores, sum);
      if (place >= static_cast<size_t>(k)) {
        // Later left scores are no higher, so from this right place on they cannot enter either;
        // the bound shrinks for the rest of the merge.
        bound = j;
        break;
      }
      // The code remembers the pair, the left place in the low byte and the right place in the
      // high one: places 1 and 2 give 513.
      InsertAt(out, place, static_cast<float>(sum), static_cast<uint16_t>(i | j << 8), k);
    }
  }
  return out;
}

// The rows of both parts must be finished, which is why the walker calls this on leaving the
// alternative. Adding the alternative's own score to each entry keeps the order, so no new sort is
// needed.
void ForestScores::ScoreAlternative(const ChartAlternative& alternative) {
  ScoreRow row;
  if (!alternative.left) {
    row.scores = {alternative.score};
    row.codes = {0};
  } else if (!alternative.right) {
    // A copy, so the part's own row stays as it is for other alternatives that share it.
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

// Merges the items' rows into the k best. A code holds the contributor's number above the low five
// bits and the place in its row within them: place 1 of the third contributor gives 2 << 5 | 1 =
// 65. Items that inserted nothing get no number and are marked `kLeftOut`, so decoding a code
// means skipping them when counting. An item whose entries are pushed out later keeps its number,
// as codes already written depend on it.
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

void ForestScores::MergeAlternativeRows(const ChartNode& node) {
  MergeRows(
      node.alternatives, [this](const ChartAlternative* a) -> ScoreRow& { return RowOf(a->serial); },
      RowOf(node.serial));
}

bool BaseScoreGraphWalker::OnVisit(NodeRelation, ChartNode& node, const ChartAlternative* alternative,
                                   VisitPhase phase) {
  // An alternative needs its parts' rows and a node needs its alternatives' rows, so both are
  // computed on leaving.
  if (phase == VisitPhase::kLeaveAlternative) scores_.ScoreAlternative(*alternative);
  if (phase == VisitPhase::kLeaveNode) scores_.MergeAlternativeRows(node);
  return false;
}

void ForestScores::ScoreParseGraph() {
  // Starts from fresh rows, which also wipes the pinned rows and flags of an earlier `PinHeads`.
  rows_.assign(static_cast<size_t>(std::max(context_.nodeCount, 0)), ScoreRow());
  BaseScoreGraphWalker(*this).Walk(context_.forest.parseHeads, {0, 0}, 0);
  MergeRows(
      context_.forest.parseHeads, [this](const ChartNode* n) -> ScoreRow& { return RowOf(n->serial); }, top_);
}

// Builds the alternative's row so that its entries differ only within the stretch. The varying row
// is already sorted and gets a constant added, so the result is sorted too.
ScoreRow ForestScores::PinnedAlternative(const ChartAlternative& alternative, uint16_t first, uint16_t last) {
  ScoreRow row;
  row.flags = 0;
  const bool leftHolds = Contains(alternative.left, first, last);
  const bool rightHolds = Contains(alternative.right, first, last);
  if (!alternative.left) {
    row = RowOf(alternative.serial);  // a single reading over the stretch has nothing to vary
    row.flags = 0;
    return row;
  }
  if (!alternative.right || leftHolds != rightHolds) {
    // The part that holds the stretch varies; the other keeps its best analysis.
    const ScoreRow& varying = RowOf((rightHolds ? alternative.right : alternative.left)->serial);
    float rest = 0;
    if (alternative.right) {
      const ScoreRow& other = RowOf((rightHolds ? alternative.left : alternative.right)->serial);
      // Without an analysis of the other part, no whole analysis comes through this alternative.
      if (other.scores.empty()) return row;
      rest = other.scores.front();
    }
    for (size_t i = 0; i < varying.scores.size(); ++i) {
      row.scores.push_back(varying.scores[i] + rest + alternative.score);
      // Same layout as in `CrossMergeRows`; the other part is at its best place, 0, so its byte
      // stays zero. Place 2 of a right part that holds the stretch gives 512.
      row.codes.push_back(static_cast<uint16_t>(alternative.right && rightHolds ? i << 8 : i));
    }
  }
  // Otherwise the stretch straddles the two parts: no analysis of it comes through here.
  return row;
}

namespace {

// The part of an alternative beside the stretch and the part that holds it; both null when the
// stretch straddles the parts.
std::pair<const ChartNode*, const ChartNode*> SplitAt(const ChartAlternative& alternative, uint16_t first,
                                                      uint16_t last) {
  // For an alternative with a single part the first of the pair is null and the second is not,
  // which callers must tell apart from straddling.
  if (Contains(alternative.left, first, last)) return {alternative.right, alternative.left};
  if (Contains(alternative.right, first, last)) return {alternative.left, alternative.right};
  return {nullptr, nullptr};
}

bool Covers(NodeRelation relation) {
  return relation == NodeRelation::kCoveringWithScore || relation == NodeRelation::kCoveringWithoutScore;
}

}  // namespace

bool PinnableScoreGraphWalker::OnVisit(NodeRelation relation, ChartNode& node, const ChartAlternative* alternative,
                                       VisitPhase phase) {
  ForestScores& scores = Scores();
  switch (phase) {
    // A node over exactly the stretch keeps its own K best analyses of it; a node beside or
    // inside it is not on the way to it.
    case VisitPhase::kEnterNode: return !Covers(relation);
    case VisitPhase::kEnterAlternative: return false;
    case VisitPhase::kLeaveAlternative: {
      ScoreRow& row = scores.RowOf(alternative->serial) = scores.PinnedAlternative(*alternative, first_, last_);
      auto [other, held] = SplitAt(*alternative, first_, last_);
      // In the second pass, a part beside the stretch must be one the best reading used, next to a
      // part of the same span. Any other alternative gets an empty row and so adds nothing to its
      // node.
      if (beside_ && other && !beside_->count({other, held->spanStart, held->spanEnd})) row = ScoreRow{{}, {}, 0};
      return false;
    }
    case VisitPhase::kLeaveNode:
      // Nodes that do not cover the stretch keep the rows of `ScoreParseGraph`, from which
      // `PinnedAlternative` takes the best score of the part beside.
      if (Covers(relation)) scores.MergeAlternativeRows(node);
      return false;
  }
  return false;
}

void ForestScores::PinHeads(uint16_t first, uint16_t last, const std::set<Beside>* beside) {
  // The walker takes the stretch in source positions, while `Contains` compares token numbers.
  // Both numbers must be valid here; `ComputeTopScores` checks them first.
  const SourceRange stretch{context_.tokenRecords[first].start, context_.tokenRecords[last].end};
  PinnableScoreGraphWalker(*this, first, last, beside).Walk(context_.forest.parseHeads, stretch, k_);
  std::vector<ChartNode*> heads;
  for (ChartNode* head : context_.forest.parseHeads) {
    if (Contains(head, first, last)) {
      heads.push_back(head);
    } else {
      // A head beside the stretch has no analysis of it to offer.
      RowOf(head->serial).flags |= ScoreRow::kLeftOut;
    }
  }
  // Only the heads that hold the stretch are numbered in the codes of `top_`; the flag set on the
  // others keeps that count in step with the full head list.
  MergeRows(
      heads, [this](const ChartNode* n) -> ScoreRow& { return RowOf(n->serial); }, top_);
}

// Works in two passes: the first finds the best reading through the stretch and what lies beside
// it, the second ranks the readings that share those surroundings. `ScoreParseGraph` must have run
// before, as the first pass reads its rows.
bool ForestScores::ComputeTopScores(uint16_t first, uint16_t last, int& count) {
  count = 0;
  if (last >= context_.tokenRecords.size() || first > last) return false;
  PinHeads(first, last, nullptr);
  if (top_.scores.empty()) return false;
  // The analyses beside the stretch on the way down the best reading, with where they join it:
  // the other readings may join only these, in the same places and each in its best analysis,
  // so they all agree outside the stretch.
  auto best = [this](const auto& items) {
    const std::remove_pointer_t<typename std::decay_t<decltype(items)>::value_type>* found = nullptr;
    for (const auto* item : items) {
      const ScoreRow& row = RowOf(item->serial);
      if (!(row.flags & ScoreRow::kPending) && !row.scores.empty() &&
          (!found || row.scores.front() > RowOf(found->serial).scores.front()))
        found = item;
    }
    return found;
  };
  std::set<Beside> beside;
  std::vector<ChartNode*> holding;
  for (ChartNode* head : context_.forest.parseHeads)
    if (Contains(head, first, last)) holding.push_back(head);
  const ChartNode* node = best(holding);
  // Goes down from the best head until a node spans exactly the stretch, each time into the part
  // that holds it.
  while (node && (node->spanStart != first || node->spanEnd != last)) {
    const ChartAlternative* alternative = best(node->alternatives);
    if (!alternative) break;
    auto [other, held] = SplitAt(*alternative, first, last);
    // The span of the holding part belongs to the key, since the same neighbour could also join a
    // part of another extent.
    if (other) beside.insert({other, held->spanStart, held->spanEnd});
    node = held;
  }
  // The first pass replaced the rows of covering nodes with pinned ones, so everything is scored
  // afresh before pinning again with the restriction.
  ScoreParseGraph();
  PinHeads(first, last, &beside);
  // Can be less than k when the stretch has fewer readings that fit these surroundings.
  count = static_cast<int>(top_.scores.size());
  return count > 0;
}
