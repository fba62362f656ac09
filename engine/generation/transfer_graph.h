// The transfer driver and the whole generation of one sentence's tree: the steps that turn the
// parse tree of the best analysis into the Japanese tree output assembly reads.
#pragma once

#include <functional>

#include "engine/generation/transfer_options.h"
#include "engine/generation/transfer_rule_table.h"
#include "engine/generation/transfer_rules.h"
#include "engine/parser/grammar_tables.h"
#include "engine/parser/parse_graph_node.h"
#include "engine/parser/semantic_tables.h"
#include "engine/parser/sentence_generator.h"

class SentenceContext;

namespace zr {

// A look at the tree between the steps of generation, for developers' traces: called with the
// step just done ("restructured", "transferred") and the tree as it then stands.
using GenerationObserver = std::function<void(const char* step, const ParseGraphNode& root)>;

// The four transfer passes over the whole tree: dictionary phrase rules, the restructuring
// sequence, the rule table (all rows), number-word merging. Returns true.
bool TransferGraph(ParseGraphNode* root, const TransferOptions& options, const TransferRuleTable& table,
                   const SemanticTables& semantics, const TransferBudget& budget = {},
                   const GenerationObserver& observer = {});

// The 31 option values of a sentence: politeness, "you", the auxiliary-verb choices, the joining of
// fragment pieces.
TransferOptions TransferOptionsOf(const SentenceContext& context);

// Generation with one transfer-rule table (not owned). An ordinary sentence: lexical nodes
// collapse, grammar-driven expansion and slot filling, both conversion-code passes, then
// TransferGraph. A fragment cover: the same steps piece by piece, the pieces arranged and joined
// in Japanese when the sentence's GLOM option is on (ArrangeFragmentPieces, JoinFragmentPieces).
class JapaneseGenerator : public SentenceGenerator {
 public:
  explicit JapaneseGenerator(const TransferRuleTable& table) : table_(table) {}
  void Generate(const SentenceContext& context, ParseGraphNode* root) const override;
  // The same generation, showing the observer the tree after restructuring and after transfer.
  void GenerateObserved(const SentenceContext& context, ParseGraphNode* root, const GenerationObserver& observer) const;

 private:
  const TransferRuleTable& table_;
};

// The transfer rules of the installation (share/transfer.bin beside the program's folder), loaded
// once per process. When the file is missing or damaged every call raises that failure again
// (MissingLinguisticTable, CorruptLinguisticData).
const TransferRuleTable& InstalledTransferRules();
// A generator over the installed rules, shared by every translator; raises as InstalledTransferRules.
const SentenceGenerator& InstalledSentenceGenerator();

}  // namespace zr
