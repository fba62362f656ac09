// Tests of the language-pair pictures: every ordered pair of the ten languages and no pair have
// one, found whatever the case of the name and only in the table.
#include "appframework/pair_pictures.h"

#include <gtest/gtest.h>

#include <sstream>

#include "appframework/engine_chooser.h"

namespace {

TEST(PairPicturesTest, EveryOrderedPairAndNoPairHaveAPictureOfTheirSize) {
  zr::ui::ResourceTable table;
  AddPairPictures(table);
  EXPECT_EQ(table.size(), 91u);  // 10 × 9 ordered pairs and the unknown pair
  for (const char* pair : {"English to Japanese", "Russian to Chinese", ""}) {
    const std::string* xpm = FindPairPicture(table, GetPairBitmapName(pair));
    ASSERT_TRUE(xpm) << pair;
    std::istringstream lines(*xpm);
    std::string header, line;
    std::getline(lines, header);
    EXPECT_EQ(header, "40 16 4 1");
    int rows = 0;
    for (int colours = 0; colours < 4; ++colours) std::getline(lines, line);
    while (std::getline(lines, line)) {
      EXPECT_EQ(line.size(), 40u);
      ++rows;
    }
    EXPECT_EQ(rows, 16);
  }
}

TEST(PairPicturesTest, NamesMatchWithoutRegardToCaseAndAreNeverFiles) {
  zr::ui::ResourceTable table;
  AddPairPictures(table);
  EXPECT_TRUE(FindPairPicture(table, "languagepickerbm_ENGLISHjapanese"));
  EXPECT_FALSE(FindPairPicture(table, GetPairBitmapName("English to English")));
  EXPECT_FALSE(FindPairPicture(table, GetPairBitmapName("Klingon to Japanese")));
  EXPECT_FALSE(FindPairPicture(table, "/etc/passwd"));
  EXPECT_FALSE(FindPairPicture(table, "../share/LanguagePickerBM_EnglishJapanese"));
}

}  // namespace
