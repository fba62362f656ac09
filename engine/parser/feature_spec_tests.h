// The feature-pattern tests transfer uses: does a node's semantic record satisfy a short
// feature text such as "human", "animate" or "-entity"?
#pragma once

#include "engine/parser/parse_graph_node.h"
#include "engine/parser/semantic_tables.h"

namespace zr {

// True when every atom of the pattern's first record holds for the node's first record
// (the feature-record test, not strict; a negated atom holds when the record lacks it). An empty
// pattern is true.
bool FeatureSpecAllTrue(const SemanticTables& tables, const ParseGraphNode& node, const char* specification);

// The same against the node's record `record` (0 to 3); false for another record number.
bool FeatureSpecHoldsForNode(const SemanticTables& tables, const ParseGraphNode& node, int record,
                             const char* specification);

}  // namespace zr
