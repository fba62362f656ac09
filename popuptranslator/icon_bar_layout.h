// Where the pop-up window's icon bar puts its buttons (pushpin, engine, menu) from the left, and
// the bar's width and height.
#pragma once

namespace keyglint {

struct IconBarShown {
  bool pushpin = true;
  bool engine = true;
  bool menu = true;
};

struct IconBarSize {
  int width = 0;
  int height = 0;
};

struct IconBarLayout {
  int pushpinX = -1;  // -1: hidden
  int engineX = -1;
  int menuX = -1;
  int width = 0;
  int height = 0;  // the tallest shown button, at least 16
  bool operator==(const IconBarLayout&) const = default;
};

// The engine button's size.
inline constexpr IconBarSize kEngineButtonSize{28, 16};

IconBarLayout LayOutIconBar(const IconBarShown& shown, IconBarSize pushpin, IconBarSize menu);

}  // namespace keyglint
