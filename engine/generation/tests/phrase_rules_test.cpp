// Phrase-rule notation and its matching over small trees.
#include "engine/generation/phrase_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/japanese_symbols.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/tests/tree_fixture.h"

namespace zr {
namespace {

// Exercises the phrase-rule notation in two stages: rule text is parsed and its elements are read
// back field by field, then whole rules are applied to small trees. For the second stage the rule
// goes into text2 of a carrier node, the rules are applied from the root, and the changed tree is
// compared as bracketed text. Tag names are looked up in the active grammar codes, so expectations
// are written as names and not as numbers. Nodes come from the fixtures' shared arena and are not
// freed between cases.
int Tag(const char* name) { return ActiveGrammarCodeNames().Find(name); }

TEST(ParsePhraseRule, ReadsTheElements) {
  PhraseRule rule;
  // Braces serve both as the outer bracket of the third element and, inside it, around "x y", so
  // this text also checks that the two uses are told apart.
  ASSERT_TRUE(ParsePhraseRule("(for :=wo :PostP) [??VT* :#N-no] { ?*NP'{x y} :+ <ab> :Bogus}(new_york)", rule));
  ASSERT_EQ(rule.count, 4);
  const PhraseElement& a = rule.elements[0];
  EXPECT_EQ(a.kind, PhraseElement::kHeadword);
  EXPECT_EQ(a.name, "for");
  EXPECT_EQ(a.operation, PhraseElement::kLastChild);
  EXPECT_EQ(a.actionText, "wo");
  EXPECT_EQ(a.newCategory, JapaneseSymbolIndex("PostP"));
  const PhraseElement& b = rule.elements[1];
  EXPECT_EQ(b.repetition, PhraseElement::kGap);
  // One question mark reads as zero-or-more and two as a gap; a star after the name asks for a
  // prefix match, and a star before it for a suffix match.
  EXPECT_EQ(b.kind, PhraseElement::kTagName);
  EXPECT_EQ(b.name, "VT");
  EXPECT_TRUE(b.prefix);
  EXPECT_EQ(b.operation, PhraseElement::kItself);
  EXPECT_EQ(b.newTag, Tag("N"));
  // The hyphen that ends the tag name stays part of the action text, whereas ":=wo" above has no
  // hyphen and stores just "wo".
  EXPECT_EQ(b.actionText, "-no");
  const PhraseElement& c = rule.elements[2];
  EXPECT_EQ(c.repetition, PhraseElement::kZeroOrMore);
  EXPECT_TRUE(c.suffix);
  EXPECT_TRUE(c.primed);
  EXPECT_EQ(c.name, "NP");
  EXPECT_EQ(c.braced, "x y");
  EXPECT_EQ(c.operation, PhraseElement::kInsertWithChild);
  EXPECT_EQ(c.angleText, "ab");
  EXPECT_EQ(c.newCategory, 1) << "an unknown category is <<UNKNOWN>>";
  const PhraseElement& d = rule.elements[3];
  // An underscore in a headword is read as a space.
  EXPECT_EQ(d.name, "new york");
  EXPECT_EQ(d.operation, PhraseElement::kNoOperation);
}

TEST(ParsePhraseRule, StaysWithinBoundsAndLimits) {
  struct Case {
    std::string text;
    bool ok;
    int count;
    std::string name, braced, actionText;
    int newTag;
  };
  // Missing closing brackets are tolerated, and overlong parts are cut instead of refused: 40
  // letters of name keep 30, and 100 braced characters keep 81. Too many elements refuse the rule
  // and leave count at 0, while blank text is accepted with no elements.
  const Case cases[] = {
      {"(NP :@NOSUCHTAG-ga", true, 1, "NP", "", "-ga", 0},
      {"(NP{abc", true, 1, "NP", "abc", "", 0},
      {"(NP :", true, 1, "NP", "", "", 0},
      {"(" + std::string(40, 'A') + ")", true, 1, std::string(30, 'A'), "", "", 0},
      {"(NP{" + std::string(100, 'x') + "})", true, 1, "NP", std::string(81, 'x'), "", 0},
      {"(A)(A)(A)(A)(A)(A)(A)(A)(A)(A)(A)", false, 0, "", "", "", 0},
      {"   ", true, 0, "", "", "", 0},
  };
  for (const Case& c : cases) {
    PhraseRule rule;
    EXPECT_EQ(ParsePhraseRule(c.text, rule), c.ok) << c.text;
    ASSERT_EQ(rule.count, c.count) << c.text;
    if (c.count == 0) continue;
    EXPECT_EQ(rule.elements[0].name, c.name) << c.text;
    EXPECT_EQ(rule.elements[0].braced, c.braced) << c.text;
    EXPECT_EQ(rule.elements[0].actionText, c.actionText) << c.text;
    EXPECT_EQ(rule.elements[0].newTag, c.newTag) << c.text;
  }
}

ParseGraphNode* Node(const char* tag, std::vector<ParseGraphNode*> kids = {}) {
  return testing::MakeTree(Tag(tag), kids);
}

TEST(ApplyDictionaryPhraseRules, MatchesBackwardsAndActs) {
  struct Case {
    const char* what;
    std::vector<const char*> before;  // tags of the carrier's preceding siblings ("NP" holds an N)
    const char* rule;
    const char* expected;
  };
  // Matching starts at the sibling just before the carrier and takes the rule's elements from last
  // to first. With ART ADV ADV and "(ART :#GONE)(?ADV)", ?ADV takes both adverbs and then ART is
  // matched and retagged. Actions wait until the whole rule has matched, which is why "(PRN
  // :#GONE)(NP :#GONE)" leaves NP as it was.
  const Case cases[] = {
      {"insert after", {"NP"}, "(NP :@-wo :PostP)", "S0(NP(N) _\"-wo\":PostP VT01)"},
      {"the last child of a non-matching node is tried", {"NP"}, "(N :#PRN)", "S0(NP(PRN) VT01)"},
      {"last child", {"NP"}, "(NP :=-ha)", "S0(NP(N\"-ha\") VT01)"},
      {"insert with child", {"NP"}, "(NP :+Nom-ga)", "S0(NP(NP(N) Nom\"-ga\") VT01)"},
      {"an angle text wins over the action text", {"NP"}, "(NP :=-ha <wa>)", "S0(NP(N\"wa\") VT01)"},
      {"a gap passes over other words", {"ART", "ADV"}, "(??ART :#GONE)", "S0(GONE ADV VT01)"},
      {"without a gap a non-matching word stops", {"ART", "ADV"}, "(ART :#GONE)", "S0(ART ADV VT01)"},
      {"zero or more matches nothing", {"ART"}, "(ART :#GONE)(?NP)", "S0(GONE VT01)"},
      {"zero or more matches several", {"ART", "ADV", "ADV"}, "(ART :#GONE)(?ADV)", "S0(GONE ADV ADV VT01)"},
      {"a partial match changes nothing", {"NP"}, "(PRN :#GONE)(NP :#GONE)", "S0(NP(N) VT01)"},
      {"an unknown tag still sets text and category", {"NP"}, "(NP :#NOSUCH-ni :ADV)", "S0(NP\"-ni\":ADV(N) VT01)"},
      {"GONE words are passed over", {"ART", "GONE"}, "(ART :#PRN)", "S0(PRN GONE VT01)"},
      {"headwords need an entry", {"NP"}, "(for :#GONE)", "S0(NP(N) VT01)"},
      // A '*' before a tag name matches the end of the name. Rule names are ASCII and are matched
      // against grammar-code names, so the character-boundary walk never meets a Shift-JIS byte
      // here (lexical_strings_test covers it).
      {"a suffix matches the end of a tag name", {"NP"}, "(*P :#GONE)", "S0(GONE(N) VT01)"},
      {"a suffix matches the whole tag name", {"NP"}, "(*NP :#GONE)", "S0(GONE(N) VT01)"},
      {"a suffix that ends no tag name matches nothing", {"NP"}, "(*X :#GONE)", "S0(NP(N) VT01)"},
  };
  for (const Case& c : cases) {
    std::vector<ParseGraphNode*> kids;
    // NP is given an N child so that the cases which descend to a last child, or write text on it,
    // have a node to reach.
    for (const char* tag : c.before) kids.push_back(std::string(tag) == "NP" ? Node("NP", {Node("N")}) : Node(tag));
    ParseGraphNode* carrier = Node("VT01");
    carrier->text2 = c.rule;
    kids.push_back(carrier);
    ParseGraphNode* root = Node("S0", kids);
    ApplyDictionaryPhraseRules(root);
    EXPECT_EQ(testing::ShowTree(root), c.expected) << c.what;
  }
}

TEST(ApplyDictionaryPhraseRules, ClimbsOutOfAFirstChild) {
  ParseGraphNode* carrier = Node("VT01");
  carrier->text2 = "(ART :#GONE)";
  // The carrier is the first child of VP and has no preceding sibling, so the match has to go on
  // with what precedes VP, the ART.
  ParseGraphNode* root = Node("S0", {Node("ART"), Node("VP", {carrier, Node("NP")})});
  ApplyDictionaryPhraseRules(root);
  EXPECT_EQ(testing::ShowTree(root), "S0(GONE VP(VT01 NP))");
}

}  // namespace
}  // namespace zr
