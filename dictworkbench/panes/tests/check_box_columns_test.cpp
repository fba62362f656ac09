// The check-box list's columns and scroll steps.
#include "dictworkbench/panes/check_box_columns.h"

#include <gtest/gtest.h>

namespace {

const zr::ui::DialogBaseUnits kUnits{6, 14};  // pitch 19, bottom margin 18, column gap 12

TEST(CheckBoxColumnsTest, ColumnsFillTheHeightThenGoRight) {
  // Usable height 100 - 18 = 82: rows at 0, 19, 38, 57 reach 76; the fifth (95) passes it and
  // is the column's last.
  const std::vector<RECT> boxes = CheckBoxColumns({40, 60, 10, 10, 10, 80, 30}, 100, kUnits);
  ASSERT_EQ(boxes.size(), 7u);
  EXPECT_EQ(boxes[0], (RECT{0, 0, 80, 12}));
  EXPECT_EQ(boxes[4], (RECT{0, 76, 80, 88}));
  EXPECT_EQ(boxes[5], (RECT{92, 0, 192, 12})) << "the next column: widest text 80 + 20, 12 pixels on";
  EXPECT_EQ(boxes[6], (RECT{92, 19, 192, 31}));
  EXPECT_EQ(CheckBoxesExtent(boxes), (RECT{0, 0, 192, 88}));
}

TEST(CheckBoxColumnsTest, NoTextsNoBoxesAndAWindowTooLowForOneRow) {
  EXPECT_TRUE(CheckBoxColumns({}, 100, kUnits).empty());
  EXPECT_EQ(CheckBoxesExtent({}), RECT{});
  // Each row passes the usable height at once: one box per column.
  const std::vector<RECT> boxes = CheckBoxColumns({10, 10}, 10, kUnits);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], (RECT{42, 0, 72, 12}));
}

TEST(CheckBoxColumnsTest, ScrollSteps) {
  // A bar of range 500 over a visible extent of 120: positions 0 .. 380.
  const struct {
    ScrollRequest request;
    int position, thumb, expected;
  } cases[] = {
      {ScrollRequest::LineDown, 10, 0, 14},  {ScrollRequest::LineUp, 10, 0, 6},      {ScrollRequest::LineUp, 2, 0, 0},
      {ScrollRequest::PageDown, 10, 0, 130}, {ScrollRequest::PageDown, 300, 0, 380}, {ScrollRequest::PageUp, 100, 0, 0},
      {ScrollRequest::Thumb, 0, 250, 250},   {ScrollRequest::Thumb, 0, 900, 380},    {ScrollRequest::Top, 200, 0, 0},
      {ScrollRequest::Bottom, 0, 0, 380},    {ScrollRequest::EndScroll, 77, 0, 77},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScrolledPosition(c.request, c.position, c.thumb, 500, 120), c.expected) << static_cast<int>(c.request);
  EXPECT_EQ(ScrolledPosition(ScrollRequest::Bottom, 0, 0, 50, 120), 0) << "everything visible";
}

}  // namespace
