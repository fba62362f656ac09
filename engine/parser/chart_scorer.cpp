// Chart scoring, the forest of chart nodes, parse heads and the fragment cover.
#include "engine/parser/chart_scorer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/dictionary/grammar_code_constants.h"
#include "engine/parser/grammar_tables.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/parser/lexical_lookup.h"
#include "engine/parser/reading_fields.h"
#include "engine/parser/selectional_scoring.h"

namespace {

// This modulus settles more than how candidates spread. BuildNodes reads the buckets in ascending
// number, so another value can reorder a finished node list and change which of several
// equal-scoring nodes comes first.
constexpr int kHashBuckets = 4001;
constexpr uint16_t kSentenceTag = 42;
constexpr uint16_t kFragmentTag = 19;
constexpr uint16_t kFragmentTopTag = 20;
constexpr uint16_t kSourceWordsTag = 38;
constexpr uint16_t kFragmentJoinTag = 15000;
// A cover may hold 256 pieces. The size is tested before a start is stored, so the 257th start
// ends the attempt with a HitLimitException.
constexpr int kMaxFragments = 256;

bool IsIntermediate(int tag) { return tag >= zr::kFirstIntermediateTag; }

// Names are compared over their full width, so bytes after the terminating zero count too. Code
// that writes a name has to clear the rest of the field, or equal words would look different.
bool SameRecords(const zr::FeatureRecords& a, const zr::FeatureRecords& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].flags != b[i].flags || std::memcmp(a[i].atoms, b[i].atoms, sizeof a[i].atoms) != 0 ||
        std::memcmp(a[i].names, b[i].names, sizeof a[i].names) != 0)
      return false;
  }
  return true;
}

// The bucket of a candidate. Scores are mostly negative, so the sum is folded into 0..4000; a
// score that is not a finite number ends the sentence's parse.
int NodeHash(const ChartNode& node) {
  if (!std::isfinite(node.score)) throw HitLimitException("a chart score is not a finite number");
  // The clamp keeps the scaled score within what int64_t can hold before the cast, even when
  // multiplying a huge finite score by 5 overflows to infinity.
  int64_t sum = int64_t{node.attributes[1]} * 3 + int64_t{node.flags} * 2 +
                static_cast<int64_t>(std::clamp(node.score * 5.0f, -1.0e9f, 1.0e9f)) + int64_t{node.attributes[0]} * 7;
  // The factor runs 1 to 9 and starts again, which makes position matter: values 3, 5 add 3*1 +
  // 5*2 = 13, while 5, 3 add 5*1 + 3*2 = 11. The casts to unsigned types keep each added value
  // non-negative.
  int factor = 1;
  auto add = [&](int64_t value) {
    sum += value * factor;
    factor = factor % 9 + 1;
  };
  for (const zr::FeatureRecord& record : node.records) {
    for (int16_t atom : record.atoms) add(static_cast<uint16_t>(atom));
    for (const auto& name : record.names) {
      for (int c = 0; c < zr::FeatureRecord::kNameBytes && name[c]; ++c) add(static_cast<unsigned char>(name[c]));
    }
  }
  // The remainder takes the sign of the sum, so it is shifted and reduced once more: a sum of -5
  // gives -5, then 3996.
  return static_cast<int>((sum % kHashBuckets + kHashBuckets) % kHashBuckets);
}

// Decides whether two derivations share one node. Spans need no test, because a set of buckets
// serves one edge and all its candidates cover the same tokens. Scores must be exactly equal, with
// no tolerance.
bool SameNode(const ChartNode& a, const ChartNode& b) {
  bool sameReading =
      a.reading.IsNull() ? b.reading.IsNull() : !b.reading.IsNull() && a.reading.IsSameFinePOS(b.reading);
  bool sameParaphrase = a.paraphrase.IsNull() ? b.paraphrase.IsNull()
                                              : !b.paraphrase.IsNull() && a.paraphrase.IsSameParaphrase(b.paraphrase);
  return sameReading && sameParaphrase && a.tag == b.tag && a.flags == b.flags && a.attributes[0] == b.attributes[0] &&
         a.attributes[1] == b.attributes[1] && a.score == b.score && SameRecords(a.records, b.records);
}

bool ContextSingle(const SentenceContext& context) { return context.flags & kContextSingleTranslation; }

float BalanceWeightOf(const zr::GrammarTables& grammar, uint16_t rule) {
  // The high bit is a mark carried on the rule number, not part of the index. Rule 0 and numbers
  // outside the table get the neutral weight 1.
  rule &= 0x7FFF;
  return rule != 0 && rule < grammar.RuleCount() ? grammar.Rule(rule).balanceWeight : 1.0f;
}

// A daughter's balance value: its width when it is a balance category, else none (-1).
int BalanceValue(const ChartNode& node) { return node.flags & kNodeBalanceTag ? node.width : -1; }

// The rule belongs to the gap after this part. The last part of a row has rule 0, which
// BalanceScore does not read because its loop starts at the part before it.
struct BalancePart {
  int value;
  uint16_t rule;
};

// The daughters of a real mother with intermediate categories replaced by their own daughters
// (first alternative), each with the rule that joined it to what follows.
void FlattenDaughters(const ChartNode* node, uint16_t joinRule, std::vector<BalancePart>& parts) {
  // Chains of intermediates are as long as a rule's daughters, so the walk is shallow.
  if (IsIntermediate(node->tag) && !node->alternatives.empty() && node->alternatives[0]->left) {
    // If an intermediate built from A and B by rule r is itself joined to its right by rule q, A
    // is listed with r and B with q. With a single daughter there is no inner gap, so that
    // daughter takes q.
    const ChartAlternative* alternative = node->alternatives[0];
    FlattenDaughters(alternative->left, alternative->right ? alternative->rule : joinRule, parts);
    if (alternative->right) FlattenDaughters(alternative->right, joinRule, parts);
    return;
  }
  parts.push_back({BalanceValue(*node), joinRule});
}

// The records of a reading's candidate: its translation's semantic records; a record that names the
// word itself takes the last word of the base reading's headword as its first name.
void SetReadingRecords(ChartNode& node) {
  if (node.paraphrase.IsNull()) return;
  node.records = node.paraphrase.GetFeatures();
  zr::FeatureRecord& first = node.records[0];
  // Records without this bit keep the names that came with the translation.
  if (!(first.flags & 0x02)) return;
  FinePOS_EX base = node.reading.GetBaseFinePOS();
  std::string headword = (base.IsNull() ? node.reading : base).GetEntry().GetHeadword();
  // The last word is what follows the final space, so "take off" gives "off"; a headword without a
  // space is used whole. The word is then cut to 10 bytes, or 11 when it starts with '!'.
  std::string word = headword.substr(headword.rfind(' ') == std::string::npos ? 0 : headword.rfind(' ') + 1);
  word.resize(std::min<size_t>(word.size(), word.rfind('!', 0) == 0 ? 11 : 10));
  // This must be read before the first name is overwritten, since it decides whether the second
  // name is cleared as well.
  bool wasEmpty = first.names[0][0] == '\0';
  std::memset(first.names[0], 0, sizeof first.names[0]);
  std::memcpy(first.names[0], word.data(), word.size());
  if (wasEmpty) std::memset(first.names[1], 0, sizeof first.names[1]);
}

}  // namespace

const std::vector<ChartNode*> ChartScorer::kNoNodes;

float ChartNode::BestScore() const {
  // A node without alternatives yields minus infinity and so loses to a node with a finite score.
  float best = -std::numeric_limits<float>::infinity();
  for (const ChartAlternative* alternative : alternatives) best = std::max(best, alternative->score);
  return best;
}

float RuleScore(const SentenceContext& context, uint16_t tag, uint16_t rule) {
  // Tag 0 and tags above 14999 are scored as intermediate categories. The mark bit is stripped
  // from the rule below, so a marked and an unmarked use of a rule look up the same number.
  uint32_t flags = tag == 0 || tag > 14999 ? kNodeIntermediate : 0;
  return zr::RuleWeightScore(*context.grammar, tag, flags, rule & 0x7FFF, context.dialogText != 0) *
         scoring_weight::kRulep;
}

// Dictionary priority and kind penalty are charged per token, while the entry's own weight counts
// once. For kind 3, priority 2 and two tokens the base is (-0.2 - 0.5) * 2 = -1.4, and the length
// bonus adds 0.007. The selector affects only which default weight is read.
float LexicalEntryScore(const SentenceContext& context, const FinePOS_EX& reading, uint16_t extent, int selector) {
  int id = DictionaryIDOf(reading);
  int kind = DictionaryKindFromID(id);
  float penalty = kind == 3 ? -0.5f : kind == 4 ? -3.0f : 0.0f;
  auto priority = static_cast<float>(context.WeightOfDictionary(static_cast<uint16_t>(id)));
  float base = (-0.1f * priority + penalty) * static_cast<float>(extent + 1);
  float s = static_cast<float>(GetDefaultWeight(reading, selector)) / zr::kWeightScale;
  if (kind == 1) {
    std::string headword = reading.GetEntry().GetHeadword();
    size_t dash = headword.find(" -");
    // The small bonus goes to a headword whose first " -" is followed by something other than a
    // space, or ends the headword: "x -y" gains it, "x - y" does not.
    if (dash != std::string::npos && (dash + 2 >= headword.size() || headword[dash + 2] != ' ')) s += 0.001f;
  }
  s += 0.007f * static_cast<float>(extent);
  // A reading of the sentence's subject fields gains, unless the profile is neutral.
  if (!context.subjectFieldProfile.IsUnused()) {
    bool strong = false, weak = false;
    context.subjectFieldProfile.TestEntryFeatureList(reading, strong, weak);
    s += strong ? kStrongFieldMatch : weak ? kWeakFieldMatch : 0.0f;
  }
  return s + base;
}

float ParaphraseFieldScore(const SentenceContext& context, const Paraphrase_EX& paraphrase) {
  if (paraphrase.IsNull()) return 0;
  bool technical = false, used = false;
  context.subjectFieldProfile.TestEntryFeatureSet(paraphrase, technical, used);
  return technical ? kStrongFieldMatch : used ? kWeakFieldMatch : 0.0f;
}

// The result is zero or a penalty. The token's capital pattern picks a table value whose sign says
// which headwords suffer: a positive value is charged to capitalised headwords, a negative one to
// the others. With only bit 0x08 of the three index bits set, the value is 40, so a capitalised
// headword gets -40 and a lower-case one 0.
float CapsScore(const SentenceContext& context, const FinePOS_EX& reading, uint16_t extent, uint16_t last) {
  if (extent != 0) return 0;
  uint8_t bits = context.chartCells->Cell(last, 0).cellFlags & 0x0F;
  if (!(bits & kCellStartsCapital)) return 0;
  static constexpr float kTable[8] = {-5.0f, 40.0f, 0.0f, -1.5f, -10.0f, 8.0f, -10.0f, -10.0f};
  float c = kTable[(bits & 0x02 ? 4 : 0) | (bits & 0x04 ? 2 : 0) | (bits & 0x08 ? 1 : 0)];
  std::string headword = reading.GetEntry().GetHeadword();
  bool capital = !headword.empty() && headword[0] >= 'A' && headword[0] <= 'Z';
  if (capital) return c > 0 ? -c : 0;
  return c < 0 ? c : 0;
}

// Uses the same reading terms as NodeScore, but without the translation's own weight and
// subject-field gain, because no translation has been chosen here.
float LexicalReadingScore(const SentenceContext& context, const FinePOS_EX& reading, uint16_t extent, uint16_t last) {
  return LexicalEntryScore(context, reading, extent, 0) * scoring_weight::kDictp +
         LexicalEntryScore(context, reading, extent, 1) * scoring_weight::kDictp2 +
         CapsScore(context, reading, extent, last) * scoring_weight::kCaps;
}

// The penalty is charged once, at a mother that is not intermediate, over the flattened row of its
// daughters. An intermediate candidate returns 0 and only passes its width and carried values
// upward.
float BalanceScore(const zr::GrammarTables& grammar, ChartNode& node, const ChartNode* left, const ChartNode* right,
                   uint16_t rule) {
  node.carriedMinimum = 0;
  node.carriedRatio = 0;
  // Without daughters, and at the fragment top, the width set earlier stays as it is and only the
  // carried values are reset.
  if (!left || node.tag == kFragmentTopTag) return 0;
  node.width = left->width;
  if (!right) return 0;
  node.width = static_cast<uint8_t>(std::min(255, left->width + right->width));
  if (!IsIntermediate(node.tag)) {
    std::vector<BalancePart> parts;
    FlattenDaughters(left, rule, parts);
    FlattenDaughters(right, 0, parts);
    float p = 0;
    int smallest = -1;
    // Walks from right to left, holding the smallest balance width seen so far to the right. A
    // part is penalised only when it is wider than that, and only the worst part counts. Widths 5
    // then 2 with weight 1 give 1 - (1.5 + 2.5) = -3, so x is 0.5 and the result -6 * 0.125 =
    // -0.75.
    for (size_t i = parts.size() - 1; i-- > 0;) {
      int next = parts[i + 1].value;
      if (next >= 0 && (smallest < 0 || next < smallest)) smallest = next;
      int e = parts[i].value;
      // Skips parts that are not balance categories, and parts with no usable width to their
      // right; the second test also prevents a division by zero.
      if (e < 0 || smallest <= 0) continue;
      float ratio =
          e > smallest ? 1.0f - ((static_cast<float>(e - smallest)) * 0.5f + static_cast<float>(e) / smallest) : 0.0f;
      p = std::min(p, ratio * BalanceWeightOf(grammar, parts[i].rule));
    }
    float x = -p / 6.0f;
    return std::max(-6.0f * x * x * x, -50000.0f);
  }
  // Here 0 stands for no balance width, unlike the -1 of BalanceValue, because the carried field
  // is unsigned. The minimum is taken only when both sides have a value: 3 and 2 give 2, while 3
  // and 0 give 3.
  auto minimumOf = [](const ChartNode* d) -> int {
    if (IsIntermediate(d->tag)) return d->carriedMinimum;
    return d->flags & kNodeBalanceTag ? d->width : 0;
  };
  int a = minimumOf(left), b = minimumOf(right);
  node.carriedMinimum = static_cast<uint8_t>(a && b ? std::min(a, b) : std::max(a, b));
  // Only the left value is scaled by the rule's weight, since the rule governs the gap after the
  // left daughter, as in FlattenDaughters.
  float l = IsIntermediate(left->tag)         ? left->carriedRatio
            : (left->flags & kNodeBalanceTag) ? BalanceWeightOf(grammar, rule) * static_cast<float>(left->width - 1)
                                              : 0.0f;
  float r = IsIntermediate(right->tag)         ? right->carriedRatio
            : (right->flags & kNodeBalanceTag) ? static_cast<float>(right->width - 1)
                                               : 0.0f;
  node.carriedRatio = l != 0 && r != 0 ? std::max(l, r) : (l != 0 ? l : r);
  return 0;
}

// Gives the candidate's own score; the daughters' scores are added in AddAlternative when one
// translation is wanted. It also changes the candidate: balance sets its width and carried values,
// and the rule's feature operations get its records and vector to work on. Flags, reading and
// records must therefore be set before the call, and interning must come after it.
float NodeScore(const SentenceContext& context, ChartNode& node, const ChartNode* left, const ChartNode* right,
                uint16_t rule) {
  const zr::GrammarTables& grammar = *context.grammar;
  uint32_t scoredFlags = node.flags & (kNodeHasReading | kNodeIntermediate | kNodeSourceWords | kNodeMarkedRule);
  float score = zr::RuleWeightScore(grammar, node.tag, scoredFlags, rule & 0x7FFF, context.dialogText != 0) *
                scoring_weight::kRulep;
  if (left) score += BalanceScore(grammar, node, left, right, rule) * scoring_weight::kSbal;
  bool lexical = node.flags & kNodeHasReading;
  uint16_t extent = static_cast<uint16_t>(node.spanEnd - node.spanStart);
  if (lexical) {
    // The value is read as a signed 16-bit number, so 65535 counts as -1. The weight enters both
    // dictionary terms below and thus counts with 0.092 + 0.088 = 0.18; a field gain of 0.33 adds
    // about 0.059.
    float weight =
        node.paraphrase.IsNull()
            ? 0.0f
            : static_cast<float>(static_cast<int16_t>(node.paraphrase.GetParaphraseValue())) / zr::kWeightScale;
    weight += ParaphraseFieldScore(context, node.paraphrase);
    score += (LexicalEntryScore(context, node.reading, extent, 0) + weight) * scoring_weight::kDictp;
    score += (LexicalEntryScore(context, node.reading, extent, 1) + weight) * scoring_weight::kDictp2;
    score += CapsScore(context, node.reading, extent, node.spanEnd) * scoring_weight::kCaps;
  }
  // Readings and other candidates without a rule have no feature operations to run, so rule 0
  // skips this step. A missing right daughter is handed over as null pointers.
  if (context.semantics && rule != 0 && !(node.flags & kNodeSourceWords)) {
    zr::SemanticEvaluator evaluator(*context.semantics);
    auto records = [](const ChartNode* d) {
      return zr::SemanticNode{d ? const_cast<zr::FeatureRecords*>(&d->records) : nullptr, d ? d->Vector() : nullptr};
    };
    evaluator.ApplyRuleFeatureOps(grammar, rule & 0x7FFF, {&node.records, node.Vector()}, records(left),
                                  records(right));
    score += evaluator.selres * scoring_weight::kSelres + evaluator.nselres * scoring_weight::kNselres +
             evaluator.dist * scoring_weight::kDist;
  }
  float learningWeight = context.learningInfluence.weight;
  // Learned weights bypass the registry weights: a learned weight of 0.01 with influence 0.5 adds
  // 0.7 * 0.01 * 400 * 0.5 = 1.4. When no weight is found, nothing is added.
  if (lexical && learningWeight > 1e-7f && !node.paraphrase.IsNull()) {
    float weight = 0;
    if (auto* learning = LearningOf(node.reading);
        learning && learning->GetWeight(node.reading, node.paraphrase, weight))
      score += 0.7f * weight * 400.0f * learningWeight;
  }
  return score;
}

// Run this once the one-token cells have their readings and before nodes are built, because
// IsBoundaryCheckedSplit reads both arrays. One matching reading is enough to mark an ambiguous
// token.
void MarkTokenPositions(SentenceContext& context) {
  namespace g = zr::grammar_code;
  static constexpr int kBoundaryCodes[] = {g::kComma,    g::kPeriod, g::kEtc,       g::kQuestionMark, g::kExclamation,
                                           g::kCRPeriod, g::kColon,  g::kSemicolon, g::kDash,         g::kCloseParen};
  const Chart& chart = *context.chartCells;
  uint16_t n = context.tokenCount;
  context.boundaryFlags.assign(n + 1u, 0);
  context.code14Flags.assign(n, 0);
  context.boundaryFlags[n] = 1;
  for (uint16_t i = 0; i < n; ++i) {
    const ChartCell& cell = chart.Cell(i, 0);
    for (uint16_t k = 0; k < cell.entryCount; ++k) {
      if (cell.entries[k].kind != kLexicalEntryKind) continue;
      int code = chart.ChartFinePOS(cell.entries[k]).GetGrammarCode();
      if (std::find(std::begin(kBoundaryCodes), std::end(kBoundaryCodes), code) != std::end(kBoundaryCodes))
        context.boundaryFlags[i] = 1;
      if (code == g::kComma) context.code14Flags[i] = 1;
    }
  }
}

// Fills in what follows from the chart entry alone. Reading, translation, records and score are
// left to the caller. The feature vector is copied, so rule operations on the candidate do not
// touch the cell's store. For a node with daughters BalanceScore later replaces the width.
ChartNode ChartScorer::MakeCandidate(const CellEntry& entry, uint16_t last, uint16_t extent) const {
  ChartNode node;
  node.tag = entry.tag;
  const ChartCell& cell = context_.chartCells->Cell(last, extent);
  if (const uint16_t* vector = cell.featureStore.At(entry.features)) {
    node.hasVector = true;
    std::copy_n(vector, FeatureVectorWords(vector), node.vector);
  }
  if (entry.entryFlags & kEntryMarked) node.flags |= kNodeEntryFlag04;
  if (entry.entryFlags & kEntryLexicalCondition) node.flags |= kNodeEntryFlag08;
  if (context_.grammar->IsBalanceTag(entry.tag)) node.flags |= kNodeBalanceTag;
  if (IsIntermediate(entry.tag)) node.flags |= kNodeIntermediate;
  if (entry.rule & 0x8000) node.flags |= kNodeMarkedRule;
  node.spanStart = static_cast<uint16_t>(last - extent);
  node.spanEnd = last;
  node.width = static_cast<uint8_t>(std::min(255, extent + 1));
  return node;
}

// Tests whether a derivation splits next to a comma token t, with a real category before t and a
// fitting phrase f after it. A boundary token right after the span rules it out, and so does the
// sentence end, whose flag is set.
bool ChartScorer::IsBoundaryCheckedSplit(const CellEntry& entry, uint16_t last, uint16_t extent) const {
  const zr::GrammarTables& grammar = *context_.grammar;
  uint16_t rule = entry.rule & 0x7FFF;
  if (rule == 0 || rule >= grammar.RuleCount() || !grammar.IsBoundaryChecked(rule)) return false;
  if (last + 1u < context_.boundaryFlags.size() && context_.boundaryFlags[last + 1]) return false;
  const Chart& chart = *context_.chartCells;
  // For a binary entry the kind is the extent of the right daughter. With last 9, extent 6 and
  // split 2, the right daughter covers tokens 7 to 9 and the left one tokens 3 to 6.
  uint16_t split = entry.kind;
  const ChartCell& rightCell = chart.Cell(last, split);
  const ChartCell& leftCell = chart.Cell(last - split - 1, extent - split - 1);
  if (entry.daughterB >= rightCell.entryCount || entry.daughterA >= leftCell.entryCount) return false;
  const CellEntry& right = rightCell.entries[entry.daughterB];
  const CellEntry& left = leftCell.entries[entry.daughterA];
  int pTag = 0, t = -1;
  const CellEntry* f = nullptr;
  const ChartCell* fCell = nullptr;
  // In the same example a right daughter of kind 1 covers token 7 plus tokens 8 to 9, so t is 7
  // and f is the phrase over 8 to 9. A one-token right daughter cannot match, since split - 1 is
  // then -1.
  if (right.kind < kLexicalEntryKind && right.kind == split - 1) {
    // The split falls before t: R's left part is the single token t.
    t = last - split;
    pTag = left.tag;
    const ChartCell& cell = chart.Cell(last, right.kind);
    if (right.daughterB >= cell.entryCount) return false;
    f = &cell.entries[right.daughterB];
    fCell = &cell;
  } else if (left.kind == 0) {
    // The split falls after t: L's right part is the single token t.
    t = last - split - 1;
    const ChartCell& cell = chart.Cell(t - 1, extent - split - 2);
    if (left.daughterA >= cell.entryCount) return false;
    pTag = cell.entries[left.daughterA].tag;
    f = &right;
    fCell = &rightCell;
  } else {
    return false;
  }
  if (pTag >= zr::kFirstIntermediateTag || t < 0 || !context_.code14Flags[t]) return false;
  // Each row gives the tag of f, then the mother's tag for a marked entry and for an unmarked one.
  // With f tagged 103, a marked mother must be 103 and an unmarked one 670.
  static constexpr uint16_t kPairs[3][3] = {{26, 26, 670}, {103, 103, 670}, {105, 105, 761}};
  bool fits = false;
  for (const auto& row : kPairs) {
    if (row[0] == f->tag && entry.tag == (entry.entryFlags & kEntryMarked ? row[1] : row[2])) fits = true;
  }
  if (!fits) return false;
  const uint16_t* constraints[3] = {nullptr, nullptr, grammar.ConstraintAt(zr::kBoundaryConstraint).data()};
  return FeaturesMatch(constraints, fCell->featureStore.At(f->features));
}

// Returns the equal node already in the bucket, if any, so that different derivations of the same
// result become alternatives of one node instead of separate nodes.
ChartNode* ChartScorer::Intern(NodeBuckets& buckets, const ChartNode& candidate) {
  std::vector<ChartNode*>& bucket = buckets[NodeHash(candidate)];
  for (ChartNode* node : bucket) {
    if (SameNode(*node, candidate)) return node;
  }
  ChartNode* node = context_.forest.NewNode();
  *node = candidate;
  // The serial is assigned after the candidate is copied in, since the copy would overwrite it.
  // Nodes and alternatives draw on the same counter.
  node->serial = context_.nodeCount++;
  bucket.push_back(node);
  return node;
}

// Records one derivation. For a single translation the node keeps just its best alternative,
// scored with the best scores of its daughters. Otherwise all are kept, newest first, each with
// only the candidate's own score. Daughters must be complete, as their counts and scores are read
// now.
void ChartScorer::AddAlternative(ChartNode* node, const ChartNode& candidate, ChartNode* left, ChartNode* right,
                                 uint16_t rule) {
  // Readings multiply across daughters and add up across derivations: 2 on the left and 3 on the
  // right add 6. The count includes derivations whose alternative is dropped below.
  float count = left ? left->analysisCount * (right ? right->analysisCount : 1.0f) : 1.0f;
  node->analysisCount += count;
  if (ContextSingle(context_)) {
    float score = candidate.score + (left ? left->BestScore() : 0.0f) + (right ? right->BestScore() : 0.0f);
    if (!node->alternatives.empty()) {
      // An equal score replaces the stored alternative, so the later of two equals wins. The
      // replacement keeps the old serial.
      if (score < node->alternatives[0]->score) return;
      *node->alternatives[0] = {left, right, rule, score, node->alternatives[0]->serial};
      return;
    }
    ChartAlternative* alternative = context_.forest.NewAlternative();
    *alternative = {left, right, rule, score, context_.nodeCount++};
    node->alternatives.push_back(alternative);
    return;
  }
  ChartAlternative* alternative = context_.forest.NewAlternative();
  *alternative = {left, right, rule, candidate.score, context_.nodeCount++};
  node->alternatives.insert(node->alternatives.begin(), alternative);
}

// Works bottom-up by recursion: daughters' edges are built first, then each combination is made
// into a candidate, scored, interned and recorded as an alternative. The finished list is kept in
// the cell and marked built, so an edge shared by several mothers is expanded once.
const std::vector<ChartNode*>& ChartScorer::BuildNodes(uint16_t last, uint16_t extent, uint16_t index) {
  Chart& chart = *context_.chartCells;
  ChartCell& cell = chart.Cell(last, extent);
  if (index >= cell.entryCount) return kNoNodes;
  auto listOf = [&cell](uint16_t i) -> std::vector<ChartNode*>& {
    for (auto& [entry, nodes] : cell.entryNodeLists) {
      if (entry == i) return nodes;
    }
    return cell.entryNodeLists.emplace_back(i, std::vector<ChartNode*>()).second;
  };
  if (cell.entries[index].entryFlags & kEntryNodesBuilt) return listOf(index);
  // An edge whose nodes are being built is reached again only through a unary cycle: skip it.
  if (cell.entries[index].entryFlags & kEntryNodesInProgress) return kNoNodes;
  cell.entries[index].entryFlags |= kEntryNodesInProgress;
  NodeBuckets buckets;
  // The edge's derivations: its first entry and those that follow it.
  for (uint16_t i = index; i < cell.entryCount; ++i) {
    const CellEntry entry = cell.entries[i];
    if (entry.kind == kLexicalEntryKind) {
      FinePOS_EX reading = chart.ChartFinePOS(entry);
      bool made = false;
      auto add = [&](const Paraphrase_EX& paraphrase) {
        ChartNode candidate = MakeCandidate(entry, last, extent);
        candidate.flags |= kNodeHasReading;
        candidate.reading = reading;
        candidate.paraphrase = paraphrase;
        SetReadingRecords(candidate);
        candidate.score = NodeScore(context_, candidate, nullptr, nullptr, 0);
        AddAlternative(Intern(buckets, candidate), candidate, nullptr, nullptr, 0);
        made = true;
      };
      // Fragment fallback skips the translations altogether. There, and when all translations are
      // excluded, one node with a null translation is still made, so a lexical entry does not
      // vanish from the forest.
      if (!(context_.flags & kContextFragmentFallback)) {
        auto* learning = LearningOf(reading);
        for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd(); it.Advance()) {
          if (!TranslationExcluded(reading, it.Current(), context_, learning)) add(it.Current());
        }
      }
      if (!made) add(Paraphrase_EX());
    } else if (entry.kind == kUnaryEntryKind) {
      const std::vector<ChartNode*> daughters = BuildNodes(last, extent, entry.daughterA);
      for (ChartNode* daughter : daughters) {
        ChartNode candidate = MakeCandidate(entry, last, extent);
        candidate.score = NodeScore(context_, candidate, daughter, nullptr, entry.rule);
        AddAlternative(Intern(buckets, candidate), candidate, daughter, nullptr, entry.rule);
      }
    } else {
      uint16_t split = entry.kind;
      const std::vector<ChartNode*> rights = BuildNodes(last, split, entry.daughterB);
      const std::vector<ChartNode*> lefts = BuildNodes(static_cast<uint16_t>(last - split - 1),
                                                       static_cast<uint16_t>(extent - split - 1), entry.daughterA);
      // Depends on the chart entry and not on the particular daughter nodes, so it is worked out
      // once for all pairs.
      bool boundary = IsBoundaryCheckedSplit(entry, last, extent);
      for (ChartNode* left : lefts) {
        for (ChartNode* right : rights) {
          ChartNode candidate = MakeCandidate(entry, last, extent);
          // Set before interning because flags are part of a node's identity: a boundary split is
          // kept apart from an otherwise equal node without the flag.
          if (boundary) candidate.flags |= kNodeBoundarySplit;
          candidate.score = NodeScore(context_, candidate, left, right, entry.rule);
          AddAlternative(Intern(buckets, candidate), candidate, left, right, entry.rule);
        }
      }
    }
    if (!(cell.entries[i].entryFlags & kEntryFollowed)) break;
  }
  // The list is fetched only now, after the recursive calls, because those may add lists to this
  // same cell.
  std::vector<ChartNode*>& nodes = listOf(index);
  for (const auto& [hash, bucket] : buckets) nodes.insert(nodes.end(), bucket.begin(), bucket.end());
  // Pruning compares whole scores, which alternatives carry only when a single translation is
  // wanted.
  if (ContextSingle(context_)) Prune(nodes, extent);
  cell.entries[index].entryFlags &= static_cast<uint8_t>(~kEntryNodesInProgress);
  cell.entries[index].entryFlags |= kEntryNodesBuilt;
  return nodes;
}

void ChartScorer::Prune(std::vector<ChartNode*>& nodes, uint16_t extent) {
  // Extent is one less than the token count of the span, so the whole sentence gives d = 1 and is
  // not pruned.
  int d = context_.tokenCount - extent;
  if (d <= 1 || nodes.empty()) return;
  float best = -std::numeric_limits<float>::infinity();
  for (const ChartNode* node : nodes) best = std::max(best, node->BestScore());
  // Shorter spans get a wider margin, since more of the sentence can still change their rank. With
  // threshold 10, d = 9 gives 3 * 10 * 0.2 = 6; the factor reaches 1 at d = 25, where the full
  // threshold takes over.
  float margin = d > 24 ? context_.scoreThreshold : std::sqrt(static_cast<float>(d)) * context_.scoreThreshold * 0.2f;
  float limit = best - margin;
  for (ChartNode* node : nodes) {
    // Nodes with a reading keep their alternatives whatever the score, so pruning does not remove
    // words.
    if (node->flags & kNodeHasReading) continue;
    std::erase_if(node->alternatives, [limit](const ChartAlternative* a) { return a->score < limit; });
  }
  std::erase_if(nodes, [](const ChartNode* node) { return node->alternatives.empty(); });
}

void ChartScorer::SelectParseHeads() {
  uint16_t n = context_.tokenCount;
  std::vector<ChartNode*>& heads = context_.forest.parseHeads;
  heads.clear();
  context_.analysisCount = 0;
  if (n == 0 || !context_.chartCells) return;
  uint16_t last = n - 1;
  ChartCell& whole = context_.chartCells->Cell(last, last);
  for (uint16_t i = 0; i < whole.entryCount; ++i) {
    const CellEntry& entry = whole.entries[i];
    if (entry.tag != kSentenceTag || (entry.entryFlags & (0x01 | 0x40 | 0x04))) continue;
    const std::vector<ChartNode*>& nodes = BuildNodes(last, last, i);
    heads.insert(heads.end(), nodes.begin(), nodes.end());
  }
  context_.fragmentParse = 0;
  if (heads.empty() && context_.allowFragmentParse) {
    CoverWithFragments();
    context_.fragmentParse = 1;
  }
  if (ContextSingle(context_) && heads.size() > 1) {
    auto best = std::max_element(heads.begin(), heads.end(), [](const ChartNode* a, const ChartNode* b) {
      return a->BestScore() < b->BestScore();
    });
    // Moves the best head to the front and keeps the order of the others: a, b, c with c best
    // becomes c, a, b. On a tie the earliest head is chosen.
    std::rotate(heads.begin(), best, best + 1);
  }
  for (const ChartNode* head : heads) context_.analysisCount += head->analysisCount;
}

// Results fall into three bands that CoverCost treats differently: 1 to 7 for a listed category,
// 11 for another tag below 14999, and 21 when no such entry exists. Tag 43 costs 3 when marked but
// 11 when not.
int ChartScorer::FragmentCost(uint16_t first, uint16_t last) {
  struct CostRow {
    uint16_t tag;
    int cost;
    bool needsMark;
  };
  static constexpr CostRow kCosts[] = {{42, 1, false}, {43, 3, true},  {34, 3, true}, {35, 3, true}, {26, 3, true},
                                       {30, 5, true},  {52, 5, true},  {4, 5, true},  {7, 5, true},  {39, 7, true},
                                       {40, 7, true},  {44, 7, false}, {45, 7, true}, {27, 7, true}};
  const ChartCell& cell = context_.chartCells->Cell(last, last - first);
  int best = 21;
  for (uint16_t i = 0; i < cell.entryCount && best != 1; ++i) {
    const CellEntry& entry = cell.entries[i];
    if (entry.entryFlags & kEntryNotFirst) continue;
    for (const CostRow& row : kCosts) {
      if (row.tag == entry.tag && (!row.needsMark || (entry.entryFlags & kEntryMarked))) {
        best = std::min(best, row.cost);
        break;
      }
    }
    if (entry.tag < 14999) best = std::min(best, 11);
  }
  return best;
}

// Cost of the best cover of tokens [first, end), memoised in the cell of the span.
int ChartScorer::CoverCost(uint16_t first, uint16_t end) {
  uint16_t last = end - 1;
  ChartCell& cell = context_.chartCells->Cell(last, last - first);
  // The cell stores the cost plus one, so 0 means not computed yet.
  if (cell.fragmentCost) return cell.fragmentCost - 1;
  int cost = FragmentCost(first, last);
  int span = end - first;
  // A listed category costs the same at any length, other phrases 10 per token and uncovered spans
  // 20 per token. Two tokens at 11 cost 20 as one piece, but as two pieces of cost 3 they come to
  // 3 + 3 + 10 = 16, so they are split.
  int one = cost <= 10 ? cost : cost <= 20 ? span * 10 : span * 20;
  int best = one;
  uint16_t split = 0;
  // A cost of 10 or less cannot be beaten, because a split adds 10 on top of two positive costs.
  if (one > 10) {
    for (uint16_t t = first + 1; t < end; ++t) {
      int total = CoverCost(first, t) + CoverCost(t, end) + 10;
      // The strict comparison prefers no split on a tie, and then the earliest one. A real split
      // is at least 1, which leaves 0 free to mean an undivided piece.
      if (total < best) best = total, split = t;
    }
  }
  // The cap leaves room for the added one in 16 bits.
  cell.fragmentCost = static_cast<uint16_t>(std::min(best, 65534) + 1);
  cell.fragmentSplit = split;
  return best;
}

void ChartScorer::CollectBoundaries(uint16_t first, uint16_t end, std::vector<uint16_t>& boundaries) {
  // Iterative over the memoised splits: a long sentence must not deepen the stack per token.
  std::vector<std::pair<uint16_t, uint16_t>> pending{{first, end}};
  while (!pending.empty()) {
    auto [s, e] = pending.back();
    pending.pop_back();
    CoverCost(s, e);
    uint16_t split = context_.chartCells->Cell(e - 1, e - 1 - s).fragmentSplit;
    if (split == 0) {
      if (boundaries.size() >= kMaxFragments) throw HitLimitException("too many fragments");
      boundaries.push_back(s);
      continue;
    }
    // The right part is pushed first so that the left is taken next. Starts therefore come out in
    // ascending order, which the caller needs to derive the piece ends.
    pending.push_back({split, e});
    pending.push_back({s, split});
  }
}

void ChartScorer::CoverWithFragments() {
  uint16_t n = context_.tokenCount;
  uint16_t last = n - 1;
  bool lastInSetting = false;
  for (uint16_t e = 0; e <= last; ++e) {
    if (context_.chartCells->Cell(last, e).posSetting) lastInSetting = true;
  }
  std::vector<uint16_t> boundaries;
  // The last token becomes a piece of its own unless a cell ending there has posSetting. A
  // one-token sentence takes the other path, as nothing would be left to cover before it.
  if (n > 1 && !lastInSetting) {
    CollectBoundaries(0, last, boundaries);
    if (boundaries.size() >= kMaxFragments) throw HitLimitException("too many fragments");
    boundaries.push_back(last);
  } else {
    CollectBoundaries(0, n, boundaries);
  }
  // The token count closes the list, so each piece ends just before the next start: 0, 3, 7 means
  // tokens 0 to 2 and 3 to 6.
  boundaries.push_back(n);
  std::vector<ChartNode*> fragments;
  for (size_t f = 0; f + 1 < boundaries.size(); ++f) {
    uint16_t s = boundaries[f], e = static_cast<uint16_t>(boundaries[f + 1] - 1);
    ChartCell& cell = context_.chartCells->Cell(e, e - s);
    ChartNode* fragment = context_.forest.NewNode();
    fragment->serial = context_.nodeCount++;
    fragment->spanStart = s;
    fragment->spanEnd = e;
    fragment->tag = kFragmentTag;
    // A piece is a phrase of the grammar where the span has one: an intermediate category (a
    // rule's unfinished part) would reach generation without its rule's order and particles.
    bool hasPhrase = false;
    for (uint16_t i = 0; i < cell.entryCount; ++i) {
      if (!(cell.entries[i].entryFlags & kEntryNotFirst) && !IsIntermediate(cell.entries[i].tag)) hasPhrase = true;
    }
    for (uint16_t i = 0; i < cell.entryCount; ++i) {
      if (cell.entries[i].entryFlags & kEntryNotFirst) continue;
      if (hasPhrase && IsIntermediate(cell.entries[i].tag)) continue;
      const std::vector<ChartNode*> nodes = BuildNodes(e, static_cast<uint16_t>(e - s), i);
      for (ChartNode* node : nodes) AddAlternative(fragment, *fragment, node, nullptr, 0);
    }
    // A span that yields no nodes is kept as source words. Its one alternative has no daughters
    // and counts as one analysis, so the joins above it still have something to build on.
    if (fragment->alternatives.empty()) {
      fragment->tag = kSourceWordsTag;
      fragment->flags |= kNodeSourceWords;
      AddAlternative(fragment, *fragment, nullptr, nullptr, 0);
    }
    fragments.push_back(fragment);
  }
  // Right-branching joins; the top is the fragment top.
  ChartNode* rest = fragments.back();
  // For pieces A, B and C, this joins B with C first and then A with that result. A single piece
  // skips the loop.
  for (size_t f = fragments.size() - 1; f-- > 0;) {
    ChartNode* join = context_.forest.NewNode();
    join->serial = context_.nodeCount++;
    join->tag = kFragmentJoinTag;
    join->flags = kNodeIntermediate;
    join->spanStart = fragments[f]->spanStart;
    join->spanEnd = rest->spanEnd;
    AddAlternative(join, *join, fragments[f], rest, 0);
    rest = join;
  }
  // A lone piece needs a separate top node above it. With several pieces the outermost join itself
  // becomes the top, and its intermediate flag is cleared to match the new tag.
  if (fragments.size() == 1 || rest->tag != kFragmentJoinTag) {
    ChartNode* top = context_.forest.NewNode();
    top->serial = context_.nodeCount++;
    top->tag = kFragmentTopTag;
    top->spanStart = rest->spanStart;
    top->spanEnd = rest->spanEnd;
    AddAlternative(top, *top, rest, nullptr, 0);
    rest = top;
  } else {
    rest->tag = kFragmentTopTag;
    rest->flags = 0;
  }
  context_.forest.parseHeads.assign(1, rest);
}
