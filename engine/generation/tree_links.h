// Link helpers over parse trees shared by the generation passes.
#pragma once

#include <string>

#include "engine/parser/parse_graph_node.h"

namespace zr {

// The prime mark a grammar rule puts on a phrase node ("NP'"), kept in the chart's first flag.
constexpr uint16_t kPrimeMark = ParseGraphNode::kChartFlag1;
inline bool Primed(const ParseGraphNode* node) { return (node->flags & kPrimeMark) != 0; }

// The node whose child chain holds `node`; null for the root.
inline ParseGraphNode* ParentOf(const ParseGraphNode* node) {
  while (node->holder && !node->IsFirstChild()) node = node->holder;
  return node->holder;
}

// The last node of a node's child chain; null when it has no children.
inline ParseGraphNode* LastChild(ParseGraphNode* node) {
  return node->firstChild ? node->firstChild->LastSibling() : nullptr;
}

// Makes `replacement` (or null) the node `holder` links where it linked `old`.
inline void Relink(ParseGraphNode* holder, const ParseGraphNode* old, ParseGraphNode* replacement) {
  if (holder->firstChild == old) {
    holder->SetFirstChild(replacement);
  } else {
    holder->SetNextSibling(replacement);
  }
}

// The headword of a node's reading (with base, of its base reading: the lemma of an inflected
// form); "" without a reading. A node that restructuring put over a copy of a word to add its
// particle (InsertCopyWithChild: the same tag, no reading of its own, the copy a leaf and its first
// child) answers for the word, so that a rule testing the word's headword matches across it.
inline std::string NodeHeadword(const ParseGraphNode* node, bool base) {
  const ParseGraphNode* copy = node->firstChild;
  if (!node->entryPair && copy && copy->tag == node->tag && !copy->firstChild) node = copy;
  if (!node->entryPair || node->entryPair->finePOS.IsNull()) return {};
  FinePOS_EX finePOS = node->entryPair->finePOS;
  if (base && !finePOS.GetBaseFinePOS().IsNull()) finePOS = finePOS.GetBaseFinePOS();
  return finePOS.GetEntry().GetHeadword();
}

}  // namespace zr
