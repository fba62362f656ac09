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

}  // namespace zr
