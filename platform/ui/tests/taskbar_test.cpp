// Deciding from the display's docks whether its task bar hides itself.
#include "platform/ui/taskbar.h"

#include <gtest/gtest.h>

namespace {

// Runs BottomBarHidesItself over lists of docks on one 1024 x 768 screen, each dock given as its
// rectangle and the space it reserves. A single dock that qualifies is enough, even beside one
// that keeps its place.
TEST(TaskbarTest, OnlyABottomBarThatReservesNothingHidesItself) {
  const RECT screen{0, 0, 1024, 768};
  struct Case {
    const char* name;
    std::vector<zr::ui::DockWindow> docks;
    bool hides;
  } cases[] = {
      {"no dock", {}, false},
      {"a bar that keeps its place", {{RECT{0, 728, 1024, 768}, 40}}, false},
      {"a bar that reserves nothing", {{RECT{0, 728, 1024, 768}, 0}}, true},
      {"a hidden bar showing two pixels", {{RECT{0, 766, 1024, 806}, 0}}, true},
      {"a hidden bar wholly below the screen", {{RECT{0, 768, 1024, 808}, 0}}, true},
      {"a bar at the top", {{RECT{0, 0, 1024, 40}, 0}}, false},
      {"a bar short of the bottom edge", {{RECT{0, 700, 1024, 740}, 0}}, false},
      {"an upright dock at the right", {{RECT{984, 0, 1024, 768}, 0}}, false},
      {"a bar on another screen to the right", {{RECT{1024, 728, 2048, 768}, 0}}, false},
      {"a kept bar beside one that hides", {{RECT{0, 728, 1024, 768}, 40}, {RECT{0, 766, 512, 806}, 0}}, true},
  };
  // Reserving nothing is not sufficient: the bar ending at 740 stops 28 pixels above the screen's
  // bottom edge at 768 and does not count.
  for (const Case& c : cases) EXPECT_EQ(zr::ui::BottomBarHidesItself(screen, c.docks), c.hides) << c.name;
}

}  // namespace
