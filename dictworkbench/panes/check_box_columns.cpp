// The check-box list's columns and scroll steps.
#include "dictworkbench/panes/check_box_columns.h"

#include <algorithm>

// Lays out check boxes and works out scrolling with plain arithmetic, keeping no state between
// calls. The boxes from CheckBoxColumns can go to CheckBoxesExtent, whose size can serve as the
// range for ScrolledPosition.
std::vector<RECT> CheckBoxColumns(const std::vector<int>& textWidths, int height,
                                  const zr::ui::DialogBaseUnits& units) {
  const int usable = height - (units.y + 4);
  const int pitch = units.y / 2 + 12;
  const int gap = 2 * units.x;
  std::vector<RECT> boxes;
  size_t first = 0;  // the first text of the column being laid out
  int x = 0;
  while (first < textWidths.size()) {
    // The column takes rows until their pitches pass the usable height, that row included.
    size_t end = first;
    int sum = 0, widest = 0;
    // The test follows the increment, so a column takes at least one row and the outer loop ends
    // even when usable is negative. With units.y 16 and height 100, usable is 80 and pitch 20: the
    // fifth row brings the sum to 100 and closes the column.
    while (end < textWidths.size()) {
      widest = std::max(widest, textWidths[end]);
      sum += pitch;
      ++end;
      if (sum > usable) break;
    }
    const int width = widest + 20;
    for (size_t n = first; n < end; ++n) {
      const LONG y = static_cast<LONG>(n - first) * pitch;
      boxes.push_back(RECT{x, y, x + width, y + 12});
    }
    x += width + gap;
    first = end;
  }
  return boxes;
}

RECT CheckBoxesExtent(const std::vector<RECT>& boxes) {
  RECT extent;
  for (const RECT& box : boxes) {
    extent.right = std::max(extent.right, box.right);
    extent.bottom = std::max(extent.bottom, box.bottom);
  }
  return extent;
}

int ScrolledPosition(ScrollRequest request, int position, int thumb, int range, int extent) {
  switch (request) {
    case ScrollRequest::LineUp: position -= 4; break;
    case ScrollRequest::LineDown: position += 4; break;
    case ScrollRequest::PageUp: position -= extent; break;
    case ScrollRequest::PageDown: position += extent; break;
    case ScrollRequest::Thumb: position = thumb; break;
    case ScrollRequest::Top: position = 0; break;
    case ScrollRequest::Bottom: position = range - extent; break;
    case ScrollRequest::EndScroll: return position;
  }
  // The outer max must come last: when everything fits, range - extent is negative and the result
  // has to be 0. With range 300 and extent 100, a page down from 190 gives 290, cut to 200.
  return std::max(0, std::min(position, range - extent));
}
