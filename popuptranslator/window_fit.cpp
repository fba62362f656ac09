// The pop-up window's size fitted to its text and its place under the caret.
#include "popuptranslator/window_fit.h"

#include <algorithm>

namespace keyglint {

// Lays the text out at the full 300 pixels and narrows the pane only when that gives a single row;
// the window's corner is worked out separately, from the caret.
PaneSize DesiredPaneSize(TextMeasurer& text) {
  PaneSize size;
  TextMeasurer::Layout layout = text.LayOut(kPaneMaxWidth, kPaneMaxHeight);
  size.width = kPaneMaxWidth;
  if (layout.rows == 1) size.width = std::clamp(layout.firstRowWidth + kOneRowSlack, kPaneMinWidth, kPaneMaxWidth);
  // The height must belong to the final width: a row 100 wide gets 150 and is laid out again
  // there.
  if (size.width != kPaneMaxWidth) layout = text.LayOut(size.width, kPaneMaxHeight);
  size.height = std::clamp(layout.height, kPaneMinHeight, kPaneMaxHeight);
  return size;
}

ScreenPoint WindowPlaceAtCaret(const std::optional<RECT>& caret, ScreenPoint paneOffset) {
  ScreenPoint point;
  if (caret) point = {static_cast<int>(caret->left), static_cast<int>(caret->top) + kCaretDrop};
  // A caret at (200, 300) with offset (5, 20) gives (195, 298).
  ScreenPoint place{point.x - paneOffset.x, point.y - paneOffset.y};
  if (place.x <= 0) place.x = 0;
  return place;
}

}  // namespace keyglint
