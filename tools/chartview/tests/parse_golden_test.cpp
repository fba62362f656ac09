// Parse trees of short sentences of the minimum grammar, with the build's system dictionary,
// grammar and semantic tables: a whole analysis under a plain S, its shape and the readings.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/parser/chart_parser.h"
#include "engine/parser/linguistic_tables.h"
#include "engine/parser/parse_tree_builder.h"
#include "engine/parser/sentence_analysis_chain.h"
#include "engine/stream/tests/stream_test_support.h"
#include "platform/kernel/code_pages.h"

namespace {

class ParseGolden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
    ASSERT_GE(fd, 0);
    dictionaries_ = new std::vector<Dictionary_EX>{Dictionary_EX(new DictionaryRep_EX_50Compiled(fd))};
    tables_ = new LinguisticTables{zr::GrammarTables::LoadFile(ZR_GRAMMAR_BIN),
                                   zr::SemanticTables::LoadFile(ZR_SEMANTICS_BIN)};
  }
  static void TearDownTestSuite() {
    delete dictionaries_;
    delete tables_;
  }

  // The parse result and the tree of the best analysis of one sentence.
  static std::pair<int, std::string> Parse(const std::string& sentence) {
    ScriptedProducer source(WordPieces({zr::Utf8ToUtf16(sentence)}));
    SentenceAnalysisChain chain(&source, *dictionaries_);
    std::unique_ptr<SentenceContext> context = chain.Next();
    if (!context) return {-1, ""};
    context->grammar = &tables_->grammar;
    context->semantics = &tables_->semantics;
    context->flags |= kContextSingleTranslation;
    int result = ChartParser(*context).ParseSentence();
    zr::ParseNodeArena nodes;
    std::string text = ParseTreeText(BuildParseTree(nodes, *context));
    return {result, text};
  }

  static std::vector<Dictionary_EX>* dictionaries_;
  static LinguisticTables* tables_;
};

std::vector<Dictionary_EX>* ParseGolden::dictionaries_ = nullptr;
LinguisticTables* ParseGolden::tables_ = nullptr;

// The tree without the readings' texts: its shape and categories, which do not move when the
// dictionary's translations change.
std::string Shape(const std::string& tree) {
  std::string out;
  bool skipping = false;
  for (char c : tree) {
    if (c == ':') skipping = true;
    if (c == ' ' || c == ')') skipping = false;
    if (!skipping) out += c;
  }
  return out;
}

TEST_F(ParseGolden, SentencesOfTheMinimumGrammar) {
  struct Case {
    const char* sentence;
    int result;
    const char* shape;
  };
  const Case cases[] = {
      {"I ate an apple.", 0, "(S (S0 (NP PRN) (VP VT01 (NP ART N))) PRD)"},
      {"Did you see the cat?", 0, "(S (Q0 (15001 AUX (NP PRN)) (VP VT01 (NP ART N))) QMARK)"},
      {"The cat is small.", 0, "(S (S0 (NP ART N) (VP BE (ADJP ADJ))) PRD)"},
      {"She is a teacher.", 0, "(S (S0 (NP PRN) (VP BE (NP ART N))) PRD)"},
      {"He runs.", 0, "(S (S0 (NP PRN) (VP VI01)) PRD)"},
      {"Is the cat small?", 0, "(S (Q0 (15003 BE (NP ART N)) (ADJP ADJ)) QMARK)"},
      {"Is he a doctor?", 0, "(S (Q0 (15002 BE (NP PRN)) (NP ART N)) QMARK)"},
      {"They will come.", 0, "(S (S0 (NP PRN) (VP AUX (VP VI01))) PRD)"},
      {"The big dog barked!", 0, "(S (S0 (NP (15004 ART (ADJP ADJ)) N) (VP VI01)) EXMRK)"},
      {"You read a good book.", 0, "(S (S0 (NP PRN) (VP VT01 (NP (15004 ART (ADJP ADJ)) N))) PRD)"},
      {"Birds fly.", 0, "(S (S0 (NP N) (VP VI01)) PRD)"},
      {"Does she like tea?", 0, "(S (Q0 (15001 AUX (NP PRN)) (VP VT01 (NP N))) QMARK)"},
      // "my" has a possessive-determiner reading, which the grammar joins to its noun.
      {"My dog eats the bread.", 0, "(S (S0 (NP NPPOS1 N) (VP VT01 (NP ART N))) PRD)"},
      // Determiners, the possessive "'s", negation and imperatives.
      {"These dogs are big.", 0, "(S (S0 (NP DET N) (VP BE (ADJP ADJ))) PRD)"},
      {"The boy's dog barked.", 0, "(S (S0 (NP (NPPOS2 (NP ART N) APOSTRO) N) (VP VI01)) PRD)"},
      {"He does not run.", 0, "(S (S0 (NP PRN) (VP (15008 AUX Not) (VP VI01))) PRD)"},
      {"She is not a doctor.", 0, "(S (S0 (NP PRN) (VP (15009 BE Not) (NP ART N))) PRD)"},
      {"Open the door.", 0, "(S (S0 (VP VT01 (NP ART N))) PRD)"},
      // A capitalised first word read as a name by the sentence's own dictionary does not outweigh
      // its verb reading, nor does a bare singular noun subject ("Turn" + "left") beat the verb.
      {"Look at this picture.", 0, "(S (S0 (VP VT07 (NP DET N))) PRD)"},
      {"Turn left at the corner.", 0, "(S (S0 (VP (VP VI01) (PP PREP (NP ART N)))) PRD)"},
      {"What is this?", 0, "(S (Q0 (15014 WHQ BE) (NP PRN)) QMARK)"},
      {"What did you buy?", 0, "(S (Q0 (15017 (15016 WHQ AUX) (NP PRN)) VT01) QMARK)"},
      {"He runs fast.", 0, "(S (S0 (NP PRN) (VP (VP VI01) ADV)) PRD)"},
      {"She always reads books.", 0, "(S (S0 (NP PRN) (VP ADV (VP VT01 (NP N)))) PRD)"},
      {"She showed him the letter.", 0, "(S (S0 (NP PRN) (VP (15019 VT01 PRN) (NP ART N))) PRD)"},
      // A that-clause without "that", a subordinate clause after the main clause.
      {"I think he is right.", 0, "(S (S0 (NP PRN) (VP VT16 (S0 (NP PRN) (VP BE (ADJP ADJ))))) PRD)"},
      {"We ate dinner when he came.", 0,
       "(S (S0 (S0 (NP PRN) (VP VT01 (NP N))) (CS CONJwhen (S0 (NP PRN) (VP VI01)))) PRD)"},
  };
  for (const Case& c : cases) {
    auto [result, tree] = Parse(c.sentence);
    EXPECT_EQ(result, c.result) << c.sentence;
    EXPECT_EQ(Shape(tree), c.shape) << c.sentence << ": " << tree;
  }
}

// "he", "she", "I", "we" and "they" are never objects: they carry the mark that the object
// conditions forbid. The object forms, the words whose case is left open ("everyone") and the
// reflexives still take the object's place.
TEST_F(ParseGolden, SubjectFormsNeverTakeAnObjectsPlace) {
  const std::pair<const char*, int> cases[] = {
      {"I gave he the book.", 62}, {"She saw they.", 62},     {"They waited for we.", 62},
      {"I gave him the book.", 0}, {"She saw them.", 0},      {"I told everyone the story.", 0},
      {"He hurt himself.", 0},     {"He and I saw them.", 0}, {"She met him and me.", 0},
  };
  for (const auto& [sentence, expected] : cases) {
    EXPECT_EQ(Parse(sentence).first, expected) << sentence;
  }
}

}  // namespace
