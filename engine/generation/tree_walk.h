// Steps of the document-order walks over parse trees that transfer and restructuring share.
#pragma once

#include "engine/dictionary/grammar_code_constants.h"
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

// Nodes the forward searches pass over: "5SKIP", "CLOSEQ", "GONE" and "OPENQ".
inline bool IsTransparentNode(const ParseGraphNode* node) {
  namespace g = zr::grammar_code;
  return node->tag == g::k5Skip || node->tag == g::kCloseQ || node->tag == g::kGone || node->tag == g::kOpenQ;
}

// The first node after `node` that matches: transparent nodes are passed over, any other node
// with children is entered at its first child, and a childless other node ends the search.
template <typename Match>
ParseGraphNode* FindFollowing(ParseGraphNode* node, const ParseGraphNode* root, Match match) {
  for (ParseGraphNode* c = NextOutside(node, root); c;) {
    if (match(c)) return c;
    if (IsTransparentNode(c)) {
      c = NextOutside(c, root);
    } else if (c->firstChild) {
      c = c->firstChild;
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

// Calls visit on every node of the tree in pre-order, following the links as they are after
// each visit, so a visit may change the tree around the node it is given.
template <typename Visit>
void ForEachNode(ParseGraphNode* root, Visit visit) {
  for (ParseGraphNode* n = root; n; n = NextInPreOrder(n, root)) visit(n);
}

}  // namespace zr
