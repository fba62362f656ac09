// The fixed restructuring passes over small trees written as text.
#include "engine/generation/tree_restructuring.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/generation/tests/tree_text.h"

namespace {

using namespace zr;

struct Case {
  const char* name;
  std::function<bool(ParseGraphNode*)> pass;
  const char* in;
  const char* out;
  bool changed;
  // featureText[0] of the nodes in pre-order, where a case needs it ("" leaves a node's empty)
  std::vector<const char*> featureTexts = {};
};

class RestructuringCases : public ::testing::TestWithParam<Case> {};

TEST_P(RestructuringCases, ReshapeTheTree) {
  const Case& c = GetParam();
  fixture::TreeReader reader(c.in);
  fixture::Tree root = reader.Read();
  size_t i = 0;
  std::vector<ParseGraphNode*> stack{root.get()};
  while (!stack.empty() && i < c.featureTexts.size()) {
    ParseGraphNode* n = stack.back();
    stack.pop_back();
    std::strcpy(n->featureText[0], c.featureTexts[i++]);
    if (n != root.get() && n->nextSibling) stack.push_back(n->nextSibling);
    if (n->firstChild) stack.push_back(n->firstChild);
  }
  EXPECT_EQ(c.pass(root.get()), c.changed);
  EXPECT_EQ(fixture::Render(root.get()), c.out);
}

// Tag 15001 and up print as "#": an intermediate node of the grammar.
INSTANTIATE_TEST_SUITE_P(
    Restructuring, RestructuringCases,
    ::testing::Values(
        Case{"object_particle_before_the_verb", AddObjectParticles, "VP(NP(N=猫/N) VT01=見-)",
             "VP(NP(NP(N=猫/N) Acc=-wo/PostP) VT01=見-)", true},
        Case{"object_particle_through_a_gone_node", AddObjectParticles, "VP(N=猫/N GONE VT01)",
             "VP(N(N=猫/N Acc=-wo/PostP) GONE VT01)", true},
        Case{"no_particle_when_a_word_intervenes", AddObjectParticles, "VP(N=猫/N ADV VT01)", "VP(N=猫/N ADV VT01)",
             false},
        Case{"past_tense_node_after_the_clause",
             AddClauseTense,
             "S0(NP(PRN) VP(NP VT01))",
             "S0(NP(PRN) VP(NP VT01) Tns(Past))",
             true,
             {"", "", "", "", "", "C2____"}},
        Case{"tense_verb_before_a_final_neg",
             AddClauseTense,
             "S0(NP VT01 NEG)",
             "S0(NP VT01 NEG Tns(Present))",
             true,
             {"", "", "S1____", ""}},
        Case{"no_tense_code_no_node", AddClauseTense, "S0(NP VT01)", "S0(NP VT01)", false},
        Case{"for_dropped", DropForInNounComplements, "NP(N NCOMP(PREP))", "NP(N NCOMP)", true, {"", "", "", "for"}},
        Case{"for_kept_with_a_following_sibling",
             DropForInNounComplements,
             "NP(N NCOMP(PREP NP))",
             "NP(N NCOMP(PREP NP))",
             false,
             {"", "", "", "for"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Restructuring, CollapseReplacesIntermediateNodesByTheirChildren) {
  fixture::TreeReader reader("S(NP(NP) PRD)");
  fixture::Tree root = reader.Read();
  // S( #(NP #(N ADJ)) PRD # ): nested intermediates, one without children.
  ParseGraphNode* outer = root->firstChild;
  outer->tag = 15001;
  ParseGraphNode* inner = outer->firstChild->SetNextSibling(new ParseGraphNode);
  inner->tag = 15002;
  inner->SetFirstChild(new ParseGraphNode)->tag = ActiveGrammarCodeNames().Find("N");
  inner->firstChild->SetNextSibling(new ParseGraphNode)->tag = ActiveGrammarCodeNames().Find("ADJ");
  outer->nextSibling->SetNextSibling(new ParseGraphNode)->tag = 15003;
  ASSERT_EQ(fixture::Render(root.get()), "S(#(NP #(N ADJ)) PRD #)");
  EXPECT_TRUE(CollapseLexicalNodes(root.get()));
  EXPECT_EQ(fixture::Render(root.get()), "S(NP N ADJ PRD)");
}

}  // namespace
