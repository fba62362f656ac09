// The pop-up window's size fitted to its text and its place under the caret, over a measurer of
// the pane's text so that the arithmetic needs no window.
#pragma once

#include <optional>

#include "platform/ui/geometry.h"

namespace keyglint {

// Limits of the text pane's client area, in pixels.
inline constexpr int kPaneMaxWidth = 300;
inline constexpr int kPaneMinWidth = 40;
inline constexpr int kPaneMinHeight = 16;
inline constexpr int kPaneMaxHeight = 640;
// Room a one-row text gets beyond its measured width.
inline constexpr int kOneRowSlack = 50;
// How far below the caret's top the pane's top goes.
inline constexpr int kCaretDrop = 18;

// The pane's text laid out for a width.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  struct Layout {
    int rows = 1;
    int firstRowWidth = 0;  // pixels of the first row's text
    int height = 0;         // pixels of all rows
  };
  // Rows below `heightLimit` pixels need not be laid out: a text taller than that answers the
  // rows up to the first one past the limit, and their height.
  virtual Layout LayOut(int width, int heightLimit) = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct PaneSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PaneSize&, const PaneSize&) = default;
};

// The pane size the text wants, pinned or not: the one row's width plus 50 (40..300), or 300 for
// more rows. The height is the text's at that width, held to 16..640.
PaneSize DesiredPaneSize(TextMeasurer& text);

// The window's top-left corner that puts the pane's top-left corner 18 pixels below the caret's
// top (the caret's own point when no caret is known), x never below 0. `paneOffset` is where the
// pane stands inside the window.
ScreenPoint WindowPlaceAtCaret(const std::optional<RECT>& caret, ScreenPoint paneOffset);

}  // namespace keyglint
