// Tests of the conjugation compiler: the table dump against its source, the generated rules,
// and the errors of the inflection source.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/dictionary/translation_inflection.h"
#include "tools/conjc/inflection_rules.h"

namespace zr::conjc {
namespace {

// Runs both stages, reading and then generating, so a test sees an error from either one. The name
// passed here is the prefix of reported positions, as in "test.def:1:".
std::string GenerateFrom(const std::string& source) {
  std::istringstream in(source);
  return GenerateInflectionRules(ReadInflectionSource(in, "test.def"));
}

TEST(ConjugationDump, EqualsTheTableSource) {
  std::ifstream in(ZR_CONJUGATION_SOURCE);
  ASSERT_TRUE(in);
  std::string expected, line;
  // The source's comments and blank lines are dropped, and each kept line gets its newline back,
  // so a last line without one still compares equal. The dump must therefore hold data lines only,
  // in source order.
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') expected += line + "\n";
  }
  EXPECT_EQ(DumpConjugationTables(), expected);
}

TEST(ConjugationTables, SetBHoldsThePoliteVolitionalVariants) {
  const ConjugationTableData& verbs = *ConjugationTable(0);
  const int cohortP = 11;
  // The form index is written out as a number, so its name is checked first: if the table's
  // columns move, the test stops here instead of comparing the cells of another form.
  ASSERT_STREQ(verbs.formNames[cohortP], "Cohort-P");
  // Set B holds a second spelling beside the ordinary cell of the same class and form: here
  // "imasiou" against "imasyou". A null pointer means that the form has no such variant, hence the
  // fatal check before the cell is read.
  const ConjugationCell* vck = verbs.SetBCell(6, cohortP);
  ASSERT_NE(vck, nullptr);
  EXPECT_STREQ(vck->stem, "k");
  EXPECT_STREQ(vck->ending, "imasiou");
  EXPECT_STREQ(verbs.Cell(6, cohortP).ending, "imasyou");
  EXPECT_EQ(verbs.SetBCell(6, 0), nullptr) << "the present has no set-B cell";
  EXPECT_EQ(ConjugationTable(1)->SetBCell(0, 0), nullptr);
}

TEST(InflectionRules, GeneratedFromTheTables) {
  // Past is given twice because the tables name their polite forms differently: the verbs take
  // theirs from Polite, the adjectives from Past-P. A line yields rules only for a table that has
  // its forms.
  const std::string rules = GenerateFrom(
      "Past | Past \"\" | Polite \"sita\"\nNEG Present | Neg \"i\" | Polite \"seN\"\n"
      "Past | Past \"\" | Past-P \"\"\n");
  // The cell's stem replaces the matched end of the word, and its ending plus the line's tail
  // becomes the text of the first suffix node. For NEG Present on VCk, the ending "ana" and the
  // tail "i" give "anai"; the Present node left over is tagged GONE.
  const char* const expected[] = {
      "rule infl-VCk-Past-da when politeness=da|dearu\n"
      "  match [cat=VCk ja=*k-] ; [tag=Past inclause]\n"
      "  do 1: end:\"k-\"->\"i\" 2: text:=\"ta\"\n",
      "rule infl-VCk-Past-desu when politeness=desu\n"
      "  match [cat=VCk ja=*k-] ; [tag=Past inclause]\n"
      "  do 1: end:\"k-\"->\"k\" 2: text:=\"imasita\"\n",
      "rule infl-VV-Past-da when politeness=da|dearu\n"
      "  match [cat=VV ja=*-] ; [tag=Past inclause]\n"
      "  do 1: end:\"-\"->\"\" 2: text:=\"ta\"\n",
      "rule infl-VCk-NEG-Present-da when politeness=da|dearu\n"
      "  match [cat=VCk ja=*k-] ; [tag=NEG inclause] ; [tag=Present inclause]\n"
      "  do 1: end:\"k-\"->\"k\" 2: text:=\"anai\" 3: tag:=GONE\n",
      "rule infl-ADJ-Past-da when politeness=da|dearu\n"
      "  match [cat=ADJ ja=*-] ; [tag=Past inclause]\n"
      "  do 1: end:\"-\"->\"\" 2: text:=\"kaQta\"\n",
      "rule infl-ADJ-Past-desu when politeness=desu\n"
      "  match [cat=ADJ ja=*-] ; [tag=Past inclause]\n"
      "  do 1: end:\"-\"->\"\" 2: text:=\"kaQtadesu\"\n",
      "rule final-VCk\n  match [cat=VCk ja=*k-]\n  do 1: end:\"k-\"->\"ku\"\n",
      "rule final-VV\n  match [cat=VV ja=*-]\n  do 1: end:\"-\"->\"ru\"\n",
  };
  for (const char* rule : expected) EXPECT_NE(rules.find(rule), std::string::npos) << rule;
  // The name is searched without its -da or -desu ending, so this rules out the plain rule as well
  // as the polite one.
  EXPECT_EQ(rules.find("ADJ-NEG-Present"), std::string::npos) << "table 1 has no Polite form";
  // The rule's name alone can't be searched for, since the first Past line rightly produces it;
  // only the body with the adjective's text would show that the third line had reached the verbs.
  EXPECT_EQ(
      rules.find("infl-VCk-Past-desu when politeness=desu\n  match [cat=VCk ja=*k-] ; [tag=Past inclause]\n  do 1: "
                 "end:\"k-\"->\"k\" 2: text:=\"kaQtadesu\""),
      std::string::npos)
      << "table 0 has no Past-P form";
  EXPECT_EQ(rules.find("VADJcb"), std::string::npos) << "a class without a code is never found";
}

TEST(InflectionRules, LongerSuffixesComeFirstAndFinalisersLast) {
  // The shorter suffix comes first in this source, so finding NEG-Past ahead of Past shows that
  // the generator sorts by length and does not just keep source order.
  const std::string rules =
      GenerateFrom("Past | Past \"\" | Polite \"sita\"\nNEG Past | Neg \"kaQta\" | Polite \"x\"\n");
  size_t negPast = rules.find("rule infl-VCk-NEG-Past-da");
  size_t past = rules.find("rule infl-VCk-Past-da");
  size_t finaliser = rules.find("rule final-");
  ASSERT_NE(negPast, std::string::npos);
  EXPECT_LT(negPast, past);
  // Comparing the last inflection rule with the first finaliser covers the whole output, whatever
  // the class.
  EXPECT_LT(rules.rfind("rule infl-"), finaliser);
}

// A line ending in a tense node stands also for the tense of an inner clause, plain in every
// style; a line the source gives for that tense is kept, not doubled.
TEST(InflectionRules, InnerClauseTensesTakeThePlainStyle) {
  // The tail "x" marks the line given for Tense_Past2. The verb's past ending "ta" with it makes
  // "tax", whereas a rule derived from the Past line would carry a bare "ta".
  const std::string rules = GenerateFrom(
      "HAVETO Present | Neg \"kerebanaranai\" | Neg \"kerebanarimaseN\"\n"
      "Past | Past \"\" | Polite \"sita\"\nTense_Past2 | Past \"x\" | Past \"x\"\n");
  // This is a desu rule, yet its text is the plain "ana" + "kerebanaranai", not the line's polite
  // tail.
  EXPECT_NE(rules.find("rule infl-VCk-HAVETO-JPresent-desu when politeness=desu\n"
                       "  match [cat=VCk ja=*k-] ; [tag=HAVETO inclause] ; [tag=JPresent inclause]\n"
                       "  do 1: end:\"k-\"->\"k\" 2: text:=\"anakerebanaranai\" 3: tag:=GONE\n"),
            std::string::npos)
      << rules;
  EXPECT_NE(rules.find("rule infl-VCk-Tense_Past2-desu when politeness=desu\n"
                       "  match [cat=VCk ja=*k-] ; [tag=Tense_Past2 inclause]\n"
                       "  do 1: end:\"k-\"->\"i\" 2: text:=\"tax\"\n"),
            std::string::npos)
      << rules;
  // Equal first and last positions mean that the rule occurs exactly once.
  EXPECT_EQ(rules.find("rule infl-VCk-Tense_Past2-desu"), rules.rfind("rule infl-VCk-Tense_Past2-desu"));
  EXPECT_EQ(rules.find("JPresent-JPresent"), std::string::npos);
}

TEST(InflectionRules, TheProjectSourceCompiles) {
  std::ifstream in(ZR_INFLECT_DEF);
  ASSERT_TRUE(in);
  std::string rules = GenerateInflectionRules(ReadInflectionSource(in, "inflect.def"));
  EXPECT_NE(rules.find("rule infl-VCw-NEG-Past-desu"), std::string::npos);
}

TEST(InflectionSource, RejectsBadLines) {
  // Each source is paired with a part of its message. The second case shows that comment lines
  // count towards the line number; the fifth has an opening quote that is not closed before the
  // separator.
  const std::pair<const char*, const char*> cases[] = {
      {"Past | Past \"\"\n", "test.def:1: expected SUFFIX-TAG"},
      {"# note\nPast | Past \"\" | Polite \"a\" | x\n", "test.def:2: expected SUFFIX-TAG"},
      {" | Past \"\" | Polite \"a\"\n", "a line names at least one suffix tag"},
      {"Past | Past | Polite \"a\"\n", "expected FORM \"TAIL\""},
      {"Past | Past \"a | Polite \"a\"\n", "expected FORM \"TAIL\""},
      {"Past | Pasted \"\" | Polite \"a\"\n", "no conjugation table has the form Pasted"},
  };
  for (const auto& [source, message] : cases) {
    try {
      GenerateFrom(source);
      // Reached only when nothing was thrown, so a source that is wrongly accepted fails the test
      // by name.
      ADD_FAILURE() << source;
    } catch (const InflectionSourceError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace zr::conjc
