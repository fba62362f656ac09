// Tests of the alternate chooser's size and place.
#include "popuptranslator/alternate_chooser.h"

#include <gtest/gtest.h>

namespace keyglint {

namespace {

TEST(PlaceAlternateChooser, HeightInWholeRowsAndKeptAboveTheWorkAreasBottom) {
  const RECT work{0, 0, 1024, 700};
  const std::vector<ChooserTextSize> twenty(20, {40, 13});
  // Each row adds 7 to its text height and the list adds 3; the width is the widest text plus 5.
  // Two rows of 13 and 15 thus give 20 + 22 + 3 = 45 high and 52 + 5 = 57 wide. Twenty rows would
  // need 400, so they are cut to 300.
  const struct {
    const char* name;
    std::vector<ChooserTextSize> texts;
    int x, y;
    RECT placed;
    int frame = 0;  // the line round the list, both edges
  } cases[] = {
      {"twenty rows of 13 pixels", twenty, 100, 50, {98, 45, 143, 348}},
      {"two rows", {{30, 13}, {52, 15}}, 100, 50, {98, 45, 155, 90}},
      {"300 exactly is not cut", std::vector<ChooserTextSize>(15, {10, 13}), 0, 0, {-2, -5, 13, 298}},
      {"10 pixels above the bottom: opens above", twenty, 100, 690, {98, 397, 143, 700}},
      {"with its line, the line too above the bottom", twenty, 100, 690, {98, 395, 143, 698}, 2},
      {"taller than the work area: at its top", twenty, 100, 690, {98, 0, 143, 303}},
  };
  for (const auto& c : cases) {
    // The case name selects the area, so renaming that case changes what it tests. A list 303 high
    // cannot fit into 200, and its top is then kept visible.
    const RECT area = std::string(c.name).starts_with("taller") ? RECT{0, 0, 800, 200} : work;
    const RECT placed = PlaceAlternateChooser(c.texts, c.x, c.y, area, c.frame);
    EXPECT_EQ(placed.left, c.placed.left) << c.name;
    EXPECT_EQ(placed.top, c.placed.top) << c.name;
    EXPECT_EQ(placed.right, c.placed.right) << c.name;
    EXPECT_EQ(placed.bottom, c.placed.bottom) << c.name;
  }
}

}  // namespace

}  // namespace keyglint
