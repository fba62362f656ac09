// The programs' icons: well-formed drawings, found by number only in the resource table.
#include "appframework/program_icons.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// Draws a program icon as XPM text and reads it back part by part, in the order the format sets:
// header, colour lines, pixel rows. A second test then files icons by number in a resource table
// and checks that a lookup gives exactly what the drawing function returned.
TEST(ProgramIconsTest, TheDrawingIsAWellFormedXpmOfTheIconSizeInTheProgramsColour) {
  std::istringstream xpm(DrawProgramIcon("#1F3A93"));
  int width = 0, height = 0, colours = 0, perPixel = 0;
  xpm >> width >> height >> colours >> perPixel;
  EXPECT_EQ(width, kProgramIconSize);
  EXPECT_EQ(height, kProgramIconSize);
  EXPECT_EQ(perPixel, 1);
  std::string line;
  // The numbers are read up to the header's line end, not past it. Without this call the first
  // colour line would be read as empty and fail the length check.
  std::getline(xpm, line);
  std::set<char> palette;
  std::set<std::string> values;
  for (int i = 0; i < colours; ++i) {
    ASSERT_TRUE(std::getline(xpm, line));
    ASSERT_GE(line.size(), 5u);
    palette.insert(line[0]);
    // A colour line such as "X c #1F3A93" has its pixel character at 0 and its value from 4 on.
    values.insert(line.substr(4));
  }
  EXPECT_TRUE(values.count("#1F3A93")) << "the program's colour";
  EXPECT_TRUE(values.count("None")) << "a transparent background";
  std::set<char> used;
  int rows = 0;
  while (std::getline(xpm, line)) {
    ++rows;
    ASSERT_EQ(line.size(), static_cast<size_t>(kProgramIconSize)) << "row " << rows;
    used.insert(line.begin(), line.end());
  }
  EXPECT_EQ(rows, kProgramIconSize);
  EXPECT_EQ(used, palette) << "every colour is used and every pixel has a colour";
}

TEST(ProgramIconsTest, IconsAreKeptByNumberAndTheFirstOfANumberStays) {
  zr::ui::ResourceTable table;
  EXPECT_EQ(FindProgramIcon(table, 128), nullptr);
  AddProgramIcon(table, 128, "#1F3A93");
  AddProgramIcon(table, 128, "#BC002D");
  const std::string* icon = FindProgramIcon(table, 128);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(*icon, DrawProgramIcon("#1F3A93"));
  EXPECT_EQ(FindProgramIcon(table, 129), nullptr);
  // A dialog or picture of the same number is another resource.
  table.Add("BITMAP", zr::ui::NumberedResourceName(130), "x");
  EXPECT_EQ(FindProgramIcon(table, 130), nullptr);
}

}  // namespace
