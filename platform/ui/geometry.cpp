// Rectangle fitting and dialog-unit mapping.
#include "platform/ui/geometry.h"

#include <algorithm>

namespace zr::ui {

// Works in place on the caller's rectangle, either fitting it into bounds or scaling its edges
// from dialog units to pixels. Fitting 90..130 into 0..100 keeps the width 40, moves left to 60
// and puts right at 100.
void FitRectInRect(RECT& rect, LONG left, LONG top, LONG right, LONG bottom) {
  LONG width = std::min(rect.Width(), right - left);
  LONG height = std::min(rect.Height(), bottom - top);
  rect.left = std::max(rect.left, left);
  rect.top = std::max(rect.top, top);
  if (rect.left + width > right) rect.left = right - width;
  if (rect.top + height > bottom) rect.top = bottom - height;
  // Right and bottom are rebuilt last, from the size saved before the edges moved.
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
}

void MapDialogRect(RECT& rect, DialogBaseUnits units) {
  rect.left = DialogXToPixels(rect.left, units);
  rect.right = DialogXToPixels(rect.right, units);
  rect.top = DialogYToPixels(rect.top, units);
  rect.bottom = DialogYToPixels(rect.bottom, units);
}

}  // namespace zr::ui
