// The white-space test of the English stages, by the platform's UTF-16 classes.
#pragma once

#include <array>

#include "platform/kernel/char_types.h"

// Whether a code unit is white space (zr::iswspace); ASCII answers come from a table built once
// from the same classification, since the stages ask this of almost every token.
inline bool IsWideSpace(char16_t unit) {
  static const std::array<bool, 0x80> kAscii = [] {
    std::array<bool, 0x80> table{};
    for (char16_t c = 0; c < 0x80; ++c) table[c] = zr::iswspace(c);
    return table;
  }();
  return unit < 0x80 ? kAscii[unit] : zr::iswspace(unit);
}
