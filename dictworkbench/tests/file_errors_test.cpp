// File-error texts: the row of each cause, the three languages, names that hold format signs.
#include "dictworkbench/file_errors.h"

#include <gtest/gtest.h>

namespace {

TEST(FileErrorTextTest, PicksTheCausesRowAndPutsTheNameIn) {
  struct Case {
    int cause;
    int language;
    std::string name, expected;
  };
  // Causes 15 and -1 both expect the unknown-error text, and the name with "%s" and "%d" must come
  // out unchanged, not be read as a format.
  const Case cases[] = {
      {2, 0, "/tmp/a.zruej", "File not found. /tmp/a.zruej"},
      {2, 1, "a.zruej", "ファイルが見つかりません。\na.zruej"},
      {2, 2, "a.zruej", "...a.zruej"},
      {0, 0, "x", "No error. x"},
      {14, 0, "x", "End of file. x"},
      {15, 0, "x", "Unknown error. x"},
      {-1, 1, "x", "不明なエラーです。\nx"},
      {5, 0, "100%s %d.zruej", "Access denied. 100%s %d.zruej"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileErrorText(c.cause, c.name, c.language), c.expected) << c.cause;
}

TEST(FileErrorTextTest, ALongTextStopsAtACharacterBoundary) {
  const std::string name(2000, 'a');
  EXPECT_EQ(FileErrorText(1, name, 0).size(), 1023u);
  std::string japanese;
  for (int i = 0; i < 400; ++i) japanese += "名";
  const std::string cut = FileErrorText(1, japanese, 1);
  EXPECT_LE(cut.size(), 1023u);
  // Each "名" is three bytes in UTF-8. After the 43 bytes of the heading 980 remain, which hold 326
  // whole characters (978 bytes); a cut inside a character would leave a remainder.
  EXPECT_EQ((cut.size() - std::string("定義されていないエラーです。\n").size()) % 3, 0u);
}

}  // namespace
