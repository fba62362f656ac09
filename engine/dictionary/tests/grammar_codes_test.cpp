// Tests of the grammar-code names, fine part-of-speech identifiers and conjugation classes.
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/grammar_code_constants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/common/japanese_symbols.h"

namespace zr {
namespace {

// Grammar-code names, fine POS identifiers and conjugation classes are checked against one
// another, mostly by looking a name or number up in one table and comparing the answer with
// another. Code turns a name into its grammar code through the active name table; a missing name
// comes back negative and is reported, but the test goes on. The conversions between codes and
// identifiers are run in both directions, with 0 as the answer for a missing identifier and 1 for
// a code without a row.
int Code(const char* name) {
  int code = ActiveGrammarCodeNames().Find(name);
  EXPECT_GE(code, 0) << "no grammar code named " << name;
  return code;
}

TEST(GrammarCodeNames, HoldTheFixedCodes) {
  InstallGrammarCodeNames();
  const NameTable& table = ActiveGrammarCodeNames();
  ASSERT_EQ(table.count, kGrammarCodeCount);
  // Codes run from 0 to 1869, and the place after the last holds a null pointer as an end mark.
  EXPECT_EQ(table.names[1870], nullptr);
  const std::pair<int, const char*> fixed[] = {{0, "<<BAD>>"},  {3, "ADJ"},      {22, "N"},
                                               {24, "NEG"},     {26, "NP"},      {159, "ABOUT"},
                                               {212, "CONJas"}, {1533, "VT01e"}, {1869, "BILLION_DUMMY"}};
  for (const auto& [code, name] : fixed) EXPECT_STREQ(GrammarCodeName(code), name) << code;
  EXPECT_STREQ(GrammarCodeName(1750), "\x81\x40") << "a full-width space";
  EXPECT_STREQ(GrammarCodeName(1728), "#5Igai");
  std::set<std::string> unique(table.names, table.names + table.count);
  // Names must not repeat, since a search by name can give back only one code.
  EXPECT_EQ(unique.size(), 1870u);
  EXPECT_STREQ(GrammarCodeName(1870), "");
}

TEST(GrammarCodeNames, TheNamedCodesAreTheTablesOwn) {
  namespace g = grammar_code;
  const std::pair<int, const char*> named[] = {{g::k5Skip, "5SKIP"},
                                               {g::kCapSeq, "CAPSEQ"},
                                               {g::kCloseQ, "CLOSEQ"},
                                               {g::kComma, "CMA"},
                                               {g::kDeciNumber, "DECINUMBER"},
                                               {g::kGone, "GONE"},
                                               {g::kOpenQ, "OPENQ"},
                                               {g::kSemicolon, "SEMICOLON"},
                                               {g::kEtc, "ETC"},
                                               {g::kCloseParen, "CLOSEPAREN"},
                                               {g::kNumber, "NUMBER"},
                                               {g::kPeriod, "PRD"},
                                               {g::kOrdinal, "ORDINAL"},
                                               {g::kDash, "DASH"},
                                               {g::kAnd, "and"},
                                               {g::kColon, "COLON"},
                                               {g::kQuestionMark, "QMARK"},
                                               {g::kExclamation, "EXMRK"},
                                               {g::kOf, "OF"},
                                               {g::kCRPeriod, "CRPERIOD"},
                                               {g::kAdv, "ADV"},
                                               {g::kAdvOnly, "ADVONLY"},
                                               {g::kAdvp, "ADVP"},
                                               {g::kBe, "BE"},
                                               {g::kBut, "BUT"},
                                               {g::kGlom, "GLOM"},
                                               {g::kN, "N"},
                                               {g::kNcomp, "NCOMP"},
                                               {g::kNom, "Nom"},
                                               {g::kNP, "NP"},
                                               {g::kPast, "Past"},
                                               {g::kPP, "PP"},
                                               {g::kPresent, "Present"},
                                               {g::kPrn, "PRN"},
                                               {g::kQ0, "Q0"},
                                               {g::kRawWords, "RAWWORDS"},
                                               {g::kVP, "VP"},
                                               {g::kVPI, "VPI"},
                                               {g::kOr, "OR"},
                                               {g::kOpenParen, "OPENPAREN"},
                                               {g::kNor, "NOR"},
                                               {g::kCS, "CS"}};
  // The constants are numbers kept apart from the table, so a shifted table would make them stand
  // for other names.
  for (const auto& [code, name] : named) EXPECT_EQ(Code(name), code) << name;
}

TEST(FinePOSTable, SortedWithIdentifiersByTheRule) {
  std::set<int> ids;
  for (int row = 0; row < kFinePOSRowCount; ++row) {
    const FinePOSRow& r = FinePOSCodeTable[row];
    if (row > 0) {
      // Strict byte order also rules out two rows with the same name.
      EXPECT_LT(std::strcmp(FinePOSCodeTable[row - 1].name, r.name), 0) << row;
    }
    // Identifiers follow the row number, but CONJas and VT01e have theirs at the end, 611 and 610.
    // Each of them takes up a row without using the next number, so the offset falls from 2 to 1
    // to 0: the rule gives row 0 the number 2, row 86 gets 87 and row 451 gets 451.
    int expected = row < 86 ? row + 2 : (row < 451 ? row + 1 : row);
    if (std::strcmp(r.name, "CONJas") == 0) expected = 611;
    if (std::strcmp(r.name, "VT01e") == 0) expected = 610;
    EXPECT_EQ(r.id, expected) << r.name;
    ids.insert(r.id);
  }
  EXPECT_EQ(ids.size(), 610u);
  EXPECT_EQ(*ids.begin(), 2);
  EXPECT_EQ(*ids.rbegin(), 611);
}

TEST(GrammarCodeToTableValue, FindsTheIdentifierOfTheName) {
  const std::pair<int, int> cases[] = {{0, 1},      {159, 2},   {3, 3},  {22, 211}, {26, 249},
                                       {1533, 610}, {212, 611}, {24, 1}, {20000, 1}};
  // NEG has no row, and 20000 is far beyond the codes; both give 1, which is no row's identifier.
  for (const auto& [code, id] : cases) EXPECT_EQ(GrammarCodeToTableValue(code), id) << code;
  // Every row whose name is a grammar-code name maps back and forth.
  int named = 0;
  for (const FinePOSRow& row : FinePOSCodeTable) {
    int code = TableValueToGrammarCode(row.id);
    // A row whose name is no grammar code comes back as its own identifier and is passed over.
    // Equal numbers alone do not show that: ADJ is code 3 and identifier 3, so the name is
    // compared too.
    if (code == row.id && std::strcmp(GrammarCodeName(code), row.name) != 0) continue;
    EXPECT_EQ(GrammarCodeToTableValue(code), row.id) << row.name;
    ++named;
  }
  // The fixed total catches a row that drops out by way of the skip above.
  EXPECT_EQ(named, 573);
}

TEST(TableValueToGrammarCode, HandlesMissingRowsAndNonCodeNames) {
  EXPECT_EQ(TableValueToGrammarCode(0), 0);
  EXPECT_EQ(TableValueToGrammarCode(1), 0);
  // 612 is one past the highest identifier, so it gives 0 like the unused 0 and 1.
  EXPECT_EQ(TableValueToGrammarCode(612), 0);
  EXPECT_EQ(TableValueToGrammarCode(211), 22);
  EXPECT_EQ(TableValueToGrammarCode(26), 26) << "row ADVP' names no grammar code";
  EXPECT_EQ(TableValueToGrammarCode(611), 212);
  EXPECT_EQ(TableValueToGrammarCode(610), 1533);
}

TEST(GrammarCodeKinds, ExactAndCoarseTests) {
  // NCOMP, NEG, VP and ADJUNCT have no inflection kind, yet each gets a coarse kind below. PREP is
  // the other way round, with 5 here and -1 there.
  const std::pair<const char*, int> inflection[] = {
      {"ADJ06", 0}, {"ADJUNCT", -1}, {"ADV01", 1},       {"N", 2},   {"NP", 2},   {"N1", 2},  {"NCOMP", -1},
      {"VT01", 3},  {"VI03", 3},     {"VT21ask_not", 3}, {"VP", -1}, {"PREP", 5}, {"NEG", -1}};
  for (const auto& [name, kind] : inflection) EXPECT_EQ(GrammarCodeInflectionKind(Code(name)), kind) << name;
  EXPECT_EQ(GrammarCodeInflectionKind(15000), -1);
  EXPECT_EQ(GrammarCodeInflectionKind(30000), -1);

  const std::pair<const char*, int> coarse[] = {{"NCOMP", 2},   {"NEG", 2}, {"Nom", 2},  {"VP", 3},
                                                {"ADJUNCT", 0}, {"ADV", 1}, {"PREP", -1}};
  for (const auto& [name, kind] : coarse) EXPECT_EQ(GrammarCodeCoarseKind(Code(name)), kind) << name;
  EXPECT_EQ(GrammarCodeCoarseKind(15000), -1);
}

TEST(ConjugationClasses, NamesNumbersAndSymbols) {
  EXPECT_EQ(ConjugationClassNumber(":VCk"), 54);
  // Without the leading colon the name is not found. 0 can mean this because classes are numbered
  // from 1; the names given back carry no colon.
  EXPECT_EQ(ConjugationClassNumber("VCk"), 0);
  EXPECT_STREQ(ConjugationClassName(15), "VCww");
  EXPECT_STREQ(ConjugationClassName(1), "ADJ");
  EXPECT_STREQ(ConjugationClassName(63), "CONJ");
  for (int n = 1; n <= kConjugationClassCount; ++n) {
    int symbol = ConjugationClassSymbol(n);
    EXPECT_STREQ(JapaneseSymbolName(symbol), ConjugationClassName(n)) << "every class is a Japanese symbol";
  }
  // Class numbers and symbol numbers are separate series: ADJ is class 1 but symbol 2.
  EXPECT_EQ(ConjugationClassSymbol(1), 2) << "ADJ";
}

}  // namespace
}  // namespace zr
