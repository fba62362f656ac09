// Line-end conversions between the caller's text and the chain's text.
#include "comdata/line_ends.h"

// Rewrites line ends in one pass from left to right and reports each change of length at its index
// in the output built so far. That order matters: stored positions already include the earlier
// changes when the next one arrives. ShiftStretch applies one such change to one stretch.
std::u16string NativeToNewline(std::u16string_view text, TextOffsetAdjuster* adjuster) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(u'\n');
    if (i + 1 < text.size() && text[i + 1] == u'\n') {
      ++i;
      if (adjuster) adjuster->AdjustOffsets(static_cast<uint32_t>(out.size()), -1, false);
    }
  }
  return out;
}

std::u16string NewlineToNative(std::u16string_view text, TextOffsetAdjuster* adjuster) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (char16_t c : text) {
    if (c == u'\n') {
      if (adjuster) adjuster->AdjustOffsets(static_cast<uint32_t>(out.size()), +1, true);
      out.push_back(u'\r');
    }
    out.push_back(c);
  }
  return out;
}

void ShiftStretch(uint32_t& start, uint32_t& length, uint32_t position, int32_t delta, bool extendAtStart) {
  // For -1 this is 0xFFFFFFFF, and 5 plus it wraps to 4.
  const uint32_t d = static_cast<uint32_t>(delta);  // unsigned: adding wraps as subtracting
  if (start < position) {
    // A stretch that ends exactly at the position is left alone.
    if (start + length > position) length += d;
  } else if (extendAtStart && delta > 0 && start < position + d) {
    length += d;
  } else {
    start += d;
  }
}
