// The semantics compiler: the shipped hierarchy, the fixed rows, the dump and the mistakes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/semc/semantics_compiler.h"

namespace zr::lingc {
namespace {

// The shipped source with `extra` appended.
std::vector<std::string> Compile(const std::string& extra, SemanticTableData* out = nullptr) {
  Diagnostics diagnostics;
  std::vector<SourceLine> lines = ReadSourceLines({ZR_ATOMS_SOURCE}, diagnostics);
  // The extra text is split under its own file name with its own line numbers, so the positions
  // the cases expect do not shift when the shipped source grows.
  const std::vector<SourceLine> more = SplitSourceText("extra.sem", extra);
  lines.insert(lines.end(), more.begin(), more.end());
  const SemanticTableData data = CompileSemantics(lines, diagnostics);
  if (out) *out = data;
  return diagnostics.Messages();
}

TEST(SemcTest, ShippedHierarchyHasTheFixedRowsAndDumpsToItself) {
  const SemanticTables tables = SemanticTables::LoadFile(ZR_SEMANTICS_BIN);
  EXPECT_FLOAT_EQ(tables.Depth(198), 90.0f);
  ASSERT_EQ(tables.Ancestors(198).size(), 5u);  // all, dospeak (loose), entity, animate, human
  // Entries run in atom number order, so the loose 151 stands among the plain ones. Its depth is
  // not a whole number, which a plain ancestor's cannot be.
  EXPECT_EQ(tables.Ancestors(198)[1].atom, 49);
  EXPECT_EQ(tables.Ancestors(198)[2].atom, 151);
  EXPECT_EQ(tables.Ancestors(198)[2].flag, 1);
  EXPECT_FLOAT_EQ(tables.Ancestors(198)[2].depth, 59.4f);
  EXPECT_EQ(tables.Idioms().size(), 30u);

  const std::string dump = DumpSemantics(tables);
  EXPECT_NE(dump.find("@325 place < inanimate depth 40\n"), std::string::npos) << dump;
  Diagnostics diagnostics;
  // The dump is compiled again and both results are compared as serialised bytes, so a detail lost
  // in either direction, such as a rounded loose depth, shows up.
  const SemanticTableData again = CompileSemantics(SplitSourceText("dump.sem", dump), diagnostics);
  ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.Messages()[0];
  EXPECT_EQ(SerializeSemanticTables(again), SerializeSemanticTables(tables.Data()));
}

TEST(SemcTest, ReportsMistakes) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"@12 food2 < all depth 3", "extra.sem:1:5: error: unknown atom food2"},
      {"@12 human < all depth 3", "extra.sem:1:1: error: atom human is number 198, not 12"},
      {"weapon < furniture depth 3", "extra.sem:1:10: error: unknown atom furniture"},
      {"weapon < all", "extra.sem:1:1: error: atom weapon needs a depth"},
      {"weapon < all depth x", "extra.sem:1:20: error: depth must be a whole number"},
      {"food < all depth 5", "extra.sem:1:1: error: atom food is described twice"},
      {"vessel < place depth 3 ~all 2", "loose relation to all, already an ancestor"},
      {"weapon < vessel depth 1\nvessel < weapon depth 1", "the hierarchy has a cycle through"},
      {"@50 any < entity depth 10", "atom any is described twice"},
  };
  // The cases for weapon and vessel need a shipped source that does not describe those atoms, or
  // "described twice" would come first.
  for (const auto& c : cases) {
    const std::vector<std::string> messages = Compile(c.source);
    ASSERT_FALSE(messages.empty()) << c.source;
    // Only the first message is compared, since one bad line may lead to more. Errors found while
    // reading lines come before those from the closure and the row checks.
    EXPECT_NE(messages[0].find(c.message), std::string::npos) << c.source << ": " << messages[0];
  }
}

TEST(SemcTest, RefusesAChangedFixedRow) {
  Diagnostics diagnostics;
  // Here place reaches only all and itself, two entries against the four in its fixed row, so the
  // right depth alone is not enough. Other fixed rows and the idiom list fail as well, hence the
  // search through all messages.
  std::vector<SourceLine> lines = SplitSourceText("a.sem", "@44 all depth 0\n@325 place < all depth 40\n");
  CompileSemantics(lines, diagnostics);
  const std::vector<std::string>& m = diagnostics.Messages();
  EXPECT_NE(std::find(m.begin(), m.end(), "a.sem:2:1: error: atom place must have depth 40 and its fixed ancestors"),
            m.end());
}

}  // namespace
}  // namespace zr::lingc
