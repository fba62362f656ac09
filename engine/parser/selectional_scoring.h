// Selectional-restriction scoring: a rule's semantic operations compare the daughters' semantic
// records (does a subject fit its verb, an object its verb ...), add to three sums and build the
// mother's records. The atom hierarchy gives the ancestors and depths the comparisons use.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "engine/common/semantic_features.h"
#include "engine/parser/grammar_tables.h"
#include "engine/parser/semantic_tables.h"

namespace zr {

// The feature-record test: the record has the atom, or an atom with it among its unflagged
// ancestors; a negated atom (given as its negative) holds when neither is so. In strict mode a
// record with flag 0x02 together with 0x04 or 0x08 fails at once. At most eight atoms are read.
bool FeatureRecordHasTag(const SemanticTables& tables, const FeatureRecord& record, int tag, bool strict);

// What the scorer knows of a node: its four records and its feature vector (may be null).
struct SemanticNode {
  FeatureRecords* records = nullptr;
  const uint16_t* vector = nullptr;
};

// The sums of one candidate's evaluation and the working state of the comparisons. One evaluator
// serves one sentence at a time; the tables are read-only.
class SemanticEvaluator {
 public:
  static constexpr float kNone = -1.0e30f;

  explicit SemanticEvaluator(const SemanticTables& tables) : tables_(tables) {}

  float selres = 0, nselres = 0, dist = 0;

  // Clears the sums and runs the rule's semantic operations (kinds 4 to 12, sources 1 to 5) over
  // the daughters (right may have no records for a unary rule) into the candidate's records.
  void ApplyRuleFeatureOps(const GrammarTables& grammar, uint16_t rule, SemanticNode candidate, SemanticNode left,
                           SemanticNode right);

  float MatchScore(const FeatureRecord& a, const FeatureRecord& b);
  float UnifyScore(FeatureRecord& w, const FeatureRecord& a, const FeatureRecord& b);
  FeatureRecord Intersect(const FeatureRecord& a, const FeatureRecord& b) const;
  float SharedTagScore(const FeatureRecord& a, const FeatureRecord& b) const;
  // (settled, score)
  std::pair<bool, float> IdiomNameCheck(FeatureRecord& w, const FeatureRecord& a, const FeatureRecord& b);

 private:
  enum class Mode { AncestorDepth, Factor };
  // Best score over the common ancestors of a and b, with that ancestor (kNone and 0 when none).
  std::pair<float, int> BestAncestorMatch(int a, int b, bool allowFlagged, Mode mode);
  float TagMatch(FeatureRecord* w, const FeatureRecord& a, const FeatureRecord& b, bool dospeakException, Mode mode);
  void SemanticCheck(int kind, const FeatureRecord& a, const FeatureRecord& b, SemanticNode left, SemanticNode right);
  void RecordOperation(int kind, uint16_t textPlace, const GrammarTables& grammar, SemanticNode candidate);

  const SemanticTables& tables_;
  FeatureRecord working_{};
  float factor_ = 0;
  int compared_ = 0;
  float comparedDepth_ = 0;
  bool specificAncestor_ = false;
};

}  // namespace zr
