// Tests of rectangle fitting and dialog units.
#include "platform/ui/geometry.h"

#include <gtest/gtest.h>

namespace {

using zr::ui::FitRectInRect;

// A rectangle keeps its size and is only moved, unless it is larger than the bounds: 900 to 1100
// is 200 wide and moves left by 76, to 824 to 1024. A height of 1000 is cut to 768.
TEST(FitRectInRectTest, KeepsRectanglesInsideTheBounds) {
  struct Case {
    const char* what;
    RECT rect, expected;
  } cases[] = {
      {"inside stays", {10, 10, 110, 60}, {10, 10, 110, 60}},
      {"left of the bounds moves right", {-30, 10, 70, 60}, {0, 10, 100, 60}},
      {"past the right edge moves left", {900, 10, 1100, 60}, {824, 10, 1024, 60}},
      {"below the bottom moves up", {10, 700, 110, 800}, {10, 668, 110, 768}},
      {"taller than the bounds is shrunk and put at the top", {10, 300, 110, 1300}, {10, 0, 110, 768}},
      {"wider than the bounds fills its width", {-50, 10, 2000, 60}, {0, 10, 1024, 60}},
  };
  for (const Case& c : cases) {
    RECT rect = c.rect;
    FitRectInRect(rect, 0, 0, 1024, 768);
    EXPECT_EQ(rect, c.expected) << c.what;
  }
}

TEST(FitRectInRectTest, HonoursBoundsThatDoNotStartAtZero) {
  RECT rect{0, 0, 50, 50};
  FitRectInRect(rect, 100, 40, 300, 400);
  EXPECT_EQ(rect, (RECT{100, 40, 150, 90}));
}

// A horizontal unit is a quarter of the font's width and a vertical one an eighth of its height:
// 246 * 6 / 4 = 369 and 72 * 13 / 8 = 117.
TEST(DialogUnitsTest, MapQuartersAndEighthsOfTheFont) {
  zr::ui::DialogBaseUnits units{6, 13};
  RECT rect{4, 8, 246, 72};  // 242 by 64 dialog units
  zr::ui::MapDialogRect(rect, units);
  EXPECT_EQ(rect, (RECT{6, 13, 369, 117}));
  EXPECT_EQ(zr::ui::DialogXToPixels(40, units), 60);
  EXPECT_EQ(zr::ui::DialogYToPixels(15, units), 24);  // 24.375 rounds down
}

}  // namespace
