// Rectangles: fitting one inside bounds, and dialog units to pixels.
#pragma once

#include "platform/kernel/types.h"

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  bool operator==(const RECT&) const = default;
};

namespace zr::ui {

// Shrinks the rectangle to at most the bounds' width and height, moves its left and top edges to
// at least the bounds' left and top, then moves it back left or up so that its right and bottom
// edges stay within the bounds' right and bottom.
void FitRectInRect(RECT& rect, LONG left, LONG top, LONG right, LONG bottom);

// The dialog base units of a dialog's font: its average character width and its character
// height in pixels.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};

// Dialog units to pixels: x positions and widths count quarters of the average character width,
// y positions and heights eighths of the character height.
void MapDialogRect(RECT& rect, DialogBaseUnits units);
inline int DialogXToPixels(int x, DialogBaseUnits units) { return MulDiv(x, units.x, 4); }
inline int DialogYToPixels(int y, DialogBaseUnits units) { return MulDiv(y, units.y, 8); }

}  // namespace zr::ui
