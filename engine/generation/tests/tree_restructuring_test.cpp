// The fixed restructuring passes over small trees written as text.
#include "engine/generation/tree_restructuring.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/generation/tests/atom_fixture.h"
#include "engine/generation/tests/tree_text.h"

namespace {

using namespace zr;

// Runs the restructuring passes one at a time over small trees and compares the result as text. A
// table-driven case is read by TreeReader, given feature texts where the pass needs them, reshaped
// by the pass and rendered back, and the pass's return value is checked as well. The two tests
// after the table set semantic atoms or intermediate tags directly on the nodes, since the text
// notation has no mark for them. Trees own their arenas, so each case starts from fresh nodes.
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
  // The walk stops when the listed texts run out, so later nodes keep what they had. In
  // "S0(NP(PRN) VP(NP VT01))" the order is S0, NP, PRN, VP, NP, VT01, which puts a sixth text on
  // VT01.
  while (!stack.empty() && i < c.featureTexts.size()) {
    ParseGraphNode* n = stack.back();
    stack.pop_back();
    // The copy is unbounded, so a case's text has to fit in the node's feature field together with
    // its terminator.
    std::strcpy(n->featureText[0], c.featureTexts[i++]);
    // The sibling is pushed before the child so that the child is popped first, which gives
    // pre-order. The root is excluded because a sibling of it would lie outside the tree under
    // test.
    if (n != root.get() && n->nextSibling) stack.push_back(n->nextSibling);
    if (n->firstChild) stack.push_back(n->firstChild);
  }
  // The pass must report whether it changed anything; the cases that expect false also expect the
  // input tree back unaltered.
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
        Case{"tense_between_coordinated_clauses",
             AddCoordinationTense,
             "VP!(VP BUT VP)",
             "VP!(VP Tns(Past) BUT VP)",
             true,
             {"", "C2____"}},
        Case{"no_coordination_tense_without_but",
             AddCoordinationTense,
             "VP!(VP ADV VP)",
             "VP!(VP ADV VP)",
             false,
             {"", "C2____"}},
        Case{"negation_after_a_negated_verb_phrase", AddNegationAfterCoordination, "S(VP(NEG-ADV VT01))",
             "S(VP(NEG-ADV VT01) NEG)", true},
        Case{"negation_before_the_final_tense", AddNegationInClause, "S0(NEG-ADV NP Present)",
             "S0(NEG-ADV NP NEG Present)", true},
        Case{"negation_inside_a_verb_phrase_is_not_the_clauses", AddNegationInClause, "S0(VP(NEG-ADV) Present)",
             "S0(VP(NEG-ADV) Present)", false},
        Case{"only_phrase_after_the_tense", AddOnlyPhrase, "S0(ADVONLY VP(VT01 Tns(Past)))",
             "S0(ADVONLY VP(VT01 Tns(Past) <<BAD>>=dakede-aru))", true},
        Case{"ga_for_a_noun_subject", ChooseSubjectParticles, "S(NP(N) Nom VP)", "S(NP(N) Nom=ga VP)", true},
        Case{"ha_for_a_pronoun_subject", ChooseSubjectParticles, "S(NP(PRN) Nom VP)", "S(NP(PRN) Nom=ha VP)", true},
        Case{"a_particle_with_text_is_kept", ChooseSubjectParticles, "S(NP(N) Nom=ha VP)", "S(NP(N) Nom=ha VP)", false},
        Case{"ga_inside_a_subordinate_clause", ChooseSubjectParticles, "Q1(NP!(N Nom))", "Q1(NP!(N Nom))", false},
        Case{"ga_for_a_primed_subject_inside_a_clause", ChooseSubjectParticles, "S1(NP!(N Nom))", "S1(NP!(N Nom=ga))",
             true},
        Case{"ha_for_the_topic_of_a_copula_pattern", ChooseSubjectParticles, "S(NP!(N Nom) NP! BE)",
             "S(NP!(N Nom=ha) NP! BE)", true},
        Case{"for_kept_with_a_following_sibling",
             DropForInNounComplements,
             "NP(N NCOMP(PREP NP))",
             "NP(N NCOMP(PREP NP))",
             false,
             {"", "", "", "for"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Restructuring, ExistenceVerbFollowsTheSubjectsAnimacy) {
  constexpr uint16_t kAll = 44, kAnimate = 49, kHuman = 198;
  // Each atom's row lists itself and the atoms above it. The row of kHuman contains kAnimate,
  // which ties a subject marked only as human to the animate atom.
  const SemanticTables tables = fixture::AtomHierarchy({
      {kAll, {{kAll, 0, 0}}},
      {kAnimate, {{kAll, 0, 0}, {kAnimate, 0, 20}}},
      {kHuman, {{kAll, 0, 0}, {kAnimate, 0, 20}, {kHuman, 0, 90}}},
  });
  // With a human subject BE becomes "i-" and BE-Neg "ina-"; with no atom set they become "ar-" and
  // "na-". The last row shows that a verb with another text, here "desu", is left alone even when
  // the subject is human.
  const struct {
    const char* in;
    bool human;
    const char* out;
  } cases[] = {
      {"S0(NP VPI(BE=BE))", true, "S0(NP VPI(BE=i-/VV))"},
      {"S0(NP VPI(BE=BE))", false, "S0(NP VPI(BE=ar-/VCr))"},
      {"S0(NP VPI(BE=BE-Neg))", true, "S0(NP VPI(BE=ina-/ADJ))"},
      {"S0(NP VPI(BE=BE-Neg))", false, "S0(NP VPI(BE=na-/ADJ))"},
      {"S0(NP VPI(BE=desu))", true, "S0(NP VPI(BE=desu))"},
  };
  for (const auto& c : cases) {
    fixture::TreeReader reader(c.in);
    fixture::Tree root = reader.Read();
    // The first child of the root is the NP subject in all these trees, so the atom is put there.
    if (c.human) root->firstChild->features[0].atoms[0] = kHuman;
    SetExistenceVerbs(root.get(), tables);
    EXPECT_EQ(fixture::Render(root.get()), c.out) << c.in << (c.human ? " human" : "");
  }
}

TEST(Restructuring, CollapseReplacesIntermediateNodesByTheirChildren) {
  // The tree is read with ordinary tags and edited afterwards, because the reader takes tags by
  // name and the intermediate ones are set here as numbers.
  fixture::TreeReader reader("S(NP(NP) PRD)");
  fixture::Tree root = reader.Read();
  // S( #(NP #(N ADJ)) PRD # ): nested intermediates, one without children.
  ParseGraphNode* outer = root->firstChild;
  outer->tag = 15001;
  // New nodes come from the arena of the tree itself and so live as long as it does.
  // SetNextSibling returns the node it linked, which lets the next lines go on building from it.
  ParseGraphNode* inner = outer->firstChild->SetNextSibling(outer->Arena().NewNode());
  inner->tag = 15002;
  inner->SetFirstChild(outer->Arena().NewNode())->tag = ActiveGrammarCodeNames().Find("N");
  inner->firstChild->SetNextSibling(outer->Arena().NewNode())->tag = ActiveGrammarCodeNames().Find("ADJ");
  outer->nextSibling->SetNextSibling(outer->Arena().NewNode())->tag = 15003;
  // Confirms the hand-built shape first, so that a mistake in the setup is not taken for a failure
  // of the pass.
  ASSERT_EQ(fixture::Render(root.get()), "S(#(NP #(N ADJ)) PRD #)");
  EXPECT_TRUE(CollapseLexicalNodes(root.get()));
  // Collapsing has to reach nested intermediates: the outer one gives way to NP and the inner
  // one's N and ADJ, all in their old order, while the childless third one leaves nothing behind.
  EXPECT_EQ(fixture::Render(root.get()), "S(NP N ADJ PRD)");
}

}  // namespace
