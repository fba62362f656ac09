// Grammar-driven expansion and slot filling over small trees and a grammar whose rows carry the
// generation groups under test.
#include "engine/generation/grammar_expansion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/tests/tree_fixture.h"
#include "engine/parser/tests/grammar_fixture.h"

namespace zr {
namespace {

// Builds small grammars in memory, expands hand-made trees with them and compares the resulting
// trees as text; slot filling is tested apart, on trees whose slot nodes are placed by hand and
// without a grammar. The tree's row number links the two halves of an expansion test: a node made
// with row 3 is expanded by the first row given to GrammarWithGroups. In the expected texts +
// marks a generated node and ' one with the 0x01 flag.
constexpr int kNP = 26, kN = 22, kPRN = 33, kART = 8, kNEG = 24, kPresent = 32, kADJ = 3, kS0 = 43, kQ1 = 35, kRC1 = 39,
              kCLthan1 = 301, kTempAux = 1150;  // "@TEMPAUX2"

struct RowGroups {
  std::vector<GenerationGroup> groups;  // firstItem relative to items
  std::vector<GenerationItem> items;
};

// A grammar whose row r+3 carries rows[r]'s groups and items.
GrammarTables GrammarWithGroups(const std::vector<RowGroups>& rows) {
  GrammarTableData g = testing::TinyGrammar();
  // Field 6 is a row's group count, so row 1 is left with no groups to expand.
  g.rows[1].fields[6] = 0;
  for (const RowGroups& r : rows) {
    GrammarRow row;
    row.fields[1] = 1;
    row.fields[6] = static_cast<uint16_t>(r.groups.size());
    // Field 7 is the index of the row's first group in the shared list, so it must be read before
    // the loop below adds to that list.
    row.fields[7] = static_cast<uint16_t>(g.groups.size());
    for (GenerationGroup group : r.groups) {
      // Turns the row's own item index into one for the shared list: with 4 items already stored,
      // 0 becomes 4. The row's items may only be inserted after this loop, or the offset would be
      // too large.
      group.firstItem = static_cast<uint16_t>(group.firstItem + g.items.size());
      g.groups.push_back(group);
    }
    g.items.insert(g.items.end(), r.items.begin(), r.items.end());
    g.rows.push_back(row);
  }
  return GrammarTables::Load(SerializeGrammarTables(g));
}

ParseGraphNode* Node(int tag, uint16_t row = ParseGraphNode::kSourceWordsRule, std::vector<ParseGraphNode*> kids = {}) {
  return testing::MakeTree(tag, kids, row);
}

struct Tree {
  // Plain pointer: Tree frees nothing.
  ParseGraphNode* root;
};

// Takes one daughter and has no items of its own.
const GenerationGroup kDaughter{0, 21, 0, 0};
// Closes a row's groups without taking a daughter; its items come after the last daughter taken.
GenerationGroup Last(uint8_t items, uint16_t first = 0) { return {0, 0, items, first}; }

TEST(ExpandByGrammar, RebuildsChildrenFromTheGroups) {
  struct Case {
    const char* what;
    RowGroups row;
    int daughters;
    const char* expected;
    int leftOver;
  };
  // The group list, not the tree, sets how many daughters are expected. Three daughter groups over
  // ART alone give ART and two GONE nodes. One daughter group over ART, N and PRN takes ART, adds
  // NEG, then appends N and PRN and returns 2.
  const Case cases[] = {
      {"trailing items after two daughters",
       {{kDaughter, kDaughter, Last(2)}, {{kNEG, 21, 0}, {kPresent, 21, 0}}},
       2,
       "S0(ART N NEG+ Present+)",
       0},
      {"missing daughters become GONE", {{kDaughter, kDaughter, kDaughter, Last(0)}, {}}, 1, "S0(ART GONE+ GONE+)", 0},
      {"an item before its group's daughter, primed",
       {{{0, 21, 1, 0}, kDaughter, Last(0)}, {{kNEG, 22, 0}}},
       2,
       "S0(NEG+' ART N)",
       0},
      {"an item takes the next two produced nodes as children",
       {{{0, 21, 1, 0}, kDaughter, Last(0)}, {{kADJ, 21, 2}}},
       2,
       "S0(ADJ+(ART N))",
       0},
      {"a slot marker between the daughters",
       {{kDaughter, {0, 24, 0, 0}, kDaughter, Last(0)}, {}},
       2,
       "S0(ART <e>+ N)",
       0},
      {"left-over daughters are appended and counted",
       {{kDaughter, Last(1)}, {{kNEG, 21, 0}}},
       3,
       "S0(ART NEG+ N PRN)",
       2},
  };
  for (const Case& c : cases) {
    const GrammarTables tables = GrammarWithGroups({c.row});
    const int tags[] = {kART, kN, kPRN};
    std::vector<ParseGraphNode*> kids;
    for (int i = 0; i < c.daughters; ++i) kids.push_back(Node(tags[i]));
    Tree tree{Node(kS0, 3, kids)};
    EXPECT_EQ(ExpandByGrammar(tree.root, tables), c.leftOver) << c.what;
    EXPECT_EQ(testing::ShowTree(tree.root), c.expected) << c.what;
  }
}

TEST(ExpandByGrammar, ExpandsBottomUpAndLeavesRowlessNodes) {
  const GrammarTables tables = GrammarWithGroups({{{kDaughter, Last(1)}, {{kNEG, 21, 0}}}});
  Tree tree{Node(kS0, 3, {Node(kNP, 3, {Node(kN)}), Node(kPRN, 0, {Node(kN)})})};
  // The inner NP uses up its N and leaves nothing over. S0 has one daughter group for two
  // children, so NP is taken and PRN is the one left over; PRN has row 0 and keeps its N
  // unchanged.
  EXPECT_EQ(ExpandByGrammar(tree.root, tables), 1);
  EXPECT_EQ(testing::ShowTree(tree.root), "S0(NP(N NEG+) NEG+ PRN(N))");
}

TEST(ExpandByGrammar, DissolvesAuxiliaryNodesIntoTheirChildren) {
  // The item first takes ART and N as its children, then gives way to them, so both end up
  // directly under S0.
  const GrammarTables tables = GrammarWithGroups({{{{0, 21, 1, 0}, kDaughter, Last(0)}, {{kTempAux, 21, 2}}}});
  Tree tree{Node(kS0, 3, {Node(kART), Node(kN)})};
  ExpandByGrammar(tree.root, tables);
  EXPECT_EQ(testing::ShowTree(tree.root), "S0(ART N)");
}

TEST(ExpandByGrammar, GeneratedNounsTakeTheFeaturesOfTheirNounChild) {
  const GrammarTables tables = GrammarWithGroups({{{{0, 21, 1, 0}, kDaughter, Last(0)}, {{kNP, 21, 2}}}});
  ParseGraphNode* noun = Node(kN);
  ParseFeatureSpec(noun->features, "N human");
  Tree tree{Node(kS0, 3, {Node(kART), noun})};
  ExpandByGrammar(tree.root, tables);
  // The first child is the generated NP that now holds ART and the noun; its record must match the
  // noun's, although the noun is its second child.
  const FeatureRecord& record = tree.root->firstChild->features[0];
  EXPECT_EQ(record.flags & 0x0F, 0x03);
  EXPECT_EQ(record.atoms[0], SemanticAtomCode("human"));
}

TEST(FillSlots, MovesConstituentsIntoTheirSlots) {
  // Returns the node it marks, so that calls can be nested inside the tree expressions below.
  auto generated = [](ParseGraphNode* n, bool primed = false) {
    n->flags |= ParseGraphNode::kGenerated | (primed ? 0x01 : 0);
    return n;
  };
  struct Case {
    const char* what;
    ParseGraphNode* root;
    const char* expected;
  };
  // A filler is moved, not copied: the NP under RC1 leaves its place to RCOMP and reappears where
  // <e> stood. With two <t2> slots and one primed candidate, the last slot is filled and the first
  // stays.
  const Case cases[] = {
      {"a relative clause's noun phrase fills <e>",
       Node(kRC1, 0, {Node(kNP, 0, {Node(kN)}), Node(kS0, 0, {Node(kPRN), generated(Node(kTagSlotE))})}),
       "RC1(RCOMP+ S0(PRN NP(N)))"},
      {"a question clause gets QCOMP", Node(kQ1, 0, {Node(kNP), Node(kS0, 0, {generated(Node(kTagSlotE))})}),
       "Q1(QCOMP+ S0(NP))"},
      {"<e> without a clause above stays", Node(kS0, 0, {Node(kNP), generated(Node(kTagSlotE))}), "S0(NP <e>+)"},
      {"a primed class-8 word fills the last <t2>",
       Node(kS0, 0, {generated(Node(kTagSlotT2)), generated(Node(kTagSlotT2)), generated(Node(kCLthan1), true)}),
       "S0(<t2>+ CL_than1+')"},
      {"<t2> without a primed candidate stays", Node(kS0, 0, {generated(Node(kTagSlotT2)), Node(kCLthan1)}),
       "S0(<t2>+ CL_than1)"},
      {"an AUX inside a generated child fills <t3>",
       Node(kS0, 0, {generated(Node(kTagSlotT3)), generated(Node(kNP, 0, {Node(kTagAux)}))}), "S0(AUX NP+)"},
      {"a following generated S1 fills <t4>",
       Node(kS0, 0, {Node(kNP, 0, {Node(kN, 0, {generated(Node(kTagSlotT4))})}), generated(Node(kTagS1))}),
       "S0(NP(N(S1+)))"},
  };
  for (const Case& c : cases) {
    Tree tree{c.root};
    FillSlots(tree.root);
    EXPECT_EQ(testing::ShowTree(tree.root), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace zr
