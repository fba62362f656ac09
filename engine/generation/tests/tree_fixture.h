// Small parse trees for the generation tests: a builder and a bracketed view by tag name.
#pragma once

#include <string>
#include <vector>

#include "engine/common/japanese_symbols.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/parser/parse_graph_node.h"

namespace zr::testing {

// The arena of the nodes the fixtures make; they live as long as the test program.
inline ParseNodeArena& FixtureNodes() {
  static ParseNodeArena nodes;
  return nodes;
}

// A node of `tag` (rule row `row`) whose children are `kids`, in order.
inline ParseGraphNode* MakeTree(int tag, std::vector<ParseGraphNode*> kids = {},
                                uint16_t row = ParseGraphNode::kSourceWordsRule) {
  ParseGraphNode* node = FixtureNodes().NewNode();
  node->tag = tag;
  node->ruleId = row;
  ParseGraphNode* last = nullptr;
  for (ParseGraphNode* kid : kids) {
    if (last) {
      last->SetNextSibling(kid);
    } else {
      node->SetFirstChild(kid);
    }
    last = kid;
  }
  return node;
}

// Tag name ("_" for 0), "+" when generated, "'" when primed, the text in quotes, ":" and the
// category, then the children in brackets: S0(NP(N"-ha") VT01).
inline std::string ShowTree(const ParseGraphNode* node) {
  std::string out = node->tag ? GrammarCodeName(node->tag) : "_";
  if (node->flags & ParseGraphNode::kGenerated) out += "+";
  if (node->flags & 0x01) out += "'";
  if (!node->text.empty()) out += "\"" + node->text + "\"";
  if (node->textKind) out += std::string(":") + JapaneseSymbolName(node->textKind);
  if (node->firstChild) {
    out += "(";
    for (const ParseGraphNode* c = node->firstChild; c; c = c->nextSibling) {
      out += ShowTree(c);
      if (c->nextSibling) out += " ";
    }
    out += ")";
  }
  return out;
}

}  // namespace zr::testing
