// The alternate chooser's size and place: a list of the measured alternates opened at the
// selected word, its height held to whole rows of about 300 pixels, kept above the work area's
// bottom.
#pragma once

#include <vector>

#include "platform/ui/geometry.h"

namespace keyglint {

// A row's text as measured in the list's font.
struct ChooserTextSize {
  int width = 0;
  int height = 0;
};

// Pixels a list row adds to its text's measured height.
inline constexpr int kChooserRowPadding = 8;

// Where the chooser's list goes for texts opened at (x, y), the top-left corner of the word's
// first character on the screen; `frameHeight` pixels of the line round the list below and above
// it are kept inside the work area too.
RECT PlaceAlternateChooser(const std::vector<ChooserTextSize>& texts, int x, int y, const RECT& workArea,
                           int frameHeight = 0);

}  // namespace keyglint
