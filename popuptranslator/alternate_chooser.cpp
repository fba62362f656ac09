// The alternate chooser's size and place.
#include "popuptranslator/alternate_chooser.h"

#include <algorithm>

namespace keyglint {

// Adds up the rows and takes the widest text for the list's size, then shifts it up when its
// bottom, line included, would pass the work area's.
RECT PlaceAlternateChooser(const std::vector<ChooserTextSize>& texts, int x, int y, const RECT& workArea,
                           int frameHeight) {
  constexpr int kRowGap = 7;
  constexpr int kMostHeight = 300;
  int width = 0;
  int height = 0;
  for (const ChooserTextSize& text : texts) {
    width = std::max(width, text.width);
    height += text.height + kRowGap;
  }
  width += 5;
  if (height > kMostHeight && !texts.empty()) {
    // Whole rows of the last row's height.
    const int row = texts.back().height + kRowGap;
    // Integer division drops the part row: texts 16 high make rows of 23, so 13 rows fit and the
    // height is 299.
    if (row > 0) height = row * (kMostHeight / row);
  }
  height += 3;
  x -= 2;
  y -= 5;
  if (y + height + frameHeight > workArea.bottom)
    y = std::max(0, static_cast<int>(workArea.bottom) - height - frameHeight);
  return {x, y, x + width, y + height};
}

}  // namespace keyglint
