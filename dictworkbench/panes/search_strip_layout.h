// Where the search strip's five boxes stand: the target and the mode from the left, the
// dictionaries and the part of speech from the right, each as wide as its items need within its
// share of the strip; the look-up text fills what is left between them.
#pragma once

namespace search_strip_layout {

// The widths a box needs, frame and arrow included: for its text and every item, and for the
// text it shows alone.
struct BoxNeeds {
  int items = 0;
  int shown = 0;
};

// A box's left edge and width; every box stands 10 pixels from the top, 24 high.
struct Place {
  int x = 0;
  int width = 0;
};

struct Places {
  Place target, mode, text, partOfSpeech, dictionary;
};

// The look-up text keeps at least this width before a box grows past its share.
constexpr int kMinTextWidth = 60;

// The layout at client width `width`; `dictionary` null when the dictionary box is hidden (its
// place is then empty). A box whose share would cut the text it shows (a Spanish mode or
// dictionary choice at 600 pixels) grows to that text, left to right: into the look-up text's
// width while the text keeps kMinTextWidth, then into what the other boxes hold beyond their own
// shown texts. Where even that is too little the text stays cut.
Places LayOut(int width, const BoxNeeds& target, const BoxNeeds& mode, const BoxNeeds& partOfSpeech,
              const BoxNeeds* dictionary);

}  // namespace search_strip_layout
