// The transfer-rule interpreter: applies the compiled rule table over a parse tree in place,
// rows in table order, each row at every node of a pre-order walk.
#pragma once

#include "engine/generation/transfer_options.h"
#include "engine/generation/transfer_rule_table.h"
#include "engine/parser/parse_graph_node.h"
#include "engine/parser/semantic_tables.h"

namespace zr {

// Limits of one row over one sentence: pattern steps (item tests and candidate moves, which
// gap and zero-or-more entries multiply through backtracking) and applications (a row that
// inserts after its match may match the inserted node again). Reaching either raises
// HitLimitException.
struct TransferBudget {
  long stepsPerRow = 200000;
  int applicationsPerRow = 2000;
};

// Applies the table once over the tree under `root`; with singleNodeOnly only rows of one
// pattern entry take part. Number rows take part only when some tag name contains "NUMBER".
// The semantic-class tests of the rows ("sem=inanimate") read `semantics`; without it they fail.
// Returns the number of rows examined.
int ApplyTransferRules(ParseGraphNode* root, const TransferOptions& options, bool singleNodeOnly,
                       const TransferRuleTable& table, const TransferBudget& budget = {},
                       const SemanticTables* semantics = nullptr);

}  // namespace zr
