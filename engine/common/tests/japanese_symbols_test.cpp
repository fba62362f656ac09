// Tests of the Japanese symbol table, symbol codes and word classes.
#include "engine/common/japanese_symbols.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace zr {
namespace {

// Pins two separate numberings and the lookups between them: the index of a symbol name in its
// table, and the grammar code assigned to it. For example "N" has index 134 and code 11. Most
// checks go from a name to its index and then to a code or word class; 0 is the answer for no
// match in both numberings.
TEST(JapaneseSymbolNames, HoldTheFixedIndexes) {
  const NameTable& table = ActiveJapaneseSymbols();
  ASSERT_EQ(table.count, kJapaneseSymbolCount);
  EXPECT_EQ(table.names[245], nullptr);
  const std::pair<int, const char*> fixed[] = {
      {0, "<<BAD>>"}, {1, "<<UNKNOWN>>"}, {2, "ADJ"},  {3, "ADJDAcb"}, {49, "ADV"},  {134, "N"},    {136, "NAna"},
      {151, "PostP"}, {186, "VCr"},       {192, "VV"}, {194, "Vsu"},   {73, "CONJ"}, {138, "NAno"}, {244, "Sentence"}};
  for (const auto& [index, name] : fixed) EXPECT_STREQ(JapaneseSymbolName(index), name) << index;
  std::set<std::string> unique(table.names, table.names + table.count);
  // As many distinct names as entries, so no name has two indexes.
  EXPECT_EQ(unique.size(), 245u);
  // An index outside the table gives an empty string, not null.
  EXPECT_STREQ(JapaneseSymbolName(-1), "");
  EXPECT_STREQ(JapaneseSymbolName(245), "");
}

TEST(JapaneseSymbolNames, HoldEveryNameOfTheCodeTable) {
  for (const GrammarSymbolCodeRow& row : GrammarSymbolCodeTable) {
    // Index 0 holds "<<BAD>>", so 0 here means that the code table uses a name the symbol table
    // lacks.
    EXPECT_NE(JapaneseSymbolIndex(row.name), 0) << row.name;
  }
}

TEST(GrammarSymbolCode, LooksUpNamesWithDummyAsSuppress) {
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("N")), 11);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("DUMMY_gawo")), 2);
  EXPECT_EQ(GrammarSymbolCode(0), 0);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("VCb")), 31);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("Vzu")), 47);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("ADJ")), 101);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("ADJTAvv")), 144);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("VADJvv")), 159);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("NAzero")), 174);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("AuxWill")), 2);
  EXPECT_EQ(GrammarSymbolCode(JapaneseSymbolIndex("VADJcb")), 0) << "a class without a code";
  EXPECT_EQ(GrammarSymbolCode(999), 0);
}

TEST(GrammarSymbolCode, CodeToIndexTakesTheFirstRow) {
  EXPECT_EQ(CategoryIndexForCode(11), 134);
  // Several names share code 2, so the way back is not an inverse: AuxWill gives 2, but 2 gives
  // SUPPRESS.
  EXPECT_STREQ(JapaneseSymbolName(CategoryIndexForCode(2)), "SUPPRESS") << "not the later AuxWill row";
  EXPECT_STREQ(JapaneseSymbolName(CategoryIndexForCode(40)), "VCw");
  EXPECT_EQ(CategoryIndexForCode(3), 0);
}

TEST(CategoryWordClass, TestsPrefixesInOrder) {
  const std::pair<const char*, int> cases[] = {{"VADJcm", 3},  {"VCr", 2}, {"Vsu", 2},    {"NAna", 3},
                                               {"ADJTAck", 3}, {"ADV", 4}, {"N", 1},      {"Nom", 5},
                                               {"PostP", 5},   {"Acc", 5}, {"NUMBER", 6}, {"<<BAD>>", 6}};
  // First letters do not decide the class: "VADJcm" is 3 although "VCr" is 2, and "NAna", "Nom"
  // and "NUMBER" all differ from "N".
  for (const auto& [name, kind] : cases) {
    int index = JapaneseSymbolIndex(name);
    // A missing name would give index 0, whose class is 6; without this check a lost "NUMBER",
    // also 6, would pass unnoticed.
    ASSERT_TRUE(index != 0 || std::strcmp(name, "<<BAD>>") == 0) << name;
    EXPECT_EQ(CategoryWordClass(index), kind) << name;
    EXPECT_EQ(JapaneseSymbolKind(index), kind) << name;
  }
}

}  // namespace
}  // namespace zr
