// Links and copies of parse-tree nodes, and the arena that owns them.
#include "engine/parser/parse_graph_node.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

class ParseGraphNodeTest : public ::testing::Test {
 protected:
  ParseGraphNode* Node(int tag) {
    ParseGraphNode* node = nodes_.NewNode();
    node->tag = tag;
    return node;
  }

  ParseNodeArena nodes_;
};

// The tags of a node's children, in order.
std::vector<int> ChildTags(const ParseGraphNode* node) {
  std::vector<int> tags;
  for (const ParseGraphNode* c = node->firstChild; c; c = c->nextSibling) tags.push_back(c->tag);
  return tags;
}

TEST_F(ParseGraphNodeTest, LinksKeepHolders) {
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
}

TEST_F(ParseGraphNodeTest, DropTakesANodeAndWhatFollowsItOutOfTheTree) {
  ParseGraphNode* root = Node(1);
  ParseGraphNode* a = root->SetFirstChild(Node(2));
  ParseGraphNode* b = a->SetNextSibling(Node(3));
  b->SetNextSibling(Node(4))->SetFirstChild(Node(5));
  // In the middle of a chain: the rest of the chain goes with it.
  ParseGraphNode::DropSubtree(b);
  EXPECT_EQ(a->nextSibling, nullptr);
  EXPECT_EQ(b->holder, nullptr);
  EXPECT_EQ(ChildTags(root), (std::vector<int>{2}));
  // A first child: the holder has no children left; a node without a holder and null are no-ops.
  ParseGraphNode::DropSubtree(a);
  EXPECT_EQ(root->firstChild, nullptr);
  ParseGraphNode::DropSubtree(root);
  ParseGraphNode::DropSubtree(nullptr);
  EXPECT_EQ(root->tag, 1);
}

TEST_F(ParseGraphNodeTest, TheArenaHandsOutBlankNodesThatKnowItAcrossItsBlocks) {
  // Enough nodes to fill several blocks; texts long enough to live on the heap, which the
  // sanitizers check are freed with the arena.
  std::vector<ParseGraphNode*> made;
  for (int i = 0; i < 100; ++i) {
    ParseGraphNode* node = nodes_.NewNode();
    EXPECT_EQ(node->tag, 0);
    EXPECT_EQ(node->firstChild, nullptr);
    EXPECT_EQ(node->outputStart, ParseGraphNode::kNoPosition);
    EXPECT_EQ(&node->Arena(), &nodes_);
    node->tag = i;
    node->text.assign(64, static_cast<char>('a' + i % 26));
    made.push_back(node);
  }
  EXPECT_EQ(nodes_.NodeCount(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(made[i]->tag, i);  // no node was handed out twice
    EXPECT_EQ(made[i]->text, std::string(64, static_cast<char>('a' + i % 26)));
  }
  ParseNodeArena other;
  ParseGraphNode* elsewhere = other.NewNode();
  elsewhere->text = made[0]->text;
  EXPECT_EQ(&ParseGraphNode::CloneNode(*elsewhere)->Arena(), &other);
  EXPECT_EQ(other.NodeCount(), 2u);
}

TEST_F(ParseGraphNodeTest, CloneTreeCopiesFieldsChildrenAndFollowingSiblings) {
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
  EXPECT_EQ(&copy->firstChild->Arena(), &nodes_);
  EXPECT_EQ(ParseGraphNode::CloneTree(nullptr), nullptr);
}

TEST_F(ParseGraphNodeTest, InsertCopyWithChildMakesThePhraseNodeAboveItsCopy) {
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
  }
}

TEST_F(ParseGraphNodeTest, DeepAndLongTreesAreWalkedWithoutRecursion) {
  // A right-branching chain 100,000 deep and a sibling chain as long: copy both.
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
}

}  // namespace
}  // namespace zr
