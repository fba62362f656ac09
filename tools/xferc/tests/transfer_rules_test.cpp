// The transfer-rule interpreter over small trees: rules compiled from source text, applied to a
// tree written as text, the result rendered back. Also the shipped core rules in the three
// politeness settings, the option gates and masks, the trigger prefilter and the budget.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/generation/transfer_graph.h"
#include "engine/generation/transfer_rules.h"
#include "engine/parser/sentence_context.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/generation/tests/atom_fixture.h"
#include "engine/generation/tests/tree_text.h"
#include "tools/xferc/transfer_compiler.h"

namespace {

using namespace zr;

TransferOptions Options(int politeness = kPolitenessDa, int removeYou = 0, int showGlom = 0) {
  TransferOptions options{};
  options[kOptionPoliteness] = politeness;
  options[kOptionRemoveYou] = removeYou;
  options[kOptionShowGlom] = showGlom;
  return options;
}

TransferRuleTable Compile(const std::string& source) {
  const xferc::CompileResult result = xferc::CompileTransferRules({{"t.xfr", source}});
  EXPECT_TRUE(result.errors.empty()) << result.errors.front();
  return TransferRuleTable::Load(WriteTransferRuleTable(result.data));
}

TransferRuleTable CoreRules() {
  std::ifstream in(std::string(ZR_TRANSFER_SOURCE_DIR) + "/10-core.xfr");
  std::ostringstream text;
  text << in.rdbuf();
  return Compile(text.str());
}

std::string Apply(const TransferRuleTable& table, const std::string& tree, const TransferOptions& options,
                  bool singleNodeOnly = false) {
  fixture::TreeReader reader(tree);
  fixture::Tree root = reader.Read();
  ApplyTransferRules(root.get(), options, singleNodeOnly, table);
  return fixture::Render(root.get());
}

struct Case {
  const char* name;
  const char* rules;
  const char* in;
  const char* out;
};

class PatternCases : public ::testing::TestWithParam<Case> {};

TEST_P(PatternCases, RewritesTheTree) {
  const Case& c = GetParam();
  EXPECT_EQ(Apply(Compile(c.rules), c.in, Options()), c.out);
}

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

TEST(TransferRules, FeatureTextCodeLettersMatchTheirClasses) {
  const TransferRuleTable table = Compile("rule r match [tag=N ft0=\"C1\"] do 1: text:=\"x\"");
  fixture::TreeReader reader("S(N N N)");
  fixture::Tree root = reader.Read();
  std::strcpy(root->firstChild->featureText[0], "S1__");
  std::strcpy(root->firstChild->nextSibling->featureText[0], "P2__");
  ApplyTransferRules(root.get(), Options(), false, table);
  EXPECT_EQ(fixture::Render(root.get()), "S(N=x N N)");
}

// The core rules in the three politeness settings.
struct PolitenessCase {
  const char* in;
  int politeness;
  const char* out;
};

class CoreRuleCases : public ::testing::TestWithParam<PolitenessCase> {};

TEST_P(CoreRuleCases, RewriteAsTheSettingAsks) {
  static const TransferRuleTable table = CoreRules();
  const PolitenessCase& c = GetParam();
  EXPECT_EQ(Apply(table, c.in, Options(c.politeness)), c.out);
}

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
  constexpr uint16_t kAll = 44, kAnimate = 49, kHuman = 198, kPlace = 325;
  const SemanticTables tables = fixture::AtomHierarchy({
      {kAll, {{kAll, 0, 0}}},
      {kAnimate, {{kAll, 0, 0}, {kAnimate, 0, 20}}},
      {kHuman, {{kAll, 0, 0}, {kAnimate, 0, 20}, {kHuman, 0, 90}}},
      {kPlace, {{kAll, 0, 0}, {kPlace, 0, 40}}},
  });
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
    root->firstChild->features[0].flags = 0x03;
    root->firstChild->features[0].atoms[0] = static_cast<int16_t>(c.atom);
    ApplyTransferRules(root.get(), Options(), false, rules, {}, c.withTables ? &tables : nullptr);
    EXPECT_EQ(fixture::Render(root.get()), c.out) << c.atom << (c.withTables ? "" : " without tables");
  }
}

TEST(TransferRules, YouIsDroppedOnlyWhenRemoveIsChosen) {
  const TransferRuleTable table = CoreRules();
  const char* tree = "S(NP(NP(PRN@you=あなた) Nom=ha/Nom) VP(VT01=見-))";
  EXPECT_EQ(Apply(table, tree, Options(kPolitenessDa, 1)), "S(NP(NP(GONE) GONE) VP(VT01=見-))");
  EXPECT_EQ(Apply(table, tree, Options(kPolitenessDa, 0)), "S(NP(NP(PRN=あなた) Nom=ha/Nom) VP(VT01=見-))");
}

TEST(TransferRules, GlomMarkShowsOnlyWhenAskedFor) {
  const TransferRuleTable table = Compile("rule r match [tag=GLOM] do 1: text:=\"∥\"");
  EXPECT_EQ(Apply(table, "S(N GLOM N)", Options(kPolitenessDa, 0, 1)), "S(N GLOM=∥ N)");
  EXPECT_EQ(Apply(table, "S(N GLOM N)", Options(kPolitenessDa, 0, 0)), "S(N GLOM N)");
  for (int show : {0, 1}) {
    fixture::TreeReader reader("S(N GLOM(GLOM))");
    fixture::Tree root = reader.Read();
    MarkGlomNodes(root.get(), show);
    EXPECT_EQ(fixture::Render(root.get()), show ? "S(N GLOM=∥(GLOM=∥))" : "S(N GLOM(GLOM))");
  }
}

TEST(TransferRules, AuxiliaryChoiceMasksSelectRows) {
  const TransferRuleTable table = Compile(
      "rule a when AuxVerbMightnot=1 match [tag=AUX] do 1: text:=\"naikamo\"\n"
      "rule b when AuxVerbMightnot=2 match [tag=AUX] do 1: text:=\"naidemoyoi\"\n");
  TransferOptions options = Options();
  options[14] = 3;  // AuxVerbMight does not affect the negated rows
  options[16] = 2;
  EXPECT_EQ(Apply(table, "S(AUX)", options), "S(AUX=naidemoyoi)");
  options[16] = 0;
  EXPECT_EQ(Apply(table, "S(AUX)", options), "S(AUX)");
}

TEST(TransferRules, SingleNodeOnlySkipsLongerPatterns) {
  const TransferRuleTable table = Compile(
      "rule two match [tag=N] ; [tag=PRD] do 2: text:=\"two\"\n"
      "rule one match [tag=PRD] do 1: cat:=N\n");
  EXPECT_EQ(Apply(table, "S(N PRD)", Options(), true), "S(N PRD/N)");
  EXPECT_EQ(Apply(table, "S(N PRD)", Options(), false), "S(N PRD=two/N)");
}

TEST(TransferRules, NumberRowsNeedANumberInTheSentence) {
  const TransferRuleTable table = Compile("rule r number match [tag=N] do 1: text:=\"x\"");
  EXPECT_EQ(Apply(table, "S(N)", Options()), "S(N)");
  EXPECT_EQ(Apply(table, "S(N DECINUMBER)", Options()), "S(N=x DECINUMBER)");
}

TEST(TransferRules, RowsWhoseTriggersAreNotRaisedAreSkipped) {
  xferc::CompileResult result = xferc::CompileTransferRules({{"t.xfr", "rule r match [tag=N] do 1: text:=\"x\""}});
  ASSERT_TRUE(result.errors.empty());
  EXPECT_EQ(Apply(TransferRuleTable::FromData(result.data), "S(N)", Options()), "S(N=x)");
  result.data.rows[0].triggers[1] = 16000;  // a code no string raises
  EXPECT_EQ(Apply(TransferRuleTable::FromData(result.data), "S(N)", Options()), "S(N)");
}

TEST(TransferRules, LaterRowsSeeCodesRaisedByEarlierActions) {
  const TransferRuleTable table = Compile(
      "rule a match [tag=N] do 1: text:=\"猫\"\n"
      "rule b match [ja=\"猫\"] do 1: cat:=N\n");
  EXPECT_EQ(Apply(table, "S(N)", Options()), "S(N=猫/N)");
}

TEST(TransferRules, RunawayRowsHitTheBudget) {
  const TransferRuleTable growing = Compile("rule r match [tag=N] do 1: +after{ tag:=N }");
  fixture::TreeReader reader("S(N)");
  fixture::Tree root = reader.Read();
  EXPECT_THROW(ApplyTransferRules(root.get(), Options(), false, growing), HitLimitException);

  const TransferRuleTable gaps =
      Compile("rule r match [tag=N] ; ...[tag=N] ; ...[tag=N] ; ...[tag=PRD] do 1: text:=\"x\"");
  std::string wide = "S(PRD ";
  for (int i = 0; i < 60; ++i) wide += "N ";
  wide += ")";
  fixture::TreeReader wideReader(wide);
  fixture::Tree wideRoot = wideReader.Read();
  EXPECT_THROW(ApplyTransferRules(wideRoot.get(), Options(), false, gaps, TransferBudget{20000, 100}),
               HitLimitException);
}

// The generator takes its options from the sentence: a fragment cover gets the GLOM marks the
// user asked for and the whole table, piece by piece, so that no row reaches across two pieces; an
// ordinary sentence gets the whole table over the whole tree.
TEST(JapaneseGenerator, FragmentPiecesAreTransferredEachOnItsOwn) {
  const TransferRuleTable table = Compile(
      "rule one when politeness=desu match [tag=N] do 1: text:=\"x\"\n"
      "rule two match [tag=N] ; [tag=PRD] do 2: text:=\"y\"\n");
  const JapaneseGenerator generator(table);
  const struct {
    bool fragments;
    int showGloms;
    int politeness;
    const char* out;
  } cases[] = {
      {true, 1, kPolitenessDesu, "S(GLOM=∥(N=x PRD=y) GLOM=∥(N=x) GLOM=∥(PRD))"},
      {true, 0, kPolitenessDesu, "S(GLOM(N=x PRD=y) GLOM(N=x) GLOM(PRD))"},
      {true, 0, kPolitenessDa, "S(GLOM(N PRD=y) GLOM(N) GLOM(PRD))"},
      {false, 1, kPolitenessDesu, "S(GLOM(N=x PRD=y) GLOM(N=x) GLOM(PRD=y))"},
  };
  for (const auto& c : cases) {
    TranslatorSettings settings;
    settings.politenessCode = static_cast<uint32_t>(c.politeness);
    settings.showGloms = static_cast<uint8_t>(c.showGloms);
    SentenceContext context(settings);
    context.fragmentParse = c.fragments;
    fixture::TreeReader reader("S(GLOM(N PRD) GLOM(N) GLOM(PRD))");
    fixture::Tree root = reader.Read();
    generator.Generate(context, root.get());
    EXPECT_EQ(fixture::Render(root.get()), c.out) << c.fragments << c.showGloms << c.politeness;
  }
}

}  // namespace
