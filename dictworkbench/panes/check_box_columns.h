// The check-box list's layout without a window: check boxes in columns filling the height from
// top to bottom and then to the right, and the scroll steps of its two bars.
#pragma once

#include <vector>

#include "platform/ui/geometry.h"

// Rectangles, index for index with the text widths, of check boxes in a window `height` pixels
// high, in a dialog font of base units `units`: rows (units.y / 2 + 12) apart, a column ending
// after the row whose pitch passes the height less (units.y + 4), columns as wide as their widest
// text + 20, 2 * units.x apart; each box 12 pixels high.
std::vector<RECT> CheckBoxColumns(const std::vector<int>& textWidths, int height, const zr::ui::DialogBaseUnits& units);

// The right-most and lowest extent of the boxes (0 x 0 without boxes).
RECT CheckBoxesExtent(const std::vector<RECT>& boxes);

// One scroll request of a bar.
enum class ScrollRequest { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom, EndScroll };

// The bar's new position for a request, kept within 0 .. range - extent (and at least 0): lines
// move 4 pixels, pages the visible extent. EndScroll keeps the position.
int ScrolledPosition(ScrollRequest request, int position, int thumb, int range, int extent);
