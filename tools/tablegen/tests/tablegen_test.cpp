// Tests of the table sources reader and the table generators: diagnostics for malformed sources
// and the shape of the generated definitions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/tablegen/emitters.h"
#include "tools/tablegen/table_source.h"

namespace zr::tablegen {
namespace {

// Runs the reader and the generators over small sources written to a scratch directory, then
// checks pieces of the generated text or the whole message of the TableError. Write returns the
// path of the source, from which the expected messages are built, and ErrorOf turns a throw into a
// string, with "" for success. The directory name holds the process id, so test processes running
// side by side do not share files.
class TablegenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tablegen_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // reader opens the path. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The message of the TableError that f throws, or "" when it does not throw.
  template <typename F>
  static std::string ErrorOf(F f) {
    try {
      f();
    } catch (const TableError& e) {
      return e.what();
    }
    return "";
  }

  std::filesystem::path dir_;
};

TEST_F(TablegenTest, NamesAreNumberedConvertedAndEndWithNull) {
  // The ideographic space on the third line is three non-blank bytes to the reader, so it survives
  // as a name.
  std::string path = Write("names.txt", "# a comment\n0\t<<BAD>>\n1\t\xE3\x80\x80\n2\t#hash\n");
  std::string out = EmitNames(TableSource(path), "Names", 0, 3);
  EXPECT_NE(out.find("extern const char* const Names[4] = {"), std::string::npos);
  EXPECT_NE(out.find("\"<<BAD>>\""), std::string::npos);
  // 0x81 is written as an octal escape, while 0x40 is printable and stays '@'.
  EXPECT_NE(out.find("\"\\201@\""), std::string::npos) << "U+3000 as Shift-JIS 0x81 0x40";
  EXPECT_NE(out.find("\"#hash\""), std::string::npos) << "a name may begin with '#'";
  EXPECT_NE(out.find("nullptr"), std::string::npos);
}

TEST_F(TablegenTest, DiagnosticsNameFileLineAndColumn) {
  std::string names = Write("names.txt", "0\ta\n2\tb\n");
  // The second line carries 2 where 1 is due, and the column is that of the number.
  EXPECT_EQ(ErrorOf([&] { EmitNames(TableSource(names), "N", 0, 2); }), names + ":2:1: error: expected number 1");
  std::string count = Write("count.txt", "0\ta\n");
  // A wrong count belongs to no single line, so the message has only the path.
  EXPECT_EQ(ErrorOf([&] { EmitNames(TableSource(count), "N", 0, 2); }), count + ": error: expected 2 rows, found 1");
  std::string rows = Write("rows.txt", "0\t5\tx\n1\tx\ty\n");
  EXPECT_EQ(ErrorOf([&] { EmitRows(TableSource(rows), "R", "Row", "#is", 2); }),
            rows + ":2:3: error: expected a number, found 'x'");
  std::string quote = Write("quote.txt", "record 0 \"abc boundary\n");
  // The braces matter: with parentheses the statement would declare a variable named quote. Column
  // 10 is the opening quote, not the end of the line.
  EXPECT_EQ(ErrorOf([&] { TableSource{quote}; }), quote + ":1:10: error: unterminated quoted text");
  std::string emoji = Write("emoji.txt", "0\t\xF0\x9F\x98\x80\n");
  EXPECT_EQ(ErrorOf([&] { EmitNames(TableSource(emoji), "N", 0, 1); }),
            emoji + ":1:3: error: '\xF0\x9F\x98\x80' has a character without a Shift-JIS form");
  EXPECT_EQ(ErrorOf([&] { TableSource(dir_.string() + "/missing.txt"); }),
            dir_.string() + "/missing.txt: error: cannot read the file");
}

TEST_F(TablegenTest, DeinflectionRecordsAreChecked) {
  std::string classes = Write("classes.txt", "1\t:ADJ\n2\t:N\n");
  // Each call overwrites the same file, so one path serves all the expected messages below.
  auto emit = [&](const std::string& text) {
    std::string path = Write("deinflection.txt", text);
    return ErrorOf([&] { EmitDeinflection(TableSource(path), TableSource(classes)); });
  };
  std::string all;
  // One record for each kind from 0 to 6 is the smallest source that passes; class 2 is N in the
  // list above.
  for (int kind = 0; kind < 7; ++kind) {
    all += "record " + std::to_string(kind) + " \"\" free\n  form \"\" \"\" \"\" \"\" 2 N\n";
  }
  EXPECT_EQ(emit(all), "");
  std::string path = (dir_ / "deinflection.txt").string();
  // Class 2 exists but is named N, so the pair is refused at the number, byte 21.
  EXPECT_EQ(emit("record 0 \"i\" free\n  form \"\" \"\" \"\" \"-\" 2 ADJ\n"),
            path + ":2:21: error: class 2 is not 'ADJ'");
  EXPECT_EQ(emit("  form \"\" \"\" \"\" \"-\" 1 ADJ\n"), path + ":1:1: error: a form before any record");
  EXPECT_EQ(emit("record 0 \"i\" free\n"), path + ":1:1: error: a record has 1 to 4 forms");
  EXPECT_EQ(emit("record 1 \"\" free\n  form \"\" \"\" \"\" \"\" 1 ADJ\nrecord 0 \"\" free\n"),
            path + ":3:8: error: kinds run from 0 to 6 in order");
  EXPECT_EQ(emit("record 0 \"i\" maybe\n"), path + ":1:14: error: expected 'boundary' or 'free'");
  EXPECT_EQ(emit("record 0 \"\" free\n  form \"\" \"\" \"\" \"\" 1 ADJ\n"), path + ": error: kind 1 has no record");
}

TEST_F(TablegenTest, ConjugationCellsAreChecked) {
  auto emit = [&](const std::string& text) {
    std::string path = Write("conjugation.txt", text);
    return ErrorOf([&] { EmitConjugation(TableSource(path)); });
  };
  std::string path = (dir_ / "conjugation.txt").string();
  // Two form names call for two cells in the row; the second table has one of each.
  const std::string good = "table 0 verb\nforms A B\nrow 0 42 VV +ru k+i/0\ntable 1 adjective\nforms A\nrow 0 0 X +\n";
  EXPECT_EQ(emit(good), "");
  std::string out = EmitConjugation(TableSource(Write("ok.txt", good)));
  EXPECT_NE(out.find("{\"k\", \"i\", 0}"), std::string::npos);
  // A cell without "/FLAGS" gets flags 1, and an empty stem is allowed.
  EXPECT_NE(out.find("{\"\", \"ru\", 1}"), std::string::npos);
  EXPECT_EQ(emit("table 0 verb\nforms A\nrow 0 42 VV ru\n"), path + ":3:13: error: a cell is STEM+ENDING[/FLAGS]");
  // Four leading fields plus one cell for each of the two forms make 6.
  EXPECT_EQ(emit("table 0 verb\nforms A B\nrow 0 42 VV +ru\n"), path + ":3:1: error: expected 6 fields, found 5");
  EXPECT_EQ(emit("table 0 verb\nforms A\nrow 1 42 VV +ru\n"), path + ":3:5: error: expected row 0");
  // The column points inside the cell: it starts at byte 13 and its flags at byte 17.
  EXPECT_EQ(emit("table 0 verb\nforms A\nrow 0 42 VV +ru/x\n"), path + ":3:17: error: expected a number, found 'x'");
  EXPECT_EQ(emit("table 0 verb\nforms A\nrow 0 42 VV +\xE3\x81\x82\n"),
            path + ":3:13: error: cells are romanised (ASCII)");
  EXPECT_EQ(emit("table 0 verb\nforms A\nrow 0 42 VV +ru\n"), path + ": error: expected tables 0 and 1");
}

TEST(CppStringLiteral, EscapesEverythingButPlainAscii) {
  EXPECT_EQ(CppStringLiteral("ab"), "\"ab\"");
  EXPECT_EQ(CppStringLiteral("\"\\?"), "\"\\042\\134\\077\"");
  // The literal is split because "\x5C1" would be read as one hexadecimal escape. The length 3 is
  // passed explicitly.
  EXPECT_EQ(CppStringLiteral(std::string("\x83\x5C"
                                         "1",
                                         3)),
            "\"\\203\\134"
            "1\"");
}

}  // namespace
}  // namespace zr::tablegen
