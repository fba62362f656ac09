// Loading, checking and scoring of the compiled grammar tables.
#include "engine/parser/grammar_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/parser/table_file.h"
#include "engine/parser/tests/grammar_fixture.h"

namespace zr {
namespace {

using testing::TinyGrammar;

// The byte offset of a section's body in a serialised file.
size_t SectionOffset(const std::vector<uint8_t>& bytes, uint32_t id) {
  // The section count sits at byte 12 and the directory starts at 16, with 16 bytes per entry: the
  // id first, the body's offset four bytes later.
  const uint32_t count = ReadU32(bytes.data() + 12);
  for (uint32_t i = 0; i < count; ++i) {
    if (ReadU32(bytes.data() + 16 + 16 * i) == id) return ReadU32(bytes.data() + 16 + 16 * i + 4);
  }
  // Zero is the offset of the file header, so an id that is absent makes the caller compare header
  // bytes.
  return 0;
}

std::string Hex(const uint8_t* p, size_t n) {
  std::string out;
  // Room for two digits and the terminator that snprintf writes.
  char two[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", p[i]);
    out += two;
  }
  return out;
}

// Turns the outcome into text so that a test can search it. Damage that goes unnoticed yields
// "loaded", which then shows up in the failure message; an exception of another type is not caught
// and fails the test.
std::string LoadError(const std::vector<uint8_t>& bytes) {
  try {
    GrammarTables::Load(bytes);
  } catch (const CorruptLinguisticData& e) {
    return e.what();
  }
  return "loaded";
}

TEST(GrammarTablesTest, LoadsTheIndexRulesAndRowsItWasGiven) {
  const GrammarTables tables = GrammarTables::Load(SerializeGrammarTables(TinyGrammar()));
  const TagIndexRow& art = tables.IndexRow(8);
  EXPECT_EQ(art.firstRule, 1);
  // The fixture's pair table is an end marker, the pair {44, 1} and another marker. A list that
  // starts at the pair has one element, and one that starts on a marker is empty.
  ASSERT_EQ(tables.RightPairs(art.plainPairs).size(), 1u);
  EXPECT_EQ(tables.RightPairs(art.plainPairs)[0].key, 44);
  EXPECT_TRUE(tables.RightPairs(art.markedPairs).empty());
  // 60000 lies far beyond the 1870 index rows; such a tag gets a row without rules instead of an
  // error.
  EXPECT_EQ(tables.IndexRow(60000).firstRule, 0);
  EXPECT_EQ(tables.OperationsOf(1).size(), 7u);
  EXPECT_EQ(tables.ConstraintAt(1)[0], 0x103);
  EXPECT_EQ(tables.GroupsOfRow(1).size(), 3u);
  // The third group is the one in the fixture with an item count of 1, so it is the one whose item
  // can be read.
  EXPECT_EQ(tables.ItemsOfGroup(tables.GroupsOfRow(1)[2])[0].tag, 1658);
  EXPECT_EQ(tables.StepsOfRow(1)[1].rule, ConversionStep::kSeparator);
  EXPECT_TRUE(tables.IsBoundaryChecked(1));
  EXPECT_TRUE(tables.IsBalanceTag(22));
  EXPECT_FALSE(tables.IsBalanceTag(26));
  EXPECT_FLOAT_EQ(tables.Rule(1).balanceWeight, 0.5f);
}

TEST(GrammarTablesTest, WritesWhatItReadsByteForByte) {
  const std::vector<uint8_t> bytes = SerializeGrammarTables(TinyGrammar());
  // Compares bytes, not fields, so a value that the loader drops, reorders or normalises is
  // noticed even when no other test reads it.
  EXPECT_EQ(SerializeGrammarTables(GrammarTables::Load(bytes).Data()), bytes);
}

// The record layouts, pinned byte for byte.
TEST(GrammarTablesTest, RecordsHaveTheirFixedLayout) {
  const std::vector<uint8_t> bytes = SerializeGrammarTables(TinyGrammar());
  // The eight signature bytes, then version 1.0, then the section count 12 as a little-endian
  // 32-bit number.
  EXPECT_EQ(Hex(bytes.data(), 16), "5a524752414d4d52010000000c000000");
  // Skips the unused rule 0, one record of 42 bytes. The last four bytes, 0000003f, are the
  // balance weight 0.5 as a little-endian float.
  EXPECT_EQ(Hex(&bytes[SectionOffset(bytes, 1) + 42], 42),
            "80001a0000000800000016000000000000000000010000000000000000000000010007000000"
            "0000003f");
  // Row 8 of the tag index: seven 16-bit numbers make 14 bytes per row.
  EXPECT_EQ(Hex(&bytes[SectionOffset(bytes, 2) + 8 * 14], 14), "0100000001000000000001000000");
  // Three pairs of four bytes. The markers around the real pair have the key ffff, and 2c00 is 44.
  EXPECT_EQ(Hex(&bytes[SectionOffset(bytes, 3)], 12), "ffff00002c000100ffff0000");
  // Row 1, after the 20 bytes of row 0. The weight -2048 is stored in two's complement as f800,
  // low byte first.
  EXPECT_EQ(Hex(&bytes[SectionOffset(bytes, 4) + 20], 20),
            "00000a0000f8000000000000030000000200"
            "0000");
  // 0a00 is the id 10 and 0afa the weight -1526, that is fa0a; the characters of the name follow
  // directly.
  EXPECT_EQ(Hex(&bytes[SectionOffset(bytes, 9)], 8), "0a000afa6469616c");
  EXPECT_EQ(Hex(&bytes[SectionOffset(bytes, 10) + 12], 6), "000000010000");
  // 7a06 is the item's tag 1658, and 1500 is 21.
  EXPECT_EQ(Hex(&bytes[SectionOffset(bytes, 11)], 6), "7a0600001500");
  // Two steps of four bytes each; the separator is stored as the rule number ffff.
  EXPECT_EQ(Hex(&bytes[SectionOffset(bytes, 12)], 8), "01000000ffff0000");
}

TEST(GrammarTablesTest, RuleWeightFollowsTheRowTheDialogueOverrideAndTheNodeFlags) {
  const GrammarTables tables = GrammarTables::Load(SerializeGrammarTables(TinyGrammar()));
  // Row weights are in units of 1/2048, so the fixture's -2048 becomes -1.
  EXPECT_FLOAT_EQ(RuleWeightScore(tables, 26, 0, 1, false), -1.0f);
  // In dialogue the entry for id 10 replaces the row's own weight, because rule 1 carries the
  // dialogue flag.
  EXPECT_FLOAT_EQ(RuleWeightScore(tables, 26, 0, 1, true), -1526.0f / 2048);
  EXPECT_FLOAT_EQ(RuleWeightScore(tables, 43, 0, 2, true), 0.0f);  // no 0x80 flag: no override
  // Either node flag, 0x04 or 0x10, cancels the weight of -1 that rule 1 would otherwise give.
  EXPECT_FLOAT_EQ(RuleWeightScore(tables, 26, 0x04, 1, false), 0.0f);
  EXPECT_FLOAT_EQ(RuleWeightScore(tables, 26, 0x10, 1, false), 0.0f);
  EXPECT_FLOAT_EQ(RuleWeightScore(tables, 26, 0, kNoRule, false), 0.0f);
  // Rule 2's row has weight 0, so the 2 here and the -8 below come from the node's tag 12 and its
  // flags alone.
  EXPECT_FLOAT_EQ(RuleWeightScore(tables, 12, 0, 2, false), 2.0f);
  EXPECT_FLOAT_EQ(RuleWeightScore(tables, 12, 0x80 | 0x200, 2, false), -8.0f);
  // An id without a dialogue entry gives 30000 and does not fail.
  EXPECT_EQ(tables.DialogWeight(99), 30000);
}

// Each kind of damage to each record type is refused with a message naming what is wrong.
TEST(GrammarTablesTest, RefusesDamagedRecordsOfEveryType) {
  struct Case {
    const char* what;
    std::function<void(GrammarTableData&)> damage;
    // A part of the expected message, enough to show that the intended check refused the file and
    // not some other one.
    const char* message;
  };
  const Case cases[] = {
      {"rule 0 used", [](GrammarTableData& g) { g.rules[0].mother = 26; }, "rule 0 is not empty"},
      {"mother tag unnamed", [](GrammarTableData& g) { g.rules[1].mother = 1870; }, "rule 1 has mother tag 1870"},
      {"mother is the fragment join", [](GrammarTableData& g) { g.rules[1].mother = 15000; }, "mother tag 15000"},
      {"intermediate beyond the index", [](GrammarTableData& g) { g.rules[1].right = 15001; }, "right tag 15001"},
      {"row outside", [](GrammarTableData& g) { g.rules[1].row = 3; }, "rule 1 names row 3"},
      {"condition outside", [](GrammarTableData& g) { g.rules[1].leftCondition[1] = 60000; }, "constraint 60000"},
      {"condition on a zero word", [](GrammarTableData& g) { g.rules[1].templates[0] = 5; },
       "constraint 5 with flags 0"},
      {"constraint runs off",
       [](GrammarTableData& g) {
         // Type 5 with both the required and the forbidden flag needs a header and two groups of
         // four words, nine in all. The table has 54369 words, so just two are left from here.
         g.constraints[54367] = 0x305;
         // Makes a rule refer to the broken constraint, so that following the rule's templates
         // leads to it.
         g.rules[1].templates[0] = 54367;
       },
       "runs past the end"},
      {"operations outside", [](GrammarTableData& g) { g.rules[1].opCount = 11; }, "operations outside the table"},
      {"agreement cut short", [](GrammarTableData& g) { g.rules[1].opCount = 2; }, "runs past the rule's list"},
      {"feature after semantic", [](GrammarTableData& g) { std::swap(g.operations[5], g.operations[6]); },
       "feature operation after a semantic one"},
      {"bad semantic kind", [](GrammarTableData& g) { g.operations[6] = 0x3000 | (13 << 7); },
       "bad semantic operation"},
      {"balance weight NaN", [](GrammarTableData& g) { g.rules[1].balanceWeight = std::nanf(""); }, "not a number"},
      {"index row names rules past the end", [](GrammarTableData& g) { g.index[8].plainBinary = 5; },
       "outside the table"},
      {"index row lists a rule of another tag", [](GrammarTableData& g) { g.index[26] = g.index[8]; },
       "of another block"},
      {"right list unended", [](GrammarTableData& g) { g.pairs.pop_back(); }, "has no end marker"},
      {"right list wrong key", [](GrammarTableData& g) { g.pairs[1].key = 46; }, "does not match its binary rules"},
      {"right list short", [](GrammarTableData& g) { g.pairs[1].count = 0; }, "counts 0 rules of 1"},
      {"row weight too large", [](GrammarTableData& g) { g.rows[1].fields[2] = 20000; }, "has weight 20000"},
      {"row groups outside", [](GrammarTableData& g) { g.rows[1].fields[7] = 2; }, "names groups outside"},
      {"row steps outside", [](GrammarTableData& g) { g.rows[2].fields[8] = 3; }, "names steps outside"},
      {"group kind", [](GrammarTableData& g) { g.groups[0].kind = 30; }, "has kind 30"},
      {"group items outside", [](GrammarTableData& g) { g.groups[2].itemCount = 2; }, "names items outside"},
      {"item mark", [](GrammarTableData& g) { g.items[0].mark = 7; }, "mark 7"},
      {"step rule", [](GrammarTableData& g) { g.steps[0].rule = 42; }, "names conversion rule 42"},
      {"step tag", [](GrammarTableData& g) { g.steps[0].childTag = 20000; }, "child tag 20000"},
      {"balance tag", [](GrammarTableData& g) { g.balanceTags[0] = 0; }, "balance tag 0"},
      {"boundary byte", [](GrammarTableData& g) { g.boundary[1] = 2; }, "boundary byte 2"},
      {"boundary count", [](GrammarTableData& g) { g.boundary.pop_back(); }, "differ in number"},
      {"pinned constraint", [](GrammarTableData& g) { g.constraints[54368] = 0x4000; }, "constraint 54365"},
      {"short index", [](GrammarTableData& g) { g.index.resize(100); }, "fewer rows than tags"},
  };
  for (const Case& c : cases) {
    // Starts from a fresh grammar for each case, so damage from one cannot trigger the check meant
    // for another.
    GrammarTableData g = TinyGrammar();
    c.damage(g);
    // Serialising must accept the damaged data without complaint, since it is Load that has to
    // refuse it. The streamed text is evaluated only when the expectation fails.
    EXPECT_NE(LoadError(SerializeGrammarTables(g)).find(c.message), std::string::npos)
        << c.what << ": " << LoadError(SerializeGrammarTables(g));
  }
}

TEST(GrammarTablesTest, RefusesDamagedContainers) {
  const std::vector<uint8_t> good = SerializeGrammarTables(TinyGrammar());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message;
  };
  // These cases change raw bytes: 8 is the version, 12 the section count, and 16 the first
  // directory entry, whose record size lies 12 bytes in. 16 + 16 is the second entry's id, and 16
  // + 16 * 11 the twelfth's. Giving the twelfth an unknown id makes section 12 missing without
  // changing the count.
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "has no header"},
      {"signature", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "signature \"XRGRAMMR\""},
      {"version", [](std::vector<uint8_t>& b) { b[8] = 2; }, "version 2.0"},
      {"section count", [](std::vector<uint8_t>& b) { b[12] = 200; }, "section count 200"},
      {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 8); }, "lies outside the file"},
      {"record size", [](std::vector<uint8_t>& b) { b[16 + 12] = 40; }, "records of 40 bytes, not 42"},
      {"duplicate id", [](std::vector<uint8_t>& b) { b[16 + 16] = 1; }, "appears twice"},
      {"missing section", [](std::vector<uint8_t>& b) { b[16 + 16 * 11] = 30; }, "section 12 is missing"},
  };
  for (const Case& c : cases) {
    // Damages a copy, so the good file stays intact for the next case.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_NE(LoadError(bytes).find(c.message), std::string::npos) << c.what << ": " << LoadError(bytes);
  }
}

}  // namespace
}  // namespace zr
