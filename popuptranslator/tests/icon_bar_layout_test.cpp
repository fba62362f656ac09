// Tests of the icon bar's button places.
#include "popuptranslator/icon_bar_layout.h"

#include <gtest/gtest.h>

namespace keyglint {

namespace {

// The expected places come from a margin of 5, a gap of 2 after the first button and one of 14
// after the second: 5, 5+16+2=23, 23+16+14=53, total width 53+16+5=74. A button not shown is at -1
// and its gap goes with it.
TEST(LayOutIconBar, ButtonsFromTheLeftWithGapsAndMargins) {
  const IconBarSize bitmap{16, 15};
  const struct {
    const char* name;
    IconBarShown shown;
    IconBarSize menu;
    IconBarLayout layout;
  } cases[] = {
      {"all three", {true, true, true}, bitmap, {5, 23, 53, 74, 16}},
      {"no pushpin", {false, true, true}, bitmap, {-1, 5, 35, 56, 16}},
      {"none", {false, false, false}, bitmap, {-1, -1, -1, 10, 16}},
      {"menu only", {false, false, true}, bitmap, {-1, -1, 5, 26, 16}},
      {"a taller menu bitmap", {true, false, true}, {20, 24}, {5, -1, 23, 48, 24}},
  };
  for (const auto& c : cases) EXPECT_EQ(LayOutIconBar(c.shown, bitmap, c.menu), c.layout) << c.name;
}

}  // namespace

}  // namespace keyglint
