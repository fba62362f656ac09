// Chart scoring: the weighted scoring terms of derivations and readings, the scored packed forest
// of chart nodes built from the parsed chart, the parse heads, and the fragment cover of a
// sentence without a whole analysis.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/parser/chart_node.h"
#include "engine/parser/sentence_context.h"

// Registry weights of the scoring terms.
namespace scoring_weight {
constexpr float kRulep = 0.178f;
constexpr float kSbal = 0.0123f;
constexpr float kDictp = 0.092f;
constexpr float kDictp2 = 0.088f;
constexpr float kCaps = 0.034f;
constexpr float kSelres = 0.16f;
constexpr float kNselres = 0.01f;
constexpr float kDist = 0.022f;
constexpr float kUsertot = 0.11f;
}  // namespace scoring_weight

// The score the parse gives a new derivation of `tag` by `rule`: the rule weight term, weighted.
float RuleScore(const SentenceContext& context, uint16_t tag, uint16_t rule);
// The score of a reading over the span of `extent` + 1 tokens ending at `last`.
float LexicalReadingScore(const SentenceContext& context, const FinePOS_EX& reading, uint16_t extent, uint16_t last);
// The dictionary-reading term (selector 0 or 1) of a reading and translation over a span.
float LexicalEntryScore(const SentenceContext& context, const FinePOS_EX& reading, uint16_t extent, int selector);
// What a reading's translation gains from the sentence's subject fields: kStrongFieldMatch in
// technical text for a technical translation, else kWeakFieldMatch for one of a field the
// sentence has used.
float ParaphraseFieldScore(const SentenceContext& context, const Paraphrase_EX& paraphrase);
constexpr float kStrongFieldMatch = 0.33f;
constexpr float kWeakFieldMatch = 0.32f;
// The capitals term of a reading over a span (0 over more than one token).
float CapsScore(const SentenceContext& context, const FinePOS_EX& reading, uint16_t extent, uint16_t last);
// The balance term of a candidate over its daughters (either may be null); updates the
// candidate's width and carried balance state.
float BalanceScore(const zr::GrammarTables& grammar, ChartNode& node, const ChartNode* left, const ChartNode* right,
                   uint16_t rule);
// The whole weighted score of a candidate node.
float NodeScore(const SentenceContext& context, ChartNode& node, const ChartNode* left, const ChartNode* right,
                uint16_t rule);

// Marks, before the parse, the token positions whose one-token readings include a boundary code
// (context.boundaryFlags, one more entry for the end, always set) or a comma (code14Flags).
void MarkTokenPositions(SentenceContext& context);

class ChartScorer {
 public:
  explicit ChartScorer(SentenceContext& context) : context_(context) {}
  // Builds the nodes of the whole-sentence cell's plain S entries into the parse heads, or covers
  // the sentence with fragments when there is none and fragments are allowed; sets
  // fragmentParse and analysisCount.
  void SelectParseHeads();
  // The nodes of the edge whose first entry is `index` in the cell (last, extent). An edge whose
  // nodes are being built (a unary cycle) gives no nodes.
  const std::vector<ChartNode*>& BuildNodes(uint16_t last, uint16_t extent, uint16_t index);

 private:
  // The nodes of one edge under construction, by hash bucket; only the buckets in use exist, and
  // they are read in bucket order.
  using NodeBuckets = std::map<int, std::vector<ChartNode*>>;
  ChartNode* Intern(NodeBuckets& buckets, const ChartNode& candidate);
  void AddAlternative(ChartNode* node, const ChartNode& candidate, ChartNode* left, ChartNode* right, uint16_t rule);
  ChartNode MakeCandidate(const CellEntry& entry, uint16_t last, uint16_t extent) const;
  void Prune(std::vector<ChartNode*>& nodes, uint16_t extent);
  bool IsBoundaryCheckedSplit(const CellEntry& entry, uint16_t last, uint16_t extent) const;
  // Fragment cover.
  int FragmentCost(uint16_t first, uint16_t last);
  int CoverCost(uint16_t first, uint16_t end);
  void CollectBoundaries(uint16_t first, uint16_t end, std::vector<uint16_t>& boundaries);
  void CoverWithFragments();

  SentenceContext& context_;
  static const std::vector<ChartNode*> kNoNodes;
};
