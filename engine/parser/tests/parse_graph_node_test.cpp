// Links, copies and deletion of parse-tree nodes.
#include "engine/parser/parse_graph_node.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

ParseGraphNode* Node(int tag) {
  auto* node = new ParseGraphNode;
  node->tag = tag;
  return node;
}

// The tags of a node's children, in order.
std::vector<int> ChildTags(const ParseGraphNode* node) {
  std::vector<int> tags;
  for (const ParseGraphNode* c = node->firstChild; c; c = c->nextSibling) tags.push_back(c->tag);
  return tags;
}

TEST(ParseGraphNodeTest, LinksKeepHolders) {
  ParseGraphNode* root = Node(1);
  ParseGraphNode* a = root->SetFirstChild(Node(2));
  ParseGraphNode* b = a->SetNextSibling(Node(3));
  EXPECT_EQ(a->holder, root);
  EXPECT_EQ(b->holder, a);
  EXPECT_TRUE(a->IsFirstChild());
  EXPECT_FALSE(b->IsFirstChild());
  EXPECT_FALSE(root->IsFirstChild());
  // Inserting before a first child makes the new node the first child.
  ParseGraphNode* n = Node(4);
  EXPECT_EQ(a->InsertBefore(n), root);
  EXPECT_EQ(ChildTags(root), (std::vector<int>{4, 2, 3}));
  EXPECT_EQ(a->holder, n);
  // Detaching clears both sides.
  ParseGraphNode* detached = n->DetachNextSibling();
  EXPECT_EQ(detached, a);
  EXPECT_EQ(a->holder, nullptr);
  ParseGraphNode::DeleteSubtree(a);
  ParseGraphNode::DeleteSubtree(root);
}

TEST(ParseGraphNodeTest, DeleteInTheMiddleOfAChainFreesTheRestAndClearsTheLink) {
  ParseGraphNode* root = Node(1);
  ParseGraphNode* a = root->SetFirstChild(Node(2));
  ParseGraphNode* b = a->SetNextSibling(Node(3));
  b->SetNextSibling(Node(4))->SetFirstChild(Node(5));
  ParseGraphNode::DeleteSubtree(b);
  EXPECT_EQ(a->nextSibling, nullptr);
  EXPECT_EQ(ChildTags(root), (std::vector<int>{2}));
  ParseGraphNode::DeleteSubtree(root);  // the sanitizers check that nothing leaks or is freed twice
}

TEST(ParseGraphNodeTest, CloneTreeCopiesFieldsChildrenAndFollowingSiblings) {
  ParseGraphNode* root = Node(1);
  ParseGraphNode* a = root->SetFirstChild(Node(2));
  a->text = "{猫}";
  a->features[0].atoms[0] = 198;
  a->SetNextSibling(Node(3))->SetFirstChild(Node(6));
  ParseGraphNode* copy = ParseGraphNode::CloneTree(root);
  EXPECT_EQ(copy->tag, 1);
  EXPECT_EQ(ChildTags(copy), (std::vector<int>{2, 3}));
  EXPECT_EQ(copy->firstChild->text, "{猫}");
  EXPECT_EQ(copy->firstChild->features[0].atoms[0], 198);
  EXPECT_EQ(copy->firstChild->nextSibling->firstChild->tag, 6);
  EXPECT_NE(copy->firstChild, a);
  EXPECT_EQ(ParseGraphNode::CloneTree(nullptr), nullptr);
  ParseGraphNode::DeleteSubtree(copy);
  ParseGraphNode::DeleteSubtree(root);
}

TEST(ParseGraphNodeTest, InsertCopyWithChildMakesThePhraseNodeAboveItsCopy) {
  for (bool otherFirst : {false, true}) {
    ParseGraphNode* np = Node(26);
    np->text = "{私}";
    np->flags = ParseGraphNode::kHasReading | ParseGraphNode::kChartBuilt | ParseGraphNode::kChartFlag1;
    np->textKind = 134;
    np->SetFirstChild(Node(33));
    ParseGraphNode* nom = Node(25);
    ParseGraphNode::InsertCopyWithChild(np, nom, otherFirst);
    EXPECT_EQ(ChildTags(np), otherFirst ? (std::vector<int>{25, 26}) : (std::vector<int>{26, 25}));
    const ParseGraphNode* copy = otherFirst ? np->firstChild->nextSibling : np->firstChild;
    EXPECT_EQ(copy->text, "{私}");
    EXPECT_EQ(copy->textKind, 134);
    EXPECT_EQ(ChildTags(copy), std::vector<int>{33});
    EXPECT_TRUE(np->text.empty());
    EXPECT_EQ(np->textKind, 0);
    EXPECT_EQ(np->flags, ParseGraphNode::kChartFlag1);
    ParseGraphNode::DeleteSubtree(np);
  }
}

TEST(ParseGraphNodeTest, DeepAndLongTreesAreWalkedWithoutRecursion) {
  // A right-branching chain 100,000 deep and a sibling chain as long: copy and delete both.
  ParseGraphNode* root = Node(1);
  ParseGraphNode* at = root;
  for (int i = 0; i < 100000; ++i) at = at->SetFirstChild(Node(2));
  at = root->firstChild;
  for (int i = 0; i < 100000; ++i) at = at->SetNextSibling(Node(3));
  ParseGraphNode* copy = ParseGraphNode::CloneTree(root);
  int depth = 0;
  for (const ParseGraphNode* n = copy->firstChild; n; n = n->firstChild) ++depth;
  int siblings = 0;
  for (const ParseGraphNode* n = copy->firstChild->nextSibling; n; n = n->nextSibling) ++siblings;
  EXPECT_EQ(depth, 100000);
  EXPECT_EQ(siblings, 100000);
  ParseGraphNode::DeleteSubtree(copy);
  ParseGraphNode::DeleteSubtree(root);
}

}  // namespace
}  // namespace zr
