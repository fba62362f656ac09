/*
 * Lays out the strip in three steps: widths capped by a share of the strip, then growth for boxes
 * whose shown text is cut, then positions from both edges inwards. Every width is settled before
 * the first x is computed, since each position depends on its neighbour's width. Boxes grow in a
 * fixed order, so an earlier one has first claim on the spare width.
 */
#include "dictworkbench/panes/search_strip_layout.h"

#include <algorithm>
#include <array>

namespace search_strip_layout {

namespace {

constexpr int kEdge = 4;
constexpr int kGap = 2;

}  // namespace

Places LayOut(int width, const BoxNeeds& target, const BoxNeeds& mode, const BoxNeeds& partOfSpeech,
              const BoxNeeds* dictionary) {
  // At width 600 with a dictionary box the share is 120, without one 150.
  const int share = std::clamp(width / (dictionary ? 5 : 4), 50, 250);
  Places places;
  places.target.width = std::min(target.items, share);
  // The mode inherits what the target leaves: a target of 90 out of 120 lets the mode reach 150.
  // The part of speech inherits from the dictionary likewise.
  places.mode.width = std::min(mode.items, share + (share - places.target.width));
  int posShare = share;
  if (dictionary) {
    places.dictionary.width = std::min(dictionary->items, share);
    posShare += share - places.dictionary.width;
  }
  places.partOfSpeech.width = std::min(partOfSpeech.items, posShare);

  // A box whose share cuts its shown text grows to that text: first into the look-up text's
  // width above its minimum, then into what other boxes hold beyond their own shown texts.
  struct Box {
    Place* place;
    int shown;
  };
  // A hidden dictionary has width 0 and shown 0, so it neither needs width nor gives any.
  std::array<Box, 4> boxes{{{&places.target, target.shown},
                            {&places.mode, mode.shown},
                            {&places.partOfSpeech, partOfSpeech.shown},
                            {&places.dictionary, dictionary ? dictionary->shown : 0}}};
  int boxesWidth = 0;
  for (const Box& box : boxes) boxesWidth += box.place->width;
  // At 600 with boxes totalling 480 this is 600 - 8 - 8 - 480 = 104, which leaves 44 to spare
  // above the minimum.
  const int textWidth = width - 2 * kEdge - kGap * (dictionary ? 4 : 3) - boxesWidth;
  int spare = std::max(0, textWidth - kMinTextWidth);
  for (Box& cut : boxes) {
    int need = cut.shown - cut.place->width;
    if (need <= 0) continue;
    const int fromText = std::min(need, spare);
    spare -= fromText;
    cut.place->width += fromText;
    need -= fromText;
    for (Box& other : boxes) {
      // Only the slack is taken, so helping one box never cuts another's shown text.
      const int slack = other.place->width - other.shown;
      if (need <= 0 || &other == &cut || slack <= 0) continue;
      const int taken = std::min(need, slack);
      other.place->width -= taken;
      cut.place->width += taken;
      need -= taken;
    }
  }

  places.target.x = kEdge;
  places.mode.x = places.target.x + places.target.width + kGap;
  int right = width - kEdge;
  if (dictionary) {
    places.dictionary.x = right - places.dictionary.width;
    right = places.dictionary.x - kGap;
  }
  places.partOfSpeech.x = right - places.partOfSpeech.width;
  places.text.x = places.mode.x + places.mode.width + kGap;
  // On a strip too narrow for its boxes the difference is negative, and the width is held at 0.
  places.text.width = std::max(0, places.partOfSpeech.x - kGap - places.text.x);
  return places;
}

}  // namespace search_strip_layout
