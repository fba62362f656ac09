// The transfer-rule interpreter over small trees: rules compiled from source text, applied to a
// tree written as text, the result rendered back. Also the shipped core rules in the three
// politeness settings, the option gates and masks, the trigger prefilter and the budget.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/transfer_graph.h"
#include "engine/generation/transfer_rules.h"
#include "engine/parser/sentence_context.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/generation/tests/atom_fixture.h"
#include "engine/generation/tests/tree_text.h"
#include "tools/xferc/transfer_compiler.h"

namespace {

using namespace zr;

// Compiles rules from source text, applies them to a tree written as text and compares the
// rendered result. Compile and Apply carry most tests; those that set node fields directly, such
// as feature text or semantic atoms, read the tree themselves and call ApplyTransferRules. In a
// tree, "=" gives a node's text, "/" its category, "!" a primed tag, "@" a headword and ">" a
// lemma; the last two are not rendered. Further tests look into the row index, the budget and the
// generator that drives the rules for a whole sentence.
TransferOptions Options(int politeness = kPolitenessDa, int removeYou = 0, int showGlom = 0) {
  TransferOptions options{};
  options[kOptionPoliteness] = politeness;
  options[kOptionRemoveYou] = removeYou;
  options[kOptionShowGlom] = showGlom;
  return options;
}

// Writes the compiled table out and loads it back instead of using the data directly, so the tests
// built on it cover the stored form too.
TransferRuleTable Compile(const std::string& source) {
  const xferc::CompileResult result = xferc::CompileTransferRules({{"t.xfr", source}});
  // The message operand is evaluated only when the check fails, so front() is not called on an
  // empty list. ASSERT_TRUE cannot be used here, since it needs a function returning void.
  EXPECT_TRUE(result.errors.empty()) << result.errors.front();
  return TransferRuleTable::Load(WriteTransferRuleTable(result.data));
}

// Compiles the shipped rule source itself, so an edit to that file can change the results expected
// below. ZR_TRANSFER_SOURCE_DIR must be defined as a string by the build.
TransferRuleTable CoreRules() {
  std::ifstream in(std::string(ZR_TRANSFER_SOURCE_DIR) + "/10-core.xfr");
  std::ostringstream text;
  text << in.rdbuf();
  return Compile(text.str());
}

// The rules edit the tree in place. A fresh tree is read on each call, so one table can serve
// several calls without results leaking from one to the next.
std::string Apply(const TransferRuleTable& table, const std::string& tree, const TransferOptions& options,
                  bool singleNodeOnly = false) {
  fixture::TreeReader reader(tree);
  fixture::Tree root = reader.Read();
  ApplyTransferRules(root.get(), options, singleNodeOnly, table);
  return fixture::Render(root.get());
}

struct Case {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  // The number after "do" picks the pattern entry to change, counting from 1. An entry that
  // matched no node still counts: in zero_or_more_with_none the PRD remains entry 3.
  const char* rules;
  const char* in;
  // The whole tree is compared, so a case also proves that the nodes it leaves out of the pattern
  // stay untouched.
  const char* out;
};

// A plain entry after ";" must match the next leaf, with GONE leaves passed over. "..." lets the
// search pass other nodes first, "*" takes zero or more matches, and "^" may test the same node
// again. With [tag=N] ; [tag=PRD], the tree S(NP(N ADJ) PRD) therefore stays as it is, while
// S(NP(N GONE) PRD) gets its text.
class PatternCases : public ::testing::TestWithParam<Case> {};

TEST_P(PatternCases, RewritesTheTree) {
  const Case& c = GetParam();
  EXPECT_EQ(Apply(Compile(c.rules), c.in, Options()), c.out);
}

// Many cases come in pairs, one that matches and one that just misses, so keep both when changing
// either. An ending edit shows the finer points: "k-" to "ki-" turns 書k- into 書ki-, but "u-" to
// "ita" on 見-, which lacks the "u", gives 見-a. In the wildcard rewrite, \1 and \2 stand for what
// the two stars took, so 本を読む becomes 読むが本. Retagging a node as GONE also drops its text, category
// and children.
INSTANTIATE_TEST_SUITE_P(
    Transfer, PatternCases,
    ::testing::Values(
        Case{"exact_next_leaf", "rule r match [tag=N] ; [tag=PRD] do 2: text:=\"。\"", "S(NP(N) PRD)",
             "S(NP(N) PRD=。)"},
        Case{"exact_stops_at_other_leaf", "rule r match [tag=N] ; [tag=PRD] do 2: text:=\"。\"", "S(NP(N ADJ) PRD)",
             "S(NP(N ADJ) PRD)"},
        Case{"gone_is_transparent", "rule r match [tag=N] ; [tag=PRD] do 2: text:=\"。\"", "S(NP(N GONE) PRD)",
             "S(NP(N GONE) PRD=。)"},
        Case{"gap_passes_over_nodes", "rule r match [tag=N] ; ...[tag=PRD] do 2: text:=\"。\"", "S(NP(N ADJ) ADV PRD)",
             "S(NP(N ADJ) ADV PRD=。)"},
        Case{"zero_or_more_with_none", "rule r match [tag=N] ; *[tag=ADJ] ; [tag=PRD] do 3: text:=\"x\"", "S(N PRD)",
             "S(N PRD=x)"},
        Case{"zero_or_more_with_two", "rule r match [tag=N] ; *[tag=ADJ] ; [tag=PRD] do 3: text:=\"x\"",
             "S(N ADJ ADJ PRD)", "S(N ADJ ADJ PRD=x)"},
        Case{"search_never_climbs_above_root", "rule r match [tag=N] ; [tag=S] do 1: text:=\"x\"", "S(N)", "S(N)"},
        Case{"adjacent_entry_tries_the_same_node", "rule r match [tag=N] ; ^[ja=\"猫\"] do 2: cat:=N", "S(N=猫)",
             "S(N=猫/N)"},
        Case{"japanese_suffix_pattern", "rule r match [ja=\"*k-\"] do 1: end:\"k-\"->\"ki-\"", "S(VT01=書k-)",
             "S(VT01=書ki-)"},
        Case{"ending_that_does_not_fit_appends_the_rest", "rule r match [ja=\"*-\"] do 1: end:\"u-\"->\"ita\"",
             "S(VT01=見-)", "S(VT01=見-a)"},
        Case{"beginning_replaced", "rule r match [tag=N] do 1: begin:\"o\"->\"go\"", "S(N=oyasumi)", "S(N=goyasumi)"},
        Case{"capture_and_paste", "rule r match [tag=N cap=1] ; [tag=PRD] do 2: paste 1", "S(NP(N=猫) PRD)",
             "S(NP(N=猫) PRD N=猫)"},
        Case{"insert_before", "rule r match [tag=N] do 1: +before{ tag:=ADJ text:=\"x\" }", "S(N)", "S(ADJ=x N)"},
        Case{"insert_after_is_visited_but_not_rematched", "rule r match [tag=N ja=\"猫\"] do 1: +after{ tag:=N }",
             "S(N=猫)", "S(N=猫 N)"},
        Case{"gone_clears_children_and_text", "rule r match [tag=NP] do 1: tag:=GONE", "S(NP=x/N(N=猫))", "S(GONE)"},
        Case{"child_count_ignores_gone_leaves", "rule r match [tag=NP kids=1] do 1: text:=\"one\"",
             "S(NP(N GONE) NP(N N))", "S(NP=one(N GONE) NP(N N))"},
        Case{"child_count_at_least", "rule r match [tag=NP kids=2+] do 1: text:=\"many\"", "S(NP(N GONE) NP(N N))",
             "S(NP(N GONE) NP=many(N N))"},
        Case{"ancestor_path_through_primed_parent", "rule r match [tag=N anc=\"NP S\"] do 1: text:=\"x\"",
             "S(NP!(NP(N)))", "S(NP!(NP(N=x)))"},
        Case{"left_edge_of_sentence", "rule r match [tag=N left=\"\"] do 1: text:=\"first\"", "S(GONE NP(N N))",
             "S(GONE NP(N=first N))"},
        // A label opens on a node and closes on a later one when the two span one constituent.
        Case{"label_spans_one_constituent", "rule r match [tag=ADJ label=NP] ; ...[tag=N endlabel] do 2: text:=\"x\"",
             "S(NP(ADJ N) VP)", "S(NP(ADJ N=x) VP)"},
        Case{"label_across_two_constituents", "rule r match [tag=ADJ label=NP] ; ...[tag=N endlabel] do 2: text:=\"x\"",
             "S(NP(ADJ) NP(N))", "S(NP(ADJ) NP(N))"},
        Case{"label_not_at_the_start_of_its_phrase",
             "rule r match [tag=ADJ label=NP] ; ...[tag=N endlabel] do 2: text:=\"x\"", "S(NP(PRN ADJ N))",
             "S(NP(PRN ADJ N))"},
        Case{"label_not_at_the_end_of_its_phrase",
             "rule r match [tag=ADJ label=NP] ; ...[tag=N endlabel] do 2: text:=\"x\"", "S(NP(ADJ N ADV))",
             "S(NP(ADJ N ADV))"},
        Case{"label_through_nested_phrases",
             "rule r match [tag=ADJ label=NP] ; ...[tag=PRN endlabel] do 2: text:=\"x\"", "S(NP(NP(ADJ N) PRN))",
             "S(NP(NP(ADJ N) PRN=x))"},
        Case{"label_of_a_primed_tag", "rule r match [tag=ADJ label=NP'] ; ...[tag=N endlabel] do 2: text:=\"x\"",
             "S(NP(ADJ N) NP!(ADJ N))", "S(NP(ADJ N) NP!(ADJ N=x))"},
        // A clause test keeps a search in the clause of the entry before it: it neither runs on
        // into the next clause nor takes the node of a clause inside its own.
        Case{"clause_test_stops_at_the_clause_end",
             "rule r match [tag=BE] ; ...[tag=Past inclause] do 1: text:=\"was\"",
             "S(CS(S0(NP BE Tns(Present)) CONJ) S0(NP VT01 Tns(Past)))",
             "S(CS(S0(NP BE Tns(Present)) CONJ) S0(NP VT01 Tns(Past)))"},
        Case{"clause_test_within_the_clause", "rule r match [tag=BE] ; ...[tag=Past inclause] do 1: text:=\"was\"",
             "S(CS(S0(NP BE ADV Tns(Past)) CONJ) S0(NP VT01 Tns(Present)))",
             "S(CS(S0(NP BE=was ADV Tns(Past)) CONJ) S0(NP VT01 Tns(Present)))"},
        Case{"clause_test_passes_over_an_inner_clause",
             "rule r match [tag=NEG-PRN] ; ...[tag=NEG inclause] do 2: text:=\"nai\"",
             "S(S0(NP(NEG-PRN) VP(CONJthat S0(NP VT01 Tns(NEG Past)) 5To VT16) Tns(NEG Present)))",
             "S(S0(NP(NEG-PRN) VP(CONJthat S0(NP VT01 Tns(NEG Past)) 5To VT16) Tns(NEG=nai Present)))"},
        Case{"clause_test_of_a_relative_clause", "rule r match [tag=Not] ; ...[tag=Present inclause] do 2: text:=\"x\"",
             "S(S0(NP(RC1(VP Not BE) N) VP Tns(Present)))", "S(S0(NP(RC1(VP Not BE) N) VP Tns(Present)))"},
        Case{"gap_without_clause_test_crosses", "rule r match [tag=BE] ; ...[tag=Past] do 1: text:=\"was\"",
             "S(CS(S0(NP BE Tns(Present)) CONJ) S0(NP VT01 Tns(Past)))",
             "S(CS(S0(NP BE=was Tns(Present)) CONJ) S0(NP VT01 Tns(Past)))"},
        Case{"japanese_wildcard_test", "rule r match [jawild=\"*を*\"] do 1: tag:=GONE", "S(N=猫を見る N=猫 N)",
             "S(GONE N=猫 N)"},
        Case{"japanese_wildcard_one_character", "rule r match [jawild=\"?\"] do 1: text:=\"x\"", "S(N=猫 N=猫猫 N)",
             "S(N=x N=猫猫 N)"},
        Case{"japanese_wildcard_rewrite", "rule r match [tag=VT01] do 1: wild:\"*を*\"->\"\\2が\\1\"",
             "S(VT01=本を読む VT01=読む)", "S(VT01=読むが本 VT01=読む)"},
        Case{"right_edge_of_np", "rule r match [tag=N right=NP] do 1: text:=\"last\"", "S(NP(N N) VT01)",
             "S(NP(N N=last) VT01)"},
        Case{"headword_and_lemma", "rule r match [hw=did lemma=do] do 1: tag:=GONE", "S(AUX@did>do AUX@does)",
             "S(GONE AUX)"},
        // The node that restructuring puts over a word to add its object particle answers for the
        // word; a phrase of another tag above a word, or a wrapper over a phrase, does not.
        Case{"particle_wrapper_has_its_words_headword",
             "rule r match [tag=WHQ hw=what lemma=what] ; [tag=VT01] do 2: text:=\"x\"", "S(WHQ(WHQ@what Acc) VT01)",
             "S(WHQ(WHQ Acc) VT01=x)"},
        Case{"phrase_of_another_tag_has_no_headword", "rule r match [tag=NP hw=what] do 1: text:=\"x\"",
             "S(NP(WHQ@what Acc))", "S(NP(WHQ Acc))"},
        Case{"wrapper_over_a_phrase_has_no_headword", "rule r match [tag=NP hw=cat] do 1: text:=\"x\"",
             "S(NP(NP(N@cat) Acc))", "S(NP(NP(N) Acc))"}),
    [](const auto& info) { return std::string(info.param.name); });

// In a feature test the letter C stands for a class of letters: "C1" accepts "S1__". It refuses
// "P2__" and the third noun, whose feature text is not set.
TEST(TransferRules, FeatureTextCodeLettersMatchTheirClasses) {
  const TransferRuleTable table = Compile("rule r match [tag=N ft0=\"C1\"] do 1: text:=\"x\"");
  fixture::TreeReader reader("S(N N N)");
  fixture::Tree root = reader.Read();
  // Feature text is put on the nodes by hand after reading. Each string is four characters and a
  // terminator, so the field must hold five bytes.
  std::strcpy(root->firstChild->featureText[0], "S1__");
  std::strcpy(root->firstChild->nextSibling->featureText[0], "P2__");
  ApplyTransferRules(root.get(), Options(), false, table);
  EXPECT_EQ(fixture::Render(root.get()), "S(N=x N N)");
}

// The core rules in the three politeness settings.
struct PolitenessCase {
  const char* in;
  // One of kPolitenessDa, kPolitenessDesu and kPolitenessDearu; Options puts it in the politeness
  // slot and leaves the other two choices off.
  int politeness;
  const char* out;
};

// No name generator is given for this suite, so its tests are named by index, and a case inserted
// in the middle renumbers those after it.
class CoreRuleCases : public ::testing::TestWithParam<PolitenessCase> {};

TEST_P(CoreRuleCases, RewriteAsTheSettingAsks) {
  // Static, so the core rules are compiled once and shared by the cases; applying them takes the
  // table by const reference.
  static const TransferRuleTable table = CoreRules();
  const PolitenessCase& c = GetParam();
  EXPECT_EQ(Apply(table, c.in, Options(c.politeness)), c.out);
}

// The copula takes over the tense: BE@was with Tns(Past) under desu becomes BE=desita and the
// tense leaf turns GONE. In a question with "did", the auxiliary goes and the tense stays for the
// verb. The question mark becomes "ka。" under desu and dearu but "？" under da. The whole core
// table runs for each case, so any of its rules can alter a result here.
INSTANTIATE_TEST_SUITE_P(
    Transfer, CoreRuleCases,
    ::testing::Values(
        PolitenessCase{"S(NP(ART@a N=りんご) NP(ART@the N))", kPolitenessDa, "S(NP(GONE N=りんご) NP(ART=sono N))"},
        PolitenessCase{"Q0(NP(PRN=あなた) VP(VT01=見-) AUX@did>do Tns(Past) QMARK=？)", kPolitenessDesu,
                       "Q0(NP(PRN=あなた) VP(VT01=見-) GONE Tns(Past) QMARK=ka。)"},
        PolitenessCase{"Q0(NP(PRN) VP(VT01) AUX@did>do Tns(Past) QMARK)", kPolitenessDearu,
                       "Q0(NP(PRN) VP(VT01) GONE Tns(Past) QMARK=ka。)"},
        PolitenessCase{"Q0(NP(PRN) VP(VT01) AUX@did>do Tns(Past) QMARK)", kPolitenessDa,
                       "Q0(NP(PRN) VP(VT01) GONE Tns(Past) QMARK=？)"},
        PolitenessCase{"S(NP(N) VP(BE@is>be Tns(Present)))", kPolitenessDa, "S(NP(N) VP(BE=da Tns(GONE)))"},
        PolitenessCase{"S(NP(N) VP(BE@is>be Tns(Present)))", kPolitenessDesu, "S(NP(N) VP(BE=desu Tns(GONE)))"},
        PolitenessCase{"S(NP(N) VP(BE@is>be Tns(Present)))", kPolitenessDearu, "S(NP(N) VP(BE=dearu Tns(GONE)))"},
        PolitenessCase{"S(NP(N) VP(BE@was>be Tns(Past)))", kPolitenessDesu, "S(NP(N) VP(BE=desita Tns(GONE)))"},
        PolitenessCase{"NP(NPPOS1=私 N=猫)", kPolitenessDa, "NP(NPPOS1=私 5Gen=no/Gen N=猫)"},
        // A main clause's subject is its topic; a "ga" elsewhere stays.
        PolitenessCase{"S0(NP(NP(N) Nom=ga) VP(VI01))", kPolitenessDa, "S0(NP(NP(N) Nom=ha) VP(VI01))"},
        PolitenessCase{"S0(VP(NP(NP(N) Nom=ga) VI01))", kPolitenessDa, "S0(VP(NP(NP(N) Nom=ga) VI01))"},
        // The subject of a copula question takes "ha"; a do-question's wrapped subject does not.
        PolitenessCase{"Q0(NP(PRN) NP(N) BE@is>be Tns(Present) QMARK)", kPolitenessDesu,
                       "Q0(NP(PRN) Nom=ha/PostP NP(N) BE=desu Tns(GONE) QMARK=ka。)"},
        PolitenessCase{"Q0(NP(NP(PRN) Nom=ha) VP(NP(N) VT01) GONE Tns(Past) QMARK)", kPolitenessDesu,
                       "Q0(NP(NP(PRN) Nom=ha) VP(NP(N) VT01) GONE Tns(Past) QMARK=ka。)"}));

// A "sem=" test holds when the node's own record has the atom or one below it in the hierarchy
// ("human" is animate); "-atom" holds when it has not. Without semantic tables it never holds.
TEST(TransferRules, SemanticClassTestsReadTheAtomHierarchy) {
  // The same constants number the atoms in the hierarchy and on the nodes; the test relies only on
  // their agreeing.
  constexpr uint16_t kAll = 44, kAnimate = 49, kHuman = 198, kPlace = 325;
  // Each entry lists the atoms above it and then itself. Human's list holds animate, which is why
  // a human noun passes sem=animate; place's list does not.
  const SemanticTables tables = fixture::AtomHierarchy({
      {kAll, {{kAll, 0, 0}}},
      {kAnimate, {{kAll, 0, 0}, {kAnimate, 0, 20}}},
      {kHuman, {{kAll, 0, 0}, {kAnimate, 0, 20}, {kHuman, 0, 90}}},
      {kPlace, {{kAll, 0, 0}, {kPlace, 0, 40}}},
  });
  // The two rules test opposite conditions, so with tables exactly one of them writes its text.
  // Without tables neither does, which shows that "-animate" is not a plain negation of "animate".
  const TransferRuleTable rules = Compile(
      "rule a match [tag=N sem=animate] ; [tag=PRD] do 2: text:=\"a\"\n"
      "rule b match [tag=N sem=-animate] ; [tag=PRD] do 2: text:=\"b\"\n");
  const struct {
    uint16_t atom;  // of the noun; 0: none
    bool withTables;
    const char* out;
  } cases[] = {
      {kHuman, true, "S(N PRD=a)"},    // below the tested atom
      {kAnimate, true, "S(N PRD=a)"},  // the atom itself
      {kPlace, true, "S(N PRD=b)"},    // elsewhere in the hierarchy
      {0, true, "S(N PRD=b)"},         // no class at all
      {kHuman, false, "S(N PRD)"},     // no tables: no class test holds
  };
  for (const auto& c : cases) {
    fixture::TreeReader reader("S(N PRD)");
    fixture::Tree root = reader.Read();
    // The flags are the same in all cases, so the results differ only through the atom and the
    // presence of the tables.
    root->firstChild->features[0].flags = 0x03;
    root->firstChild->features[0].atoms[0] = static_cast<int16_t>(c.atom);
    // The empty braces take the place of the budget and keep its defaults; a null last argument
    // means no semantic tables.
    ApplyTransferRules(root.get(), Options(), false, rules, {}, c.withTables ? &tables : nullptr);
    EXPECT_EQ(fixture::Render(root.get()), c.out) << c.atom << (c.withTables ? "" : " without tables");
  }
}

// "subj=", "obj1=" and "obj2=" test the records of the word's subject, first and second object
// slots (records 0, 1 and 2) through the same hierarchy.
TEST(TransferRules, SlotTestsReadTheirOwnRecord) {
  constexpr uint16_t kAll = 44, kAnimate = 49, kHuman = 198, kPlace = 325;
  const SemanticTables tables = fixture::AtomHierarchy({
      {kAll, {{kAll, 0, 0}}},
      {kAnimate, {{kAll, 0, 0}, {kAnimate, 0, 20}}},
      {kHuman, {{kAll, 0, 0}, {kAnimate, 0, 20}, {kHuman, 0, 90}}},
      {kPlace, {{kAll, 0, 0}, {kPlace, 0, 40}}},
  });
  const struct {
    const char* test;
    // The other two records get no atom, so a negated test on one of them holds. With the human in
    // record 2, obj1=-animate reads record 1 and succeeds.
    int record;  // the record given a human
    bool holds;
  } cases[] = {
      {"subj=animate", 0, true},  {"subj=animate", 1, false}, {"obj1=animate", 1, true}, {"obj1=-animate", 1, false},
      {"obj1=-animate", 2, true}, {"obj2=human", 2, true},    {"obj2=place", 2, false},
  };
  for (const auto& c : cases) {
    // Compiled anew for each case, because the test under trial is part of the rule text.
    const TransferRuleTable rules = Compile(std::string("rule r match [tag=VT01 ") + c.test + "] do 1: text:=\"x\"\n");
    fixture::TreeReader reader("S(VT01)");
    fixture::Tree root = reader.Read();
    // All three records get the same flags, so a record without the human differs only in its
    // atom.
    for (int r = 0; r < 3; ++r) root->firstChild->features[r].flags = 0x03;
    root->firstChild->features[c.record].atoms[0] = static_cast<int16_t>(kHuman);
    ApplyTransferRules(root.get(), Options(), false, rules, {}, &tables);
    EXPECT_EQ(fixture::Render(root.get()), c.holds ? "S(VT01=x)" : "S(VT01)") << c.test << " on record " << c.record;
  }
}

TEST(TransferRules, YouIsDroppedOnlyWhenRemoveIsChosen) {
  const TransferRuleTable table = CoreRules();
  // The pronoun stands as a topic, wrapped with its particle, so the test can show that both go
  // together.
  const char* tree = "S(NP(NP(PRN@you=あなた) Nom=ha/Nom) VP(VT01=見-))";
  // The particle must become GONE along with the pronoun, or a "ha" with no word before it would
  // be left in the sentence.
  EXPECT_EQ(Apply(table, tree, Options(kPolitenessDa, 1)), "S(NP(NP(GONE) GONE) VP(VT01=見-))");
  EXPECT_EQ(Apply(table, tree, Options(kPolitenessDa, 0)), "S(NP(NP(PRN=あなた) Nom=ha/Nom) VP(VT01=見-))");
}

TEST(TransferRules, GlomMarkShowsOnlyWhenAskedFor) {
  // The rule has no "when" clause, so the gate on the GLOM option is not something its author has
  // to write.
  const TransferRuleTable table = Compile("rule r match [tag=GLOM] do 1: text:=\"∥\"");
  EXPECT_EQ(Apply(table, "S(N GLOM N)", Options(kPolitenessDa, 0, 1)), "S(N GLOM=∥ N)");
  EXPECT_EQ(Apply(table, "S(N GLOM N)", Options(kPolitenessDa, 0, 0)), "S(N GLOM N)");
}

TEST(TransferRules, AuxiliaryChoiceMasksSelectRows) {
  // Both rows match the same AUX node and differ only in the option value they ask for, so the
  // text shows which one ran.
  const TransferRuleTable table = Compile(
      "rule a when AuxVerbMightnot=1 match [tag=AUX] do 1: text:=\"naikamo\"\n"
      "rule b when AuxVerbMightnot=2 match [tag=AUX] do 1: text:=\"naidemoyoi\"\n");
  TransferOptions options = Options();
  // Set to a nonzero value on purpose: if this slot were read for the negated rows, the outcome
  // would change.
  options[14] = 3;  // AuxVerbMight does not affect the negated rows
  options[16] = 2;
  EXPECT_EQ(Apply(table, "S(AUX)", options), "S(AUX=naidemoyoi)");
  // Zero selects neither row, and the auxiliary keeps its empty text.
  options[16] = 0;
  EXPECT_EQ(Apply(table, "S(AUX)", options), "S(AUX)");
}

TEST(TransferRules, SingleNodeOnlySkipsLongerPatterns) {
  // Each row leaves a different mark, a text or a category, so the result shows which of them ran:
  // "PRD/N" for the second alone, "PRD=two/N" for both.
  const TransferRuleTable table = Compile(
      "rule two match [tag=N] ; [tag=PRD] do 2: text:=\"two\"\n"
      "rule one match [tag=PRD] do 1: cat:=N\n");
  EXPECT_EQ(Apply(table, "S(N PRD)", Options(), true), "S(N PRD/N)");
  EXPECT_EQ(Apply(table, "S(N PRD)", Options(), false), "S(N PRD=two/N)");
}

TEST(TransferRules, NumberRowsNeedANumberInTheSentence) {
  // The "number" word puts a condition on the sentence, not on the matched node: a DECINUMBER
  // beside the noun is enough, although the pattern does not name it.
  const TransferRuleTable table = Compile("rule r number match [tag=N] do 1: text:=\"x\"");
  EXPECT_EQ(Apply(table, "S(N)", Options()), "S(N)");
  EXPECT_EQ(Apply(table, "S(N DECINUMBER)", Options()), "S(N=x DECINUMBER)");
}

TEST(TransferRules, RowsWhoseTriggersAreNotRaisedAreSkipped) {
  // The compile result is kept and not const, because the test alters a trigger code in it before
  // building a second table.
  xferc::CompileResult result = xferc::CompileTransferRules({{"t.xfr", "rule r match [tag=N] do 1: text:=\"x\""}});
  ASSERT_TRUE(result.errors.empty());
  // The control: with its triggers untouched the row applies, so the next result can only come
  // from the altered code.
  EXPECT_EQ(Apply(TransferRuleTable::FromData(result.data), "S(N)", Options()), "S(N=x)");
  // This is the second slot; the first still holds a code the tree raises. A row needs all its
  // nonzero codes raised, so one that is missing is enough to skip it.
  result.data.rows[0].triggers[1] = 16000;  // a code no string raises
  EXPECT_EQ(Apply(TransferRuleTable::FromData(result.data), "S(N)", Options()), "S(N)");
}

TEST(TransferRules, LaterRowsSeeCodesRaisedByEarlierActions) {
  // The tree has no Japanese text, so the second row's code comes only from the first row's
  // action. If codes were collected once before the rows run, the second row would be skipped.
  const TransferRuleTable table = Compile(
      "rule a match [tag=N] do 1: text:=\"猫\"\n"
      "rule b match [ja=\"猫\"] do 1: cat:=N\n");
  EXPECT_EQ(Apply(table, "S(N)", Options()), "S(N=猫/N)");
}

// Rows are visited through the index of their first trigger code, in row order. A row is
// reached only if its code is raised before its turn: by the tree, or by an earlier row's action.
struct OrderCase {
  const char* name;
  // Rows are numbered from 0 in the order written, so the order of the lines is what each case
  // tests.
  const char* rules;
  const char* in;
  const char* out;
};

// These cases depend on when a trigger code is raised as much as on what a pattern matches, so
// reordering their rules changes the expected result.
class RowOrderCases : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RowOrderCases, RowsApplyInTableOrder) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(Apply(Compile(c.rules), c.in, Options()), c.out);
}

// In the first case row a needs 猫, which only row b writes; by then row a has had its turn, so no
// category is set. With the two rows swapped, the category appears. In the interleaved case ADJ
// gets "a" and then "c", and N gets "b" and then "d": the last two rows are found through codes
// raised by the first two.
INSTANTIATE_TEST_SUITE_P(
    TransferIndex, RowOrderCases,
    ::testing::Values(OrderCase{"code_raised_after_its_row_passed",
                                "rule a match [ja=\"猫\"] do 1: cat:=N\n"
                                "rule b match [tag=N] do 1: text:=\"猫\"\n",
                                "S(N)", "S(N=猫)"},
                      OrderCase{"code_raised_before_its_row_comes",
                                "rule a match [tag=N] do 1: text:=\"猫\"\n"
                                "rule b match [ja=\"猫\"] do 1: cat:=N\n",
                                "S(N)", "S(N=猫/N)"},
                      OrderCase{"rows_of_one_code_keep_their_order",
                                "rule a match [tag=N] do 1: text:=\"a\"\n"
                                "rule b match [tag=ADJ] do 1: text:=\"b\"\n"
                                "rule c match [tag=N] do 1: text:=\"c\"\n",
                                "S(ADJ N)", "S(ADJ=b N=c)"},
                      OrderCase{"rows_of_two_codes_interleave",
                                "rule a match [tag=ADJ] do 1: text:=\"a\"\n"
                                "rule b match [tag=N] do 1: text:=\"b\"\n"
                                "rule c match [ja=\"a\"] do 1: text:=\"c\"\n"
                                "rule d match [ja=\"b\"] do 1: text:=\"d\"\n",
                                "S(ADJ N)", "S(ADJ=c N=d)"},
                      OrderCase{"row_listed_under_a_code_raised_by_an_earlier_row",
                                "rule a match [tag=N] do 1: text:=\"犬\"\n"
                                "rule b match [tag=N] do 1: text:=\"猫\"\n"
                                "rule c match [tag=N ja=\"猫\"] do 1: cat:=N\n",
                                "S(N)", "S(N=猫/N)"},
                      // A node cleared by an earlier row raises the code of its new tag as any
                      // retagged node does, so a later row may test it.
                      OrderCase{"gone_left_by_an_earlier_row",
                                "rule a match [tag=ART] do 1: tag:=GONE\n"
                                "rule b match [tag=N] ; [tag=GONE] ; [tag=PRD] do 3: text:=\"x\"\n",
                                "S(N ART PRD)", "S(N GONE PRD=x)"},
                      OrderCase{"ending_test_after_an_earlier_rows_text",
                                "rule a match [tag=ADJ] do 1: text:=\"{楽し}i-\"\n"
                                "rule b match [tag=ADJ ja=*-] do 1: cat:=ADJ\n",
                                "S(ADJ)", "S(ADJ={楽し}i-/ADJ)"},
                      OrderCase{"first_code_raised_but_not_the_second", "rule a match [tag=N ja=\"猫\"] do 1: cat:=N\n",
                                "S(N=犬)", "S(N=犬)"},
                      OrderCase{"no_code_of_the_table_raised", "rule a match [tag=PRD] do 1: text:=\"x\"\n", "S(N ADJ)",
                                "S(N ADJ)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row is listed once, under the one of its codes that the fewest rows carry.
TEST(TransferRules, TheIndexListsEachRowUnderItsRarestCode) {
  // Three rows carry the code of N and one carries that of 猫. The last row has both, so it must be
  // listed under 猫, and the list of N is left with rows 0 and 2.
  const TransferRuleTable table = Compile(
      "rule a match [tag=N] do 1: text:=\"a\"\n"
      "rule b match [tag=ADJ] do 1: text:=\"b\"\n"
      "rule c match [tag=N] do 1: text:=\"c\"\n"
      "rule d match [tag=N ja=\"猫\"] do 1: text:=\"d\"\n");
  const auto& rows = table.Data().rows;
  ASSERT_EQ(rows.size(), 4u);
  // The codes are read from the compiled rows, so the test does not depend on how the compiler
  // numbers them.
  const uint16_t n = rows[0].triggers[0], adj = rows[1].triggers[0];
  ASSERT_EQ(rows[2].triggers[0], n);
  uint16_t cat = 0;
  // Takes the code of the last row that is neither zero, an unused slot, nor the code of N.
  for (uint16_t code : rows[3].triggers) cat = code && code != n ? code : cat;
  ASSERT_NE(cat, 0) << "the row testing a Japanese text carries a code of its own";
  const auto listed = [&](uint16_t code) {
    // The span is copied into a vector so that it can be compared with an expected list.
    const auto span = table.RowsListedUnder(code);
    return std::vector<uint32_t>(span.begin(), span.end());
  };
  EXPECT_EQ(listed(n), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(listed(adj), (std::vector<uint32_t>{1}));
  EXPECT_EQ(listed(cat), (std::vector<uint32_t>{3}));
  EXPECT_TRUE(listed(16000).empty());
  // The highest code below the limit must be a valid question too, answered with an empty list
  // when no row is under it.
  EXPECT_TRUE(listed(kTriggerCodeLimit - 1).empty());
}

// A tag test naming one grammar code exactly becomes a comparison with that code; a wildcard
// pattern keeps matching by name, over the same nodes.
TEST(TransferRules, ExactTagTestsCompareCodes) {
  const TransferRuleTable table = Compile(
      "rule a match [tag=N] do 1: text:=\"a\"\n"
      "rule b match [tag=N*] do 1: text:=\"b\"\n");
  const auto& d = table.Data();
  // Rows, entries and items lie in flat arrays linked by index, so the first test of a row is
  // reached in two steps. The return type is spelled out as a reference, since auto would copy the
  // item.
  const auto firstTest = [&](size_t row) -> const TransferItem& {
    return d.items[d.entries[d.rows[row].firstEntry].firstItem];
  };
  EXPECT_EQ(table.ItemTagCode(firstTest(0)), ActiveGrammarCodeNames().Find("N"));
  // -1 means that the test names no single code and goes on matching by name.
  EXPECT_EQ(table.ItemTagCode(firstTest(1)), -1);
  // The second row overwrites the first row's "a" on the nouns and also reaches NP, which the
  // exact test does not match.
  EXPECT_EQ(Apply(table, "S(N NP(N) ADJ)", Options()), "S(N=b NP=b(N=b) ADJ)");
}

TEST(TransferRules, RunawayRowsHitTheBudget) {
  // The inserted node is itself an N and matches the same row, so the tree would grow without end
  // if no limit stopped it. This run uses the default budget.
  const TransferRuleTable growing = Compile("rule r match [tag=N] do 1: +after{ tag:=N }");
  fixture::TreeReader reader("S(N)");
  fixture::Tree root = reader.Read();
  EXPECT_THROW(ApplyTransferRules(root.get(), Options(), false, growing), HitLimitException);

  // The growth here is in the search, not in the tree: each gap can stop at any later noun, and
  // every choice must be tried before the row is given up.
  const TransferRuleTable gaps =
      Compile("rule r match [tag=N] ; ...[tag=N] ; ...[tag=N] ; ...[tag=PRD] do 1: text:=\"x\"");
  // The PRD comes first and the search runs forward, so the last entry finds nothing and no early
  // match cuts the work short. Sixty nouns allow 34220 ordered choices of three, more than the
  // 20000 passed below.
  std::string wide = "S(PRD ";
  for (int i = 0; i < 60; ++i) wide += "N ";
  wide += ")";
  fixture::TreeReader wideReader(wide);
  fixture::Tree wideRoot = wideReader.Read();
  EXPECT_THROW(ApplyTransferRules(wideRoot.get(), Options(), false, gaps, TransferBudget{20000, 100}),
               HitLimitException);
}

// The generator takes its options from the sentence: a fragment cover gets the whole table, piece
// by piece, so that no row reaches across two pieces, and with the GLOM option on its pieces are
// joined (a comma between two noun pieces); an ordinary sentence gets the whole table over the
// whole tree.
TEST(JapaneseGenerator, FragmentPiecesAreTransferredEachOnItsOwn) {
  // The first row shows that the politeness setting arrives from the sentence; the second can
  // match across two pieces, which tells piecewise from whole-tree application.
  const TransferRuleTable table = Compile(
      "rule one when politeness=desu match [tag=N] do 1: text:=\"x\"\n"
      "rule two match [tag=N] ; [tag=PRD] do 2: text:=\"y\"\n");
  const JapaneseGenerator generator(table);
  const struct {
    // True applies the table to each GLOM separately. The last piece then keeps a bare PRD; when
    // false, the noun of the third piece reaches it and it gets "y".
    bool fragments;
    // Joins pieces only for a fragment cover: with 1, the second piece gains a comma because a
    // noun piece follows a noun piece. The first ends in PRD and the third is followed by PRD, so
    // neither gets one.
    int showGloms;
    int politeness;
    const char* out;
  } cases[] = {
      {true, 1, kPolitenessDesu, "S(GLOM(N=x PRD=y) GLOM(N=x CMA=、) GLOM(N=x) GLOM(PRD))"},
      {true, 0, kPolitenessDesu, "S(GLOM(N=x PRD=y) GLOM(N=x) GLOM(N=x) GLOM(PRD))"},
      {true, 0, kPolitenessDa, "S(GLOM(N PRD=y) GLOM(N) GLOM(N) GLOM(PRD))"},
      {false, 1, kPolitenessDesu, "S(GLOM(N=x PRD=y) GLOM(N=x) GLOM(N=x) GLOM(PRD=y))"},
  };
  for (const auto& c : cases) {
    TranslatorSettings settings;
    // The settings are filled in before the context is built from them, so it starts with the
    // values of this case.
    settings.politenessCode = static_cast<uint32_t>(c.politeness);
    settings.showGloms = static_cast<uint8_t>(c.showGloms);
    SentenceContext context(settings);
    // Set by hand because no parser runs in this test.
    context.fragmentParse = c.fragments;
    fixture::TreeReader reader("S(GLOM(N PRD) GLOM(N) GLOM(N) GLOM(PRD))");
    fixture::Tree root = reader.Read();
    generator.Generate(context, root.get());
    EXPECT_EQ(fixture::Render(root.get()), c.out) << c.fragments << c.showGloms << c.politeness;
  }
}

}  // namespace
