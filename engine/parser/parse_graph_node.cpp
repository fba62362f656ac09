// Links and copies of parse-tree nodes, and the arena that owns them.
#include "engine/parser/parse_graph_node.h"

#include <cstring>
#include <utility>
#include <vector>

namespace zr {

// Links parse-tree nodes by first child and next sibling, with a holder pointer back to the node
// that links to them: the parent for a first child, the previous sibling for a later one. The Set
// methods write both directions and the Detach methods clear both, but Set leaves the holder of a
// node it displaces as it was. Nodes live in an arena, and a copy is made in the arena of its
// source.
ParseGraphNode* ParseGraphNode::SetNextSibling(ParseGraphNode* node) {
  nextSibling = node;
  if (node) node->holder = this;
  return node;
}

ParseGraphNode* ParseGraphNode::SetFirstChild(ParseGraphNode* node) {
  firstChild = node;
  if (node) node->holder = this;
  return node;
}

ParseGraphNode* ParseGraphNode::DetachNextSibling() {
  ParseGraphNode* node = nextSibling;
  nextSibling = nullptr;
  if (node) node->holder = nullptr;
  return node;
}

ParseGraphNode* ParseGraphNode::DetachFirstChild() {
  ParseGraphNode* node = firstChild;
  firstChild = nullptr;
  if (node) node->holder = nullptr;
  return node;
}

// Needs a holder, so it cannot be called on a root. Any next sibling that node had is overwritten,
// and the old holder is returned, not node.
ParseGraphNode* ParseGraphNode::InsertBefore(ParseGraphNode* node) {
  ParseGraphNode* h = holder;
  if (h->firstChild == this) {
    h->SetFirstChild(node);
  } else {
    h->SetNextSibling(node);
  }
  node->SetNextSibling(this);
  return h;
}

ParseGraphNode* ParseGraphNode::LastSibling() {
  ParseGraphNode* node = this;
  while (node->nextSibling) node = node->nextSibling;
  return node;
}

// Later siblings hang from the node and so leave the tree with it. Nothing is freed here, as the
// arena owns the nodes.
void ParseGraphNode::DropSubtree(ParseGraphNode* node) {
  if (!node) return;
  if (ParseGraphNode* h = node->holder) {
    if (h->firstChild == node) h->firstChild = nullptr;
    if (h->nextSibling == node) h->nextSibling = nullptr;
    node->holder = nullptr;
  }
}

ParseGraphNode* ParseGraphNode::CloneNode(const ParseGraphNode& node) {
  ParseGraphNode* copy = node.Arena().NewNode();
  copy->tag = node.tag;
  std::memcpy(copy->featureText, node.featureText, sizeof node.featureText);
  copy->flags = node.flags;
  copy->roleMarks = node.roleMarks;
  copy->ruleId = node.ruleId;
  copy->spanExtent = node.spanExtent;
  copy->spanEnd = node.spanEnd;
  copy->outputStart = node.outputStart;
  copy->outputEnd = node.outputEnd;
  copy->sourceStart = node.sourceStart;
  copy->sourceEnd = node.sourceEnd;
  copy->text = node.text;
  copy->text2 = node.text2;
  copy->textKind = node.textKind;
  copy->readingKind = node.readingKind;
  // The copy gets a reading of its own, so resetting one leaves the other intact.
  if (node.entryPair) copy->entryPair = std::make_unique<NodeReading>(*node.entryPair);
  copy->features = node.features;
  return copy;
}

// Siblings after the given node are copied too. The explicit stack spares long sibling chains a
// deep recursion.
ParseGraphNode* ParseGraphNode::CloneTree(const ParseGraphNode* node) {
  if (!node) return nullptr;
  ParseGraphNode* root = CloneNode(*node);
  std::vector<std::pair<const ParseGraphNode*, ParseGraphNode*>> stack{{node, root}};
  while (!stack.empty()) {
    const auto [source, copy] = stack.back();
    stack.pop_back();
    if (source->firstChild) stack.push_back({source->firstChild, copy->SetFirstChild(CloneNode(*source->firstChild))});
    if (source->nextSibling) {
      stack.push_back({source->nextSibling, copy->SetNextSibling(CloneNode(*source->nextSibling))});
    }
  }
  return root;
}

// The node keeps its place and holder while its content moves down into the copy: X(c) with other
// Y becomes X(Y, X'(c)) when otherFirst, else X(X'(c), Y). The copy must be made before the text
// and reading are cleared.
void ParseGraphNode::InsertCopyWithChild(ParseGraphNode* node, ParseGraphNode* other, bool otherFirst) {
  ParseGraphNode* copy = CloneNode(*node);
  copy->SetFirstChild(node->DetachFirstChild());
  if (otherFirst) {
    node->SetFirstChild(other);
    other->SetNextSibling(copy);
  } else {
    node->SetFirstChild(copy);
    copy->SetNextSibling(other);
  }
  node->text.clear();
  node->text2.clear();
  node->entryPair.reset();
  node->textKind = 0;
  node->flags &= static_cast<uint16_t>(~(kHasReading | kChartBuilt));
}

ParseNodeArena::ParseNodeArena() = default;

ParseNodeArena::~ParseNodeArena() = default;

ParseGraphNode* ParseNodeArena::NewNode() {
  const size_t place = count_ % kBlockNodes;
  // Each block is allocated on its own, so node pointers stay valid as the list of blocks grows.
  if (place == 0) blocks_.push_back(std::make_unique<Block>());
  ParseGraphNode* node = &blocks_.back()->nodes[place];
  node->arena_ = this;
  ++count_;
  return node;
}

}  // namespace zr
