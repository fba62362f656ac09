// The conversion rules and the conversion-code pass over small trees.
#include "engine/parser/conversion_code_pass.h"

#include <gtest/gtest.h>

#include "engine/dictionary/grammar_codes.h"
#include "engine/parser/conversion_rules.h"
#include "engine/parser/tests/grammar_fixture.h"

namespace zr {
namespace {

// A grammar whose rows carry the step lists under test (row r+1 has lists[r]).
GrammarTables GrammarWithSteps(const std::vector<std::vector<ConversionStep>>& lists) {
  GrammarTableData g = testing::TinyGrammar();
  g.steps.clear();
  for (const auto& list : lists) {
    GrammarRow row;
    row.fields[1] = 1;
    row.fields[7] = 0;
    row.fields[9] = static_cast<uint16_t>(g.steps.size());
    row.fields[8] = static_cast<uint16_t>(list.size());
    g.steps.insert(g.steps.end(), list.begin(), list.end());
    g.rows.push_back(row);
  }
  g.rows[1].fields[8] = 0;
  g.rows[1].fields[9] = 0;
  return GrammarTables::Load(SerializeGrammarTables(g));
}

// The arena of the trees the tests build; they live as long as the test program.
ParseNodeArena& TestNodes() {
  static ParseNodeArena nodes;
  return nodes;
}

// A node of `tag` with children of the given tags (each generated, so tag searches see them).
ParseGraphNode* Tree(int tag, const std::vector<int>& children, uint16_t row = 0) {
  ParseGraphNode* node = TestNodes().NewNode();
  node->tag = tag;
  node->ruleId = row;
  node->flags = ParseGraphNode::kGenerated;
  ParseGraphNode* last = nullptr;
  for (int child : children) {
    ParseGraphNode* c = TestNodes().NewNode();
    c->tag = child;
    c->flags = ParseGraphNode::kGenerated;
    last = last ? last->SetNextSibling(c) : node->SetFirstChild(c);
  }
  return node;
}

// Bracketed form: tag names, "text" for nodes with text.
std::string Show(const ParseGraphNode* node) {
  std::string out = node->tag ? GrammarCodeName(node->tag) : "\"" + node->text + "\"";
  if (!node->firstChild) return out;
  out += "[";
  for (const ParseGraphNode* c = node->firstChild; c; c = c->nextSibling)
    out += (c == node->firstChild ? "" : " ") + Show(c);
  return out + "]";
}

int Tag(const char* name) { return ActiveGrammarCodeNames().Find(name, 1); }

TEST(ConversionRulesTest, TableHasItsRowsAndFindsReorderings) {
  EXPECT_EQ(kConversionRules[0].number, 19);
  ASSERT_NE(FindConversionRule(93), nullptr);
  EXPECT_EQ(FindConversionRule(93)->sequence[4], 1);
  EXPECT_EQ(FindConversionRule(900)->termCount, 99);
  EXPECT_EQ(FindConversionRule(0), nullptr);
  EXPECT_EQ(FindConversionRule(42), nullptr);
  const uint16_t swap[] = {2, 1}, keepFirst[] = {1}, nqa[] = {2, 3, 1};
  EXPECT_EQ(FindReorderingRule(2, swap, 2)->number, 1);
  EXPECT_EQ(FindReorderingRule(2, keepFirst, 1)->number, 30);
  EXPECT_EQ(FindReorderingRule(3, nqa, 3)->number, 5);
  EXPECT_EQ(FindReorderingRule(4, swap, 2), nullptr);
  // Every row's terms occur at most once and within the term count.
  for (const ConversionRule& rule : kConversionRules) {
    if (rule.termCount == ConversionRule::kSurfaceTextTerms) continue;
    std::vector<int> seen(rule.termCount + 1, 0);
    for (int i = 0; i < ConversionRule::kMaxSequence && rule.sequence[i]; ++i) {
      if (rule.sequence[i] == ConversionRule::kNewNode) continue;
      ASSERT_LE(rule.sequence[i], rule.termCount) << rule.number;
      EXPECT_EQ(++seen[rule.sequence[i]], 1) << rule.number;
    }
  }
}

TEST(ConversionCodePassTest, RulesRearrangeDropAndWrapChildren) {
  const GrammarTables grammar = GrammarWithSteps({});
  const ConversionCodePass pass(grammar, {});
  const struct {
    uint16_t rule;
    std::vector<int> children;
    const char* expected;
  } cases[] = {
      {1, {Tag("NP"), Tag("VT01")}, "VP[VT01 NP]"},
      {30, {Tag("NP"), Tag("VT01")}, "VP[NP]"},
      {5, {Tag("AUX"), Tag("NP"), Tag("VP")}, "VP[NP VP AUX]"},
      {62, {Tag("NP"), Tag("VP")}, "VP[NP[NP Nom] VP]"},
      {60, {Tag("NP")}, "VP[NP[NP Nom_ga]]"},
      {64, {Tag("NP"), Tag("N"), Tag("VP")}, "VP[NP N[N Nom_ga] VP]"},
      {41, {Tag("NP"), Tag("N"), Tag("VP")}, "VP[NP[N] VP]"},
      {42, {Tag("NP"), Tag("VP")}, "VP[NP VP]"},  // no such rule: unchanged
  };
  for (const auto& c : cases) {
    ParseGraphNode* node = Tree(Tag("VP"), c.children);
    pass.ApplyConversionRule(node, c.rule);
    EXPECT_EQ(Show(node), c.expected) << "rule " << c.rule;
  }
}

TEST(ConversionCodePassTest, ATermCountThatDoesNotFitLeavesTheNodeAndIsReported) {
  const GrammarTables grammar = GrammarWithSteps({});
  std::vector<std::string> messages;
  const ConversionCodePass pass(grammar, {}, [&](const std::string& m) { messages.push_back(m); });
  ParseGraphNode* node = Tree(Tag("VP"), {Tag("NP")});
  pass.ApplyConversionRule(node, 5);
  ParseGraphNode* three = Tree(Tag("VP"), {Tag("NP"), Tag("N"), Tag("AUX")});
  pass.ApplyConversionRule(three, 1);
  EXPECT_EQ(Show(node), "VP[NP]");
  EXPECT_EQ(Show(three), "VP[NP N AUX]");
  EXPECT_EQ(messages, (std::vector<std::string>{"Data lacks enough terms for conv code 5",
                                                "Too many data terms for conv code 1"}));
}

TEST(ConversionCodePassTest, SurfaceTextRuleRunsOnlyInTheSecondPass) {
  const GrammarTables grammar = GrammarWithSteps({{{ConversionStep::kSeparator, 0}, {900, 0}}});
  const uint16_t row = static_cast<uint16_t>(grammar.Data().rows.size() - 1);
  int askedFirst = -1, askedCount = -1;
  const ConversionCodePass pass(grammar, [&](int first, int count) {
    askedFirst = first;
    askedCount = count;
    return std::string("New York");
  });
  ParseGraphNode* node = Tree(Tag("NP"), {Tag("N"), Tag("N")}, row);
  node->spanEnd = 5;
  node->spanExtent = 1;
  pass.ApplyConversionCodes(node, false);
  EXPECT_EQ(Show(node), "NP[N N]");
  pass.ApplyConversionCodes(node, true);
  EXPECT_EQ(node->text, "New York");
  EXPECT_EQ(node->firstChild, nullptr);
  EXPECT_EQ(askedFirst, 4);
  EXPECT_EQ(askedCount, 2);
}

TEST(ConversionCodePassTest, TaggedStepsFindSuccessiveDescendantsAndChildrenGoFirst) {
  // Row A: two steps on VP descendants; row B (on the inner node): rule 1.
  const GrammarTables grammar =
      GrammarWithSteps({{{1, static_cast<uint16_t>(Tag("VP"))}, {1, static_cast<uint16_t>(Tag("VP"))}}, {{1, 0}}});
  const uint16_t rowA = static_cast<uint16_t>(grammar.Data().rows.size() - 2);
  const ConversionCodePass pass(grammar, {});
  // S[VP(hidden)[NP BE] VP[ADJ AUX] VP[NP BE]]: the hidden VP lacks the generated flag, so the
  // search passes over it; the second step takes the next VP, not the one already used.
  ParseGraphNode* hidden = Tree(Tag("VP"), {Tag("NP"), Tag("BE")});
  hidden->flags = 0;
  ParseGraphNode* first = Tree(Tag("VP"), {Tag("ADJ"), Tag("AUX")});
  ParseGraphNode* second = Tree(Tag("VP"), {Tag("NP"), Tag("BE")});
  ParseGraphNode* root = Tree(Tag("S"), {}, rowA);
  root->SetFirstChild(hidden)->SetNextSibling(first)->SetNextSibling(second);
  pass.ApplyConversionCodes(root, false);
  EXPECT_EQ(Show(root), "S[VP[NP BE] VP[AUX ADJ] VP[BE NP]]");

  // Children are rewritten before their parent: the parent's rule sees the rewritten child.
  const uint16_t rowB = static_cast<uint16_t>(grammar.Data().rows.size() - 1);
  ParseGraphNode* outer = Tree(Tag("S"), {Tag("NP"), Tag("VP")}, rowB);
  outer->firstChild->nextSibling->ruleId = rowB;
  outer->firstChild->nextSibling->SetFirstChild(Tree(Tag("VT01"), {}))->SetNextSibling(Tree(Tag("N"), {}));
  pass.ApplyConversionCodes(outer, false);
  EXPECT_EQ(Show(outer), "S[VP[N VT01] NP]");
}

}  // namespace
}  // namespace zr
