// Feature-pattern tests over parse-tree nodes.
#include "engine/parser/feature_spec_tests.h"

#include "engine/parser/selectional_scoring.h"

namespace zr {

bool FeatureSpecHoldsForNode(const SemanticTables& tables, const ParseGraphNode& node, int record,
                             const char* specification) {
  // The record number indexes `node.features` directly, so it is checked before anything is read.
  if (record < 0 || record > 3) return false;
  FeatureRecords spec{};
  ParseFeatureSpec(spec, specification);
  // A zero atom ends the pattern, so an empty one skips the loop and holds. Atoms parsed into
  // `spec[1]` and beyond are not consulted.
  for (int i = 0; i < FeatureRecord::kMaxAtoms && spec[0].atoms[i] != 0; ++i) {
    if (!FeatureRecordHasTag(tables, node.features[record], spec[0].atoms[i], false)) return false;
  }
  return true;
}

bool FeatureSpecAllTrue(const SemanticTables& tables, const ParseGraphNode& node, const char* specification) {
  return FeatureSpecHoldsForNode(tables, node, 0, specification);
}

}  // namespace zr
