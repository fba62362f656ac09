// Width conversion of digits and Latin letters under the Japanese locale, shared by the chain's
// digit stage and the alternative words a client is offered.
#pragma once

#include <string>

namespace zr {

// How a preference set asks digits and letters to be written.
enum class AlphanumericWidth { kUnchanged = 0, kHalfWidth = 1, kFullWidth = 2 };

// Converts every digit and cased letter of `text` in place, character by character with the
// system's width mapping of the Japanese locale: kHalfWidth maps one that is full width or
// ideographic to half width, kFullWidth maps one that is neither to full width (a character
// without a form of the other width stays); kUnchanged and every other character (kana,
// ideographs, punctuation) are left alone. True when the text changed.
bool ConvertAlphanumerics(std::u16string& text, AlphanumericWidth width);

// The same conversion of a Shift-JIS text; the text as it is when nothing changed.
std::string ConvertSJISAlphanumerics(const std::string& text, AlphanumericWidth width);

}  // namespace zr
