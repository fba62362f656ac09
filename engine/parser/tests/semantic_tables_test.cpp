// Loading and checking the compiled atom hierarchy.
#include "engine/parser/semantic_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/parser/corrupt_linguistic_data.h"

namespace zr {
namespace {

// all (44) < entity (163) < inanimate (217) < place (325); dospeak (151) flagged.
SemanticTableData TinyHierarchy() {
  SemanticTableData s;
  s.atoms.resize(494);
  s.depths.resize(494);
  for (uint16_t a = 1; a < 494; ++a) {
    s.atoms[a].depthIndex = a;
    s.depths[a].atom = a;
  }
  s.depths[163].depth = 1;
  s.depths[217].depth = 20;
  s.depths[325].depth = 40;
  // Entry 0 is the whole list of atom 44, and entries 1 to 4 are the list of atom 325, sorted and
  // ending with 325 itself. Atom 44 therefore appears twice.
  s.ancestors = {{44, 0, 0}, {44, 0, 0}, {163, 0, 1}, {217, 0, 20}, {325, 0, 40}};
  s.atoms[44] = {44, 0, 1, 0};
  // Depth row 325, first ancestor at entry 1, four ancestors, no flags. Atoms 163 and 217 have
  // depths but no lists of their own.
  s.atoms[325] = {325, 1, 4, 0};
  s.atoms[151].flags = 1;
  s.idioms = {203, 204};
  return s;
}

// Returns the loader's message, or "loaded" when the table is accepted, so a damaged table that
// slips through fails the comparison with a readable text. Other exceptions are not caught and
// fail the test directly.
std::string LoadError(const SemanticTableData& s) {
  try {
    SemanticTables::Load(SerializeSemanticTables(s));
  } catch (const CorruptLinguisticData& e) {
    return e.what();
  }
  return "loaded";
}

TEST(SemanticTablesTest, AnswersDepthsAncestorsAndFlags) {
  const SemanticTables t = SemanticTables::Load(SerializeSemanticTables(TinyHierarchy()));
  EXPECT_FLOAT_EQ(t.Depth(325), 40.0f);
  // Atom 0 and numbers beyond the table have depth 0 and raise no error.
  EXPECT_FLOAT_EQ(t.Depth(0), 0.0f);
  EXPECT_FLOAT_EQ(t.Depth(9999), 0.0f);
  ASSERT_EQ(t.Ancestors(325).size(), 4u);
  EXPECT_EQ(t.Ancestors(325)[1].atom, 163);
  EXPECT_TRUE(t.HasPlainAncestor(325, 44));
  // An atom counts as its own ancestor because its list contains it. The relation does not hold in
  // reverse, as the next check shows.
  EXPECT_TRUE(t.HasPlainAncestor(325, 325));
  EXPECT_FALSE(t.HasPlainAncestor(44, 325));
  EXPECT_TRUE(t.IsFlagged(151));
  EXPECT_TRUE(t.Ancestors(72).empty());
  EXPECT_EQ(t.Idioms().size(), 2u);
  // Loading and writing again must give the same bytes, so no field may be lost or reordered on
  // the way.
  EXPECT_EQ(SerializeSemanticTables(t.Data()), SerializeSemanticTables(TinyHierarchy()));
}

TEST(SemanticTablesTest, RefusesDamagedRows) {
  struct Case {
    const char* what;
    std::function<void(SemanticTableData&)> damage;
    const char* message;
  };
  // Each damage breaks one rule. A count of 9 from entry 1 runs past the five entries, and a count
  // of 3 stops at entry 3, so atom 325 is no longer in its own list. Swapping entries 2 and 3 puts
  // 163 after 217, which is noticed at entry 3.
  const Case cases[] = {
      {"short atom table", [](SemanticTableData& s) { s.atoms.pop_back(); }, "atom table of 493 rows"},
      {"atom 0 used", [](SemanticTableData& s) { s.atoms[0].flags = 1; }, "atom 0 is not empty"},
      {"flags", [](SemanticTableData& s) { s.atoms[5].flags = 2; }, "atom 5 has flags 2"},
      {"depth index outside", [](SemanticTableData& s) { s.atoms[5].depthIndex = 600; }, "depth index 600"},
      {"depth row of another atom", [](SemanticTableData& s) { s.atoms[5].depthIndex = 6; }, "depth index 6"},
      {"ancestors outside", [](SemanticTableData& s) { s.atoms[325].ancestorCount = 9; }, "outside the table"},
      {"ancestors unsorted", [](SemanticTableData& s) { std::swap(s.ancestors[2], s.ancestors[3]); },
       "bad ancestor entry 3"},
      {"ancestor not an atom", [](SemanticTableData& s) { s.ancestors[1].atom = 0; }, "bad ancestor entry 1"},
      {"ancestor depth NaN", [](SemanticTableData& s) { s.ancestors[4].depth = std::nanf(""); },
       "bad ancestor entry 4"},
      {"self missing", [](SemanticTableData& s) { s.atoms[325].ancestorCount = 3; }, "missing from its own"},
      {"idiom", [](SemanticTableData& s) { s.idioms.push_back(494); }, "idiom atom 494"},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so the cases cannot affect one another.
    SemanticTableData s = TinyHierarchy();
    c.damage(s);
    // The expected text is a fragment, so the message may say more around it.
    EXPECT_NE(LoadError(s).find(c.message), std::string::npos) << c.what << ": " << LoadError(s);
  }
}

}  // namespace
}  // namespace zr
