// The chart parse over small in-memory grammars: packing and counting of analyses, unary cycles,
// the parse results 0, 61 and 62, the derivation limit and the fragment cover.
#include "engine/parser/chart_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/parser/alt_translation_helper.h"
#include "engine/parser/forest_scores.h"
#include "engine/parser/grammar_tables.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/parser/japanese_output.h"
#include "engine/parser/parse_tree_builder.h"
#include "engine/parser/tests/lookup_fixture.h"

namespace {

constexpr uint16_t kN = 22, kNP = 26, kVP = 35, kS = 42;

struct TestRule {
  uint16_t mother, left, right;  // right 0: unary
};

// A grammar of the given plain rules, weight 0, no conditions or operations, laid out as the
// loader wants it (a tag's unary rules, then its binary rules by right key).
zr::GrammarTables MakeGrammar(std::vector<TestRule> rules) {
  std::stable_sort(rules.begin(), rules.end(), [](const TestRule& a, const TestRule& b) {
    if (a.left != b.left) return a.left < b.left;
    if ((a.right != 0) != (b.right != 0)) return a.right == 0;
    return a.right < b.right;
  });
  zr::GrammarTableData g;
  g.rules.resize(1);
  g.rows.resize(1);
  g.pairs.resize(1);
  g.index.resize(1870);
  g.operations = {0, 0, 0, 0};
  for (const TestRule& rule : rules) {
    zr::GrammarRule r;
    r.mother = rule.mother;
    r.left = rule.left;
    r.right = rule.right;
    r.row = static_cast<uint16_t>(g.rows.size());
    g.rows.emplace_back().fields[1] = static_cast<uint16_t>(g.rules.size());
    zr::TagIndexRow& row = g.index[rule.left];
    if (row.firstRule == 0) row.firstRule = static_cast<uint16_t>(g.rules.size());
    ++(rule.right ? row.plainBinary : row.plainUnary);
    g.rules.push_back(r);
  }
  for (uint16_t tag = 0; tag < g.index.size(); ++tag) {
    zr::TagIndexRow& row = g.index[tag];
    if (row.plainBinary == 0) continue;
    row.plainPairs = static_cast<uint16_t>(g.pairs.size());
    std::map<uint16_t, uint16_t> counts;
    for (size_t r = 1; r < g.rules.size(); ++r) {
      if (g.rules[r].left == tag && g.rules[r].right) ++counts[static_cast<uint16_t>(g.rules[r].right * 2)];
    }
    for (auto [key, count] : counts) g.pairs.push_back({key, count});
    g.pairs.push_back({});
  }
  g.boundary.assign(g.rules.size(), 0);
  g.constraints.assign(54369, 0);
  g.constraints[54365] = 0x108;
  g.constraints[54368] = 0x8000;
  return zr::GrammarTables::Load(zr::SerializeGrammarTables(g));
}

// A sentence of `words` tokens, each read as a noun.
class ParseFixture {
 public:
  explicit ParseFixture(int words, const zr::GrammarTables& grammar) : context(TranslatorSettings()) {
    zr::InstallGrammarCodeNames();
    std::string text;
    for (int i = 0; i < words; ++i) text += i ? " w" : "w";
    context.SetUp(lookup_test::Tokens(text), {}, {});
    context.chartCells = std::make_unique<Chart>(context.tokenCount);
    FinePOS_EX reading = lookup_test::AddWord(context.sentenceDictionaryA, "w", "N", "x");
    for (int i = 0; i < words; ++i) {
      CellEntry& entry = context.chartCells->Cell(i, 0).AppendEntry();
      entry.kind = kLexicalEntryKind;
      context.chartCells->AddChartFinePOS(entry, reading);
    }
    context.grammar = &grammar;
    context.allowFragmentParse = 0;
    context.beamWidth = 0;
  }
  SentenceContext context;
};

TEST(ChartParser, PacksBinaryAnalysesAndCountsThem) {
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  // Three nouns join in two ways, four in five: the head counts every bracketing.
  for (auto [words, analyses] : {std::pair{1, 1}, {3, 2}, {4, 5}}) {
    ParseFixture fixture(words, grammar);
    EXPECT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed) << words;
    ASSERT_EQ(fixture.context.forest.parseHeads.size(), 1u);
    EXPECT_EQ(fixture.context.forest.parseHeads[0]->tag, kS);
    EXPECT_FLOAT_EQ(fixture.context.analysisCount, static_cast<float>(analyses)) << words;
    EXPECT_EQ(fixture.context.fragmentParse, 0);
  }
}

TEST(ChartParser, BuildsTheTreeOfTheBestAnalysis) {
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  ParseFixture fixture(2, grammar);
  fixture.context.flags |= kContextSingleTranslation;
  ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
  zr::ParseNodeArena nodes;
  zr::ParseGraphNode* tree = BuildParseTree(nodes, fixture.context);
  EXPECT_EQ(ParseTreeText(tree), "(S (NP (NP N:x) (NP N:x)))");
  ASSERT_TRUE(tree && tree->firstChild);
  EXPECT_EQ(tree->spanExtent, 1);
  EXPECT_EQ(tree->spanEnd, 1);
  EXPECT_NE(tree->firstChild->ruleId, 0);
}

// The span's preferred reading speaks for a node when it is honoured and fits: a preferred
// preposition lends its translation, any other keeps the node's and marks the node.
TEST(ChartParser, APreferredReadingSpeaksForItsSpan) {
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kS, kNP, 0}});
  struct Case {
    const char* name;
    const char* code;
    int kind;
    uint8_t honorPriorityB;
    const char* tree;
    uint16_t flags;  // of the leaf
  };
  const Case cases[] = {
      {"honoured preposition", "PREP", 5, 1, "(S (NP N:y))", zr::ParseGraphNode::kPriorityText},
      {"unhonoured preposition", "PREP", 5, 0, "(S (NP N:x))", 0},
      {"noun of another entry", "N", 0, 1, "(S (NP N:x))", zr::ParseGraphNode::kPreferredOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParseFixture fixture(1, grammar);
    fixture.context.flags |= kContextSingleTranslation;
    fixture.context.honorPriorityB = c.honorPriorityB;
    FinePOS_EX preferred = lookup_test::AddWord(fixture.context.sentenceDictionaryB, "w", c.code, "y");
    preferred.SetFinePOSSubclass(c.kind);
    fixture.context.chartCells->Cell(0, 0).preferredFinePOS = std::make_unique<FinePOS_EX>(preferred);
    ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
    zr::ParseNodeArena nodes;
    zr::ParseGraphNode* tree = BuildParseTree(nodes, fixture.context);
    EXPECT_EQ(ParseTreeText(tree), c.tree);
    const zr::ParseGraphNode* leaf = tree;
    while (leaf && leaf->firstChild) leaf = leaf->firstChild;
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->flags & (zr::ParseGraphNode::kPriorityText | zr::ParseGraphNode::kPreferredOther), c.flags);
  }
}

// A caller's part-of-speech setting on a word read both as a noun and as a verb: the analyses of
// the other part of speech are left out, those below a kept phrase come back with it, and a
// setting no analysis fits replaces the word's readings by the setting's own. A strict setting,
// or one read by its own readings, keeps the English word in the tree (in braces; the fixture's
// tokens have no source text).
TEST(ChartParser, APosSettingConstrainsItsSpan) {
  zr::InstallGrammarCodeNames();
  const auto code = [](const char* name) { return static_cast<uint16_t>(zr::ActiveGrammarCodeNames().Find(name)); };
  const uint16_t kVT01 = code("VT01"), kVerbPhrase = code("VP"), kADVP = code("ADVP");
  zr::GrammarTables grammar =
      MakeGrammar({{kNP, kN, 0}, {kVerbPhrase, kVT01, 0}, {kS, kNP, 0}, {kS, kVerbPhrase, 0}, {kS, kADVP, 0}});
  struct Case {
    const char* name;
    int16_t setting;
    const char* ownReading;  // the setting's own reading, if any
    uint16_t result;
    const char* tree;
    float analyses;
    uint8_t applied;  // kCellPOSSettingApplied in the cell's cellFlags2
  };
  const Case cases[] = {
      {"no setting", 0, nullptr, ChartParser::kParsed, nullptr, 2, 0},
      {"noun", 0x01, nullptr, ChartParser::kParsed, "(S (NP N:x))", 1, 0},
      {"strict noun: the English word", static_cast<int16_t>(0x8001), nullptr, ChartParser::kParsed, "(S (NP N:{}))", 1,
       1},
      {"verb", 0x02, nullptr, ChartParser::kParsed, "(S (VP VT01:y))", 1, 0},
      {"noun phrase over the noun", 0x41, nullptr, ChartParser::kParsed, "(S (NP N:x))", 1, 0},
      {"verb phrase over the verb", 0x42, nullptr, ChartParser::kParsed, "(S (VP VT01:y))", 1, 0},
      {"adverb phrase: its own reading, the English word", 0x45, "ADVP", ChartParser::kParsed, "(S ADVP:{})", 1, 1},
      {"adverb phrase without a reading", 0x45, nullptr, ChartParser::kNoParseHead, nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParseFixture fixture(1, grammar);
    fixture.context.flags |= kContextSingleTranslation;
    ChartCell& cell = fixture.context.chartCells->Cell(0, 0);
    CellEntry& verb = cell.AppendEntry();
    verb.kind = kLexicalEntryKind;
    fixture.context.chartCells->AddChartFinePOS(
        verb, lookup_test::AddWord(fixture.context.sentenceDictionaryA, "w", "VT01", "y"));
    cell.posSetting = c.setting;
    if (c.setting) cell.cellFlags |= kCellSegment;
    if (c.ownReading)
      cell.setPOSFinePOS.emplace_back(lookup_test::AddWord(fixture.context.sentenceDictionaryA, "w", c.ownReading, "z"),
                                      0);
    ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), c.result);
    EXPECT_EQ(cell.cellFlags2 & kCellPOSSettingApplied, c.applied);
    if (c.result != ChartParser::kParsed) continue;
    EXPECT_FLOAT_EQ(fixture.context.analysisCount, c.analyses);
    if (!c.tree) continue;
    zr::ParseNodeArena nodes;
    EXPECT_EQ(ParseTreeText(BuildParseTree(nodes, fixture.context)), c.tree);
  }
}

TEST(ChartParser, UnaryCycleEndsInTheParseAndInTheForest) {
  // N -> NP and NP -> N feed each other; both the closure and the node building must stop.
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kN, kNP, 0}, {kS, kNP, 0}});
  ParseFixture fixture(1, grammar);
  fixture.context.beamWidth = 3;
  EXPECT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
  EXPECT_EQ(fixture.context.forest.parseHeads.size(), 1u);
}

TEST(ChartParser, WithoutAWholeAnalysisGives61OrFragments) {
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}});
  ParseFixture refused(2, grammar);
  EXPECT_EQ(ChartParser(refused.context).ParseSentence(), ChartParser::kNoParseHead);
  EXPECT_TRUE(refused.context.forest.parseHeads.empty());

  ParseFixture covered(3, grammar);
  covered.context.allowFragmentParse = 1;
  covered.context.flags |= kContextSingleTranslation;
  EXPECT_EQ(ChartParser(covered.context).ParseSentence(), ChartParser::kFragments);
  EXPECT_EQ(covered.context.fragmentParse, 1);
  zr::ParseNodeArena nodes;
  zr::ParseGraphNode* tree = BuildParseTree(nodes, covered.context);
  // Every word a fragment, joined right-branching under the fragment top.
  EXPECT_EQ(ParseTreeText(tree), "(GLOMTOP (GLOM (NP N:x)) (15000 (GLOM (NP N:x)) (GLOM (NP N:x))))");
}

TEST(ChartParser, DerivationLimitFallsBackToFragmentsOrThrows) {
  // Twenty interchangeable binary rules over 60 nouns make more than 600,000 derivations.
  std::vector<TestRule> rules{{kNP, kN, 0}, {kS, kNP, 0}};
  for (int i = 0; i < 20; ++i) rules.push_back({kNP, kNP, kNP});
  zr::GrammarTables grammar = MakeGrammar(rules);
  ParseFixture covered(60, grammar);
  covered.context.allowFragmentParse = 1;
  EXPECT_EQ(ChartParser(covered.context).ParseSentence(), ChartParser::kFragments);
  EXPECT_GT(covered.context.derivationCount, ChartParser::kMaxDerivations);
  EXPECT_EQ(covered.context.fragmentParse, 1);
  EXPECT_EQ(covered.context.forest.parseHeads.size(), 1u);

  ParseFixture refused(60, grammar);
  EXPECT_THROW(ChartParser(refused.context).ParseSentence(), HitLimitException);
}

TEST(ForestScores, CrossMergeKeepsTheKBestSums) {
  ScoreRow left, right;
  left.scores = {5, 3};
  right.scores = {4, 1};
  ScoreRow merged = ForestScores::CrossMergeRows(left, right, 2);
  EXPECT_EQ(merged.scores, (std::vector<float>{9, 7}));
  EXPECT_EQ(merged.codes, (std::vector<uint16_t>{0x0000, 0x0001}));
}

TEST(GraphWalker, RelatesANodesSourceRangeToTheTarget) {
  struct Case {
    SourceRange node, target;
    NodeRelation relation;
  } cases[] = {
      {{4, 6}, {2, 8}, NodeRelation::kInside},
      {{4, 9}, {2, 8}, NodeRelation::kPartialOverlap},
      {{8, 9}, {2, 8}, NodeRelation::kDisjoint},
      {{0, 9}, {2, 8}, NodeRelation::kCoveringWithScore},
      {{0, 5}, {2, 8}, NodeRelation::kPartialOverlap},
      {{0, 2}, {2, 8}, NodeRelation::kDisjoint},
      {{2, 9}, {2, 8}, NodeRelation::kCoveringWithScore},
      {{2, 8}, {2, 8}, NodeRelation::kEqual},
      {{2, 5}, {2, 8}, NodeRelation::kInside},
  };
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}});
  ParseFixture fixture(1, grammar);
  // Without a node, a covering range counts as one with a score.
  struct Walker : GraphWalker {
    using GraphWalker::GraphWalker;
    bool OnVisit(NodeRelation, ChartNode&, const ChartAlternative*, VisitPhase) override { return false; }
  } walker(fixture.context, nullptr);
  for (const Case& c : cases)
    EXPECT_EQ(walker.Relation(c.node, nullptr, c.target), c.relation) << c.node.start << "-" << c.node.end;
}

// Every node once, children before their parent is left, each alternative entered and left in
// list order; a node whose entry answers true is still left, without its alternatives.
TEST(GraphWalker, VisitsEachNodeOnceInItsPhases) {
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  ParseFixture fixture(3, grammar);
  ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
  struct Recorder : GraphWalker {
    using GraphWalker::GraphWalker;
    bool OnVisit(NodeRelation, ChartNode& node, const ChartAlternative* alternative, VisitPhase phase) override {
      events.push_back({&node, alternative, phase});
      return phase == VisitPhase::kEnterNode && node.spanStart == 1 && node.spanEnd == 2 && skipMiddle;
    }
    struct Event {
      const ChartNode* node;
      const ChartAlternative* alternative;
      VisitPhase phase;
    };
    std::vector<Event> events;
    bool skipMiddle = false;
  };
  for (bool skipMiddle : {false, true}) {
    Recorder recorder(fixture.context, nullptr);
    recorder.skipMiddle = skipMiddle;
    recorder.Walk(fixture.context.forest.parseHeads, {0, 0}, 0);
    std::map<const ChartNode*, int> entered, left;
    std::vector<const ChartNode*> open;
    for (const Recorder::Event& e : recorder.events) {
      if (e.phase == VisitPhase::kEnterNode) {
        ++entered[e.node];
        open.push_back(e.node);
      } else if (e.phase == VisitPhase::kLeaveNode) {
        ++left[e.node];
        ASSERT_EQ(open.back(), e.node) << "a node is left after everything below it";
        open.pop_back();
      } else {
        EXPECT_EQ(open.back(), e.node);
        if (skipMiddle) {
          EXPECT_FALSE(e.node->spanStart == 1 && e.node->spanEnd == 2) << "its alternatives were passed over";
        }
      }
    }
    EXPECT_TRUE(open.empty());
    for (auto [node, count] : entered) {
      EXPECT_EQ(count, 1);
      EXPECT_EQ(left[node], 1);
    }
    // A second walk visits the same nodes again.
    const size_t events = recorder.events.size();
    recorder.Walk(fixture.context.forest.parseHeads, {0, 0}, 0);
    EXPECT_EQ(recorder.events.size(), 2 * events);
  }
}

TEST(GraphWalker, ACoveringNodeHasAScoreOnceItsRowHoldsOne) {
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  ParseFixture fixture(2, grammar);
  ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
  ChartNode* head = fixture.context.forest.parseHeads.front();
  const SourceRange whole = GetNodeSourceRange(*head, fixture.context);
  const SourceRange firstWord = {fixture.context.tokenRecords[0].start, fixture.context.tokenRecords[0].end};
  EXPECT_EQ(whole.start, firstWord.start);
  ForestScores scores(fixture.context, 4);
  struct Walker : GraphWalker {
    using GraphWalker::GraphWalker;
    bool OnVisit(NodeRelation, ChartNode&, const ChartAlternative*, VisitPhase) override { return false; }
  } walker(fixture.context, &scores);
  scores.ScoreParseGraph();
  EXPECT_EQ(walker.Relation(whole, head, firstWord), NodeRelation::kCoveringWithScore);
  EXPECT_EQ(walker.Relation(whole, head, whole), NodeRelation::kEqual);
  ForestScores unscored(fixture.context, 4);
  struct Unscored : GraphWalker {
    using GraphWalker::GraphWalker;
    bool OnVisit(NodeRelation, ChartNode&, const ChartAlternative*, VisitPhase) override { return false; }
  } before(fixture.context, &unscored);
  EXPECT_EQ(before.Relation(whole, head, firstWord), NodeRelation::kCoveringWithoutScore);
}

TEST(ForestScores, EveryPlaceOfTheTopListGivesItsOwnTree) {
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  ParseFixture fixture(3, grammar);
  ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
  ForestScores scores(fixture.context, 50);  // clamped to 20
  EXPECT_EQ(scores.K(), 20);
  scores.ScoreParseGraph();
  ASSERT_EQ(scores.TopList().scores.size(), 2u);
  std::set<std::string> trees;
  for (int place = 0; place < 2; ++place) {
    zr::ParseNodeArena nodes;
    zr::ParseGraphNode* tree = BuildParseTree(nodes, fixture.context, &scores, place);
    trees.insert(ParseTreeText(tree));
  }
  EXPECT_EQ(trees, (std::set<std::string>{"(S (NP (NP (NP N:x) (NP N:x)) (NP N:x)))",
                                          "(S (NP (NP N:x) (NP (NP N:x) (NP N:x))))"}));
  zr::ParseNodeArena none;
  EXPECT_EQ(BuildParseTree(none, fixture.context, &scores, 2), nullptr);
}

// The trees of every reading in the top list.
std::vector<std::string> ReadingTrees(const SentenceContext& context, const ForestScores& scores) {
  std::vector<std::string> trees;
  for (int place = 0; place < static_cast<int>(scores.TopList().scores.size()); ++place) {
    zr::ParseNodeArena nodes;
    zr::ParseGraphNode* tree = BuildParseTree(nodes, context, &scores, place);
    trees.push_back(tree ? ParseTreeText(tree) : "");
  }
  return trees;
}

TEST(AltTranslationHelper, FindExtentMapsATextRangeToTheStretchesOverItsWords) {
  // Every stretch of words is a noun phrase, or, in the second grammar, only the pair of the
  // last two words (and the sentence over all three) is.
  zr::GrammarTables anyPairs = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  zr::GrammarTables lastPair = MakeGrammar({{kNP, kN, 0}, {kVP, kNP, kNP}, {kS, kNP, kVP}});
  using Extents = std::vector<TokenExtent>;
  struct Case {
    const zr::GrammarTables* grammar;
    uint16_t start, end;  // "w w w": the words at 0-1, 2-3 and 4-5
    int result;
    Extents extents;
  } cases[] = {
      {&anyPairs, 2, 3, 0, {{1, 1}, {0, 1}, {1, 2}, {0, 2}}},  // one whole word, then what holds it
      {&anyPairs, 1, 4, 0, {{1, 1}, {0, 1}, {1, 2}, {0, 2}}},  // a word with the spaces around it
      {&anyPairs, 0, 3, 0, {{0, 1}, {0, 2}}},                  // two words
      {&anyPairs, 0, 0xFFFF, 0, {{0, 2}}},                     // the whole sentence, clamped
      {&lastPair, 2, 5, 0, {{1, 2}, {0, 2}}},                  // the pair the grammar makes
      {&lastPair, 0, 3, 0, {{0, 2}}},                          // two words no node groups: what holds them
      {&anyPairs, 1, 2, AltTranslationHelper::kNoOutput, {}},  // only a space
      {&anyPairs, 6, 9, AltTranslationHelper::kNoOutput, {}},  // beyond the sentence
      {&anyPairs, 3, 2, AltTranslationHelper::kNoOutput, {}},  // reversed
      {&anyPairs, 2, 2, AltTranslationHelper::kNoOutput, {}},  // empty
  };
  for (const Case& c : cases) {
    ParseFixture fixture(3, *c.grammar);
    ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
    AltTranslationHelper helper(fixture.context);
    EXPECT_EQ(helper.FindExtent(c.start, c.end), c.result) << c.start << "-" << c.end;
    EXPECT_EQ(helper.Extents(), c.extents) << c.start << "-" << c.end;
  }
}

// A rendered tree of "w w w": the sentence over its words at 0-1 and 2-3; the first word's node
// holds another over the same word, the second word has two nodes in a row, and a generated node
// without a source stands between them.
struct RenderedTree {
  zr::ParseGraphNode* root = Add(nullptr, {0, 5}, {0, 10});
  zr::ParseGraphNode* first = Add(root, {0, 1}, {0, 4});
  zr::ParseGraphNode* inner = Add(first, {0, 1}, {0, 2});
  zr::ParseGraphNode* generated = Add(root, {zr::ParseGraphNode::kNoPosition, zr::ParseGraphNode::kNoPosition}, {4, 6});
  zr::ParseGraphNode* second = Add(root, {2, 3}, {6, 8});
  zr::ParseGraphNode* again = Add(root, {2, 3}, {8, 10});

  // A node with the given source and output as the last child of `holder`; the nodes live as long
  // as the test program.
  static zr::ParseGraphNode* Add(zr::ParseGraphNode* holder, TextSpan source, TextSpan output) {
    static zr::ParseNodeArena nodes;
    zr::ParseGraphNode* node = nodes.NewNode();
    node->sourceStart = source.start, node->sourceEnd = source.end;
    node->outputStart = output.start, node->outputEnd = output.end;
    if (holder && holder->firstChild)
      holder->firstChild->LastSibling()->SetNextSibling(node);
    else if (holder)
      holder->SetFirstChild(node);
    return node;
  }
};

TEST(AltTranslationHelper, TheFirstNodeOverASourceStretchGivesItsOutput) {
  const RenderedTree tree;
  struct Case {
    TextSpan source;
    bool found;
    TextSpan output;
  } cases[] = {
      {{0, 5}, true, {0, 10}},
      {{0, 1}, true, {0, 4}},  // the outer of two nodes over the word
      {{2, 3}, true, {6, 8}},  // the earlier of two siblings
      {{4, 5}, false, {}},     // a word without a node
      {{0, 3}, false, {}},     // no node over exactly that stretch
      {{zr::ParseGraphNode::kNoPosition, zr::ParseGraphNode::kNoPosition}, false, {}},  // not a generated node
  };
  for (const Case& c : cases) {
    TextSpan output{99, 99};
    EXPECT_EQ(FindNodeOutputSpan(output, tree.root, c.source), c.found) << c.source.start << "-" << c.source.end;
    const TextSpan expected = c.found ? c.output : TextSpan{99, 99};
    EXPECT_EQ(output, expected) << c.source.start << "-" << c.source.end;
  }
  TextSpan output;
  EXPECT_FALSE(FindNodeOutputSpan(output, nullptr, {0, 5}));

  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  ParseFixture fixture(3, grammar);
  IntArray extents;
  extents.Append(42);  // what the array held before is replaced
  AltTranslationHelper(fixture.context).WordExtents(extents, tree.root);
  std::vector<int32_t> values;
  for (uint32_t i = 0; i < extents.Count(); ++i) values.push_back(extents[i]);
  EXPECT_EQ(values, (std::vector<int32_t>{0, 4, 6, 8, -1, -1}));
}

TEST(AltTranslationHelper, FindExtentMapsARangeOfTheOutputToTheStretchesThatHoldIt) {
  zr::GrammarTables lastPair = MakeGrammar({{kNP, kN, 0}, {kVP, kNP, kNP}, {kS, kNP, kVP}});
  ParseFixture fixture(3, lastPair);
  ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
  // (S (NP w) (VP (NP w) (NP w))) renders as "xxx", one byte a word.
  zr::ParseNodeArena nodes;
  zr::ParseGraphNode* rendered = BuildParseTree(nodes, fixture.context);
  std::string text;
  zr::RenderJapaneseText(text, rendered, 0, fixture.context.tokenRecords, false);
  ASSERT_EQ(text, "xxx");
  // A made-up rendering of the same words under a grammar where every pair is a phrase: the node
  // over the last two words holds one over the first two with the same output, which the exact
  // search does not reach; a node made without a source is passed over.
  zr::GrammarTables anyPairs = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  ParseFixture pairs(3, anyPairs);
  ASSERT_EQ(ChartParser(pairs.context).ParseSentence(), ChartParser::kParsed);
  constexpr uint16_t kNone = zr::ParseGraphNode::kNoPosition;
  zr::ParseGraphNode* nested = RenderedTree::Add(nullptr, {0, 5}, {0, 10});
  RenderedTree::Add(RenderedTree::Add(nested, {2, 5}, {3, 6}), {0, 3}, {3, 6});
  RenderedTree::Add(nested, {kNone, kNone}, {6, 10});

  using Extents = std::vector<TokenExtent>;
  constexpr unsigned kOutput = AltTranslationHelper::kOutputPositions, kExact = AltTranslationHelper::kExact;
  struct Case {
    const zr::ParseGraphNode* tree;
    uint16_t start, end;
    unsigned flags;
    int result;
    Extents extents;
    ParseFixture* sentence = nullptr;  // the sentence parsed with the every-pair grammar, or not
  } cases[] = {
      {rendered, 1, 2, kOutput, 0, {{1, 1}, {1, 2}, {0, 2}}},          // one word's output: that word
      {rendered, 1, 3, kOutput, 0, {{1, 2}, {0, 2}}},                  // two words' output: the phrase
      {rendered, 0, 2, kOutput, 0, {{0, 2}}},                          // only the sentence holds it
      {rendered, 1, 99, kOutput, 0, {{1, 2}, {0, 2}}},                 // the end clamped to the output's
      {nested, 3, 6, kOutput, 0, {{0, 1}, {1, 2}, {0, 2}}, &pairs},    // the innermost node
      {nested, 3, 6, kOutput | kExact, 0, {{1, 2}, {0, 2}}, &pairs},   // the first whose output it is
      {nested, 7, 9, kOutput, 0, {{0, 2}}, &pairs},                    // a node without a source
      {rendered, 3, 5, kOutput, AltTranslationHelper::kNoOutput, {}},  // beyond the output
      {rendered, 2, 1, kOutput, AltTranslationHelper::kNoOutput, {}},  // reversed
      {nullptr, 0, 1, kOutput, AltTranslationHelper::kNoOutput, {}},   // nothing rendered
  };
  for (const Case& c : cases) {
    AltTranslationHelper helper(c.sentence ? c.sentence->context : fixture.context);
    EXPECT_EQ(helper.FindExtent(c.start, c.end, c.flags, c.tree), c.result)
        << c.start << "-" << c.end << " " << c.flags;
    EXPECT_EQ(helper.Extents(), c.extents) << c.start << "-" << c.end << " " << c.flags;
  }
}

TEST(ForestScores, PinnedReadingsDifferInsideTheStretchOnly) {
  zr::GrammarTables grammar = MakeGrammar({{kNP, kN, 0}, {kNP, kNP, kNP}, {kS, kNP, 0}});
  // Four nouns bracket in five ways; a stretch keeps as many readings as it has analyses.
  struct Case {
    uint16_t first, last;
    size_t readings;
  } cases[] = {{0, 0, 1}, {1, 2, 1}, {0, 2, 2}, {1, 3, 2}, {0, 3, 5}};
  for (const Case& c : cases) {
    ParseFixture fixture(4, grammar);
    ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
    ForestScores scores(fixture.context, 20);
    scores.ScoreParseGraph();
    int count = 0;
    ASSERT_TRUE(scores.ComputeTopScores(c.first, c.last, count));
    std::vector<std::string> trees = ReadingTrees(fixture.context, scores);
    EXPECT_EQ(static_cast<size_t>(count), trees.size());
    EXPECT_EQ(trees.size(), c.readings) << c.first << "-" << c.last;
    EXPECT_EQ(std::set<std::string>(trees.begin(), trees.end()).size(), trees.size()) << c.first << "-" << c.last;
    EXPECT_EQ(std::count(trees.begin(), trees.end(), ""), 0) << c.first << "-" << c.last;
  }
  // The two analyses of the first three words, each with the fourth word joined the same way.
  ParseFixture fixture(4, grammar);
  ASSERT_EQ(ChartParser(fixture.context).ParseSentence(), ChartParser::kParsed);
  ForestScores scores(fixture.context, 20);
  scores.ScoreParseGraph();
  int count = 0;
  ASSERT_TRUE(scores.ComputeTopScores(0, 2, count));
  std::vector<std::string> trees = ReadingTrees(fixture.context, scores);
  EXPECT_EQ(std::set<std::string>(trees.begin(), trees.end()),
            (std::set<std::string>{"(S (NP (NP (NP (NP N:x) (NP N:x)) (NP N:x)) (NP N:x)))",
                                   "(S (NP (NP (NP N:x) (NP (NP N:x) (NP N:x))) (NP N:x)))"}));
}

}  // namespace
