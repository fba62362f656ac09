// Tests of the semantic code tests, the name-affix bits and the category fit of readings.
#include "engine/text/semantic_relations.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/text/fine_pos_categories.h"

namespace zr {
namespace {

// Checks semantic codes against records and slots, the bits set by the beginnings and endings of
// class names, and which pairs of readings fit by category. Code turns an atom name into a signed
// number, because the tests negate a code to ask for the absence of a class. SportTable and Tries
// build small tables by hand, which the tests pass to the functions under test. The category tests
// instead make their readings in a temporary dictionary owned by the fixture.
int16_t Code(const char* name) { return static_cast<int16_t>(SemanticAtomCode(name)); }

// The atom names with the relation rows of "sporttitle" and "human_group" (all kind 0 but
// "dospeak"), so every other code matches only itself.
SemanticRelationTable SportTable() {
  const NameTable& atoms = ActiveSemanticAtoms();
  // Rows are indexed by atom code, so the table needs one for each code below the count. Row 0
  // stays unnamed because the loop starts at 1.
  std::vector<SemanticCodeRow> rows(static_cast<size_t>(atoms.count));
  for (int code = 1; code < atoms.count; ++code) rows[static_cast<size_t>(code)].name = atoms.At(code);
  auto rel = [](const char* name, uint16_t kind, float weight) {
    return SemanticRelation{static_cast<uint16_t>(SemanticAtomCode(name)), kind, weight};
  };
  std::vector<SemanticRelation> relations = {
      rel("all", 0, 0.0f),          rel("animal", 0, 40.0f),     rel("animate", 0, 20.0f),
      rel("dospeak", 1, 59.4f),     rel("entity", 0, 1.0f),      rel("human", 0, 90.0f),
      rel("human_group", 0, 60.0f), rel("officer", 0, 110.0f),   rel("sporttitle", 0, 120.0f),
      rel("all", 0, 0.0f),          rel("animal", 0, 40.0f),     rel("animate", 0, 20.0f),
      rel("entity", 0, 1.0f),       rel("human_group", 0, 60.0f)};
  // Both groups share one list: "sporttitle" owns entries 0 to 8 and "human_group" the five from 9
  // on. Adding a relation to the first group means raising its count and the second group's start
  // together.
  rows[static_cast<size_t>(Code("sporttitle"))].relationCount = 9;
  rows[static_cast<size_t>(Code("human_group"))].firstRelation = 9;
  rows[static_cast<size_t>(Code("human_group"))].relationCount = 5;
  return SemanticRelationTable(std::move(rows), std::move(relations));
}

TEST(SemanticCodes, ABroaderClassIsFoundThroughKindZeroRowsOnly) {
  SemanticRelationTable table = SportTable();
  FeatureRecord record;
  record.atoms[0] = Code("sporttitle");
  const struct {
    const char* name;
    bool expected;
  } cases[] = {{"sporttitle", true}, {"human", true},    {"human_group", true},
               {"all", true},        {"dospeak", false}, {"place", false}};
  // A negated code must give the opposite answer on the same record. "human" is found through a
  // kind 0 relation, while "dospeak" is listed with kind 1 and "place" is not listed, so both
  // miss.
  for (const auto& c : cases) {
    EXPECT_EQ(TestFeatureWithNegation(record, Code(c.name), table), c.expected) << c.name;
    EXPECT_EQ(TestFeatureWithNegation(record, static_cast<int16_t>(-Code(c.name)), table), !c.expected) << c.name;
  }
  EXPECT_FALSE(FeatureRecordHasTag(record, Code("human"), true, SemanticRelationTable::FromAtomNames()))
      << "without relations a code matches only itself";
}

TEST(SemanticCodes, EmptyAndRestrictedSlots) {
  SemanticRelationTable table = SportTable();
  SemanticSlot empty{};
  // An empty slot holds no class, so a plain code misses and a negated one matches.
  EXPECT_FALSE(SlotHasSemanticCode(empty, Code("human"), false, table));
  EXPECT_TRUE(SlotHasSemanticCode(empty, static_cast<int16_t>(-Code("human")), false, table));

  SemanticSlot slot{};
  slot.code = 6;  // bits 1 and 2
  slot.atoms[0] = static_cast<uint16_t>(Code("human"));
  EXPECT_TRUE(SlotHasSemanticCode(slot, Code("human"), false, table));
  // With the third argument true, code 6 is refused for either sign while code 2 passes below, so
  // bit 2 (value 4) is what shuts the slot out.
  EXPECT_FALSE(SlotHasSemanticCode(slot, Code("human"), true, table));
  EXPECT_FALSE(SlotHasSemanticCode(slot, static_cast<int16_t>(-Code("place")), true, table)) << "even negated";
  slot.code = 2;
  EXPECT_TRUE(SlotHasSemanticCode(slot, Code("human"), true, table));
}

// A forward trie spelling "human" (pass bit 5 on its last node, end bit 6) and a backward trie
// spelling the ending "name" (pass bit 40 on its last node, from word offset 1).
NameAffixTrieSet Tries() {
  NameAffixTrieSet tries;
  const char* forward = "human";
  for (uint16_t i = 0; i < 5; ++i) {
    // The last two values are the number of children and the index of the first child: node i
    // leads to node i + 1, and the fifth node is a leaf.
    tries.forward.push_back(
        {static_cast<uint8_t>(forward[i]), 0, 0, static_cast<uint16_t>(i < 4 ? 1 : 0), static_cast<uint16_t>(i + 1)});
  }
  tries.forward[4].passBit = 5;
  tries.forward[4].endBit = 6;
  tries.forwardRoot = {0, 0, 0, 1, 0};
  // The root's children in descending byte order: 'n' and, before it, 'z' (never matched).
  tries.backward = {{'z', 0, 0, 0, 0}, {'n', 0, 0, 0, 0}, {'e', 0, 0, 1, 3},
                    {'m', 0, 0, 1, 4}, {'a', 0, 0, 1, 5}, {'n', 0, 40, 0, 0}};
  // Two children start at entry 1. With entries 1 to 4 set as below, the ending is read from its
  // last letter: 'e' at 1, 'm' at 3, 'a' at 4, then 'n' at 5, which carries bit 40.
  tries.backwardRoot = {0, 0, 0, 2, 1};
  tries.backward[1] = {'e', 0, 0, 1, 3};
  tries.backward[2] = {'x', 0, 0, 0, 0};
  tries.backward[3] = {'m', 0, 0, 1, 4};
  tries.backward[4] = {'a', 0, 0, 1, 5};
  // Backward bits move up by one 32-bit word, so pass bit 40 appears as bit 72 in the result.
  tries.backwardOffset = 1;
  return tries;
}

TEST(NameAffixBits, PrefixesAndSuffixesOfNamesSetTheirBits) {
  NameAffixTrieSet tries = Tries();
  const struct {
    const char* name;
    bool pass, end, suffix;
  } cases[] = {{"human", true, true, false},       {"human_group", true, false, false}, {"hum", false, false, false},
               {"personname", false, false, true}, {"name", false, false, true},        {"", false, false, false}};
  // "human" ends on the last forward node and gets both bits, "human_group" runs on past it and
  // gets only the pass bit, and "hum" stops short of it and gets neither.
  for (const auto& c : cases) {
    std::array<uint32_t, 3> bits{};
    MarkNameAffixBits(tries, c.name, bits);
    EXPECT_EQ(TestBit(5, bits), c.pass) << c.name;
    EXPECT_EQ(TestBit(6, bits), c.end) << c.name;
    EXPECT_EQ(TestBit(32 + 40, bits), c.suffix) << c.name;
  }

  // One word holds bits 0 to 31, so the suffix bit 72 has no place in it and must not spill into
  // the word that exists.
  std::array<uint32_t, 1> small{};
  MarkNameAffixBits(tries, "personname", small);
  EXPECT_EQ(small[0], 0u) << "bits beyond the array are dropped";
}

TEST(NameAffixBits, ANodeMarksTheNamesOfItsBroaderClassesToo) {
  NameAffixTrieSet tries = Tries();
  SemanticRelationTable table = SportTable();
  FeatureRecord record;
  record.atoms[0] = Code("sporttitle");
  std::array<uint32_t, 3> bits{};
  MarkNodeSemanticNameBits(record, tries, bits, table);
  EXPECT_TRUE(TestBit(6, bits)) << "\"human\" is a broader class of \"sporttitle\"";

  record.atoms[0] = Code("personname");
  // Cleared so that bits left from "sporttitle" cannot be taken for marks of "personname".
  bits = {};
  MarkNodeSemanticNameBits(record, tries, bits, table);
  EXPECT_FALSE(TestBit(5, bits));
  EXPECT_TRUE(TestBit(72, bits));
}

TEST(SemanticRelationTable, RefusesRowsOutsideItsLists) {
  std::vector<SemanticCodeRow> rows(2);
  // Row 1 claims one relation of an empty list.
  rows[1].relationCount = 1;
  EXPECT_THROW(SemanticRelationTable(rows, {}), std::invalid_argument);
  // The relation points at code 7 while the two rows cover only codes 0 and 1.
  EXPECT_THROW(SemanticRelationTable(std::vector<SemanticCodeRow>(2), {{7, 0, 1.0f}}), std::invalid_argument);
  SemanticRelationTable table(std::vector<SemanticCodeRow>(2), {});
  // Lookups with a code outside the table give an empty result instead of failing.
  EXPECT_STREQ(table.NameOf(5), "");
  EXPECT_TRUE(table.RelationsOf(-1).empty());
}

class CategoryFit : public ::testing::Test {
 protected:
  CategoryFit() { dictionary.CreateTemporary(); }
  // Makes a reading with the named grammar code; the features go into the middle one of the three
  // grammar strings. An unknown code name fails the test but does not stop it.
  FinePOS_EX Reading(const char* grammarCode, const char* features = "") {
    FinePOS_EX reading = dictionary.AddEntry("word").AddFinePOS();
    int code = ActiveGrammarCodeNames().Find(grammarCode);
    EXPECT_GT(code, 0) << grammarCode;
    reading.SetGrammarCode(static_cast<int16_t>(code));
    reading.SetGrammarStrings({"", features, ""});
    return reading;
  }
  Dictionary_EX dictionary;
};

TEST_F(CategoryFit, TheFirstReadingsCategoryChoosesTheTest) {
  EXPECT_TRUE(FinePOSFitsCategory(Reading("N"), Reading("NP")));
  EXPECT_FALSE(FinePOSFitsCategory(Reading("N"), Reading("VP")));
  EXPECT_TRUE(FinePOSFitsCategory(Reading("VT01"), Reading("VP")));
  // Equal categories are not enough in themselves: CONJ fits CONJ, yet AUX does not fit AUX.
  EXPECT_TRUE(FinePOSFitsCategory(Reading("CONJ"), Reading("CONJ")));
  EXPECT_FALSE(FinePOSFitsCategory(Reading("AUX"), Reading("AUX")));

  // A 1 in the fourth place counts 1 and a 1 in the fifth counts 2, so "00011" gives 3; a string
  // that ends before the fourth place gives 0.
  EXPECT_EQ(FinePOSFeatureDigits(Reading("PREP", "0001")), 1);
  EXPECT_EQ(FinePOSFeatureDigits(Reading("PREP", "00001")), 2);
  EXPECT_EQ(FinePOSFeatureDigits(Reading("PREP", "00011")), 3);
  EXPECT_EQ(FinePOSFeatureDigits(Reading("PREP", "000")), 0);
  // The values 1 and 2 have no bit in common, 1 and 3 share one, and a second reading without
  // digits sets no limit.
  EXPECT_FALSE(FinePOSFitsCategory(Reading("PREP", "0001"), Reading("PREP", "00001")));
  EXPECT_TRUE(FinePOSFitsCategory(Reading("PREP", "0001"), Reading("PREP", "00011")));
  EXPECT_TRUE(FinePOSFitsCategory(Reading("PREP", "0001"), Reading("PREP", "")));
}

}  // namespace
}  // namespace zr
