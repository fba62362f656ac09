// Private: width conversion of katakana, shared by the locale mapping and the ISO-2022-JP codec.
#pragma once

#include <cstddef>

namespace zr {

// Copies src to out with half-width katakana (U+FF61-U+FF9F) turned into their full-width forms;
// a half-width voiced or semi-voiced mark after a kana that has a voiced form combines with it
// (ｶﾞ → ガ). out has room for n units; returns the units written.
size_t WidenHalfWidthKatakana(const char16_t* src, size_t n, char16_t* out);

}  // namespace zr
