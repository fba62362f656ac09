// Steps of the document-order walks over parse trees that transfer and restructuring share.
#pragma once

#include "engine/generation/tree_links.h"
#include "engine/parser/parse_graph_node.h"

namespace zr {

// The next node after `node` in document order without entering it: its next sibling, else the
// next sibling of the nearest ancestor that has one; null once the climb reaches `root`.
inline ParseGraphNode* NextOutside(ParseGraphNode* node, const ParseGraphNode* root) {
  while (node && node != root) {
    if (node->nextSibling) return node->nextSibling;
    node = ParentOf(node);
  }
  return nullptr;
}

// The next node after `node` in pre-order below `root`: its first child, else NextOutside.
inline ParseGraphNode* NextInPreOrder(ParseGraphNode* node, const ParseGraphNode* root) {
  return node->firstChild ? node->firstChild : NextOutside(node, root);
}

// Calls visit on every node of the tree in pre-order, following the links as they are after
// each visit, so a visit may change the tree around the node it is given.
template <typename Visit>
void ForEachNode(ParseGraphNode* root, Visit visit) {
  for (ParseGraphNode* n = root; n; n = NextInPreOrder(n, root)) visit(n);
}

}  // namespace zr
