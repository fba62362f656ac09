// Where the icon bar's buttons go.
#include "popuptranslator/icon_bar_layout.h"

#include <algorithm>

namespace keyglint {

// Lays the shown buttons out from left to right, moving x past each one and raising the bar's
// height to the tallest.
IconBarLayout LayOutIconBar(const IconBarShown& shown, IconBarSize pushpin, IconBarSize menu) {
  constexpr int kMargin = 5;
  constexpr int kGap = 2;
  IconBarLayout layout;
  layout.height = 16;
  int x = kMargin;
  bool first = true;
  auto place = [&](bool show, IconBarSize size, int& at) {
    if (!show) return;
    if (!first) x += kGap;
    first = false;
    at = x;
    x += size.width;
    layout.height = std::max(layout.height, size.height);
  };
  // With a pushpin 16 wide and a menu button 12 wide: pushpin at 5, engine at 23, menu at 53, bar
  // width 70.
  place(shown.pushpin, pushpin, layout.pushpinX);
  place(shown.engine, kEngineButtonSize, layout.engineX);
  place(shown.menu, menu, layout.menuX);
  layout.width = x + kMargin;
  return layout;
}

}  // namespace keyglint
