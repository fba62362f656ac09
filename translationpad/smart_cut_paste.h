// Smart cut and paste: the spaces around a word kept right when a word is cut out of a sentence
// or pasted between words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glanceword {

// The text to insert for `pasted` between the characters `before` and `after` (0 at either end
// of the text): a space added where a word would otherwise touch a word.
std::u16string SmartPasteText(char16_t before, std::u16string_view pasted, char16_t after);

// The range a cut of [start, end) takes out of `text`: a selection of whole words with a space on
// either side takes one of those spaces too, so that no double space is left.
struct CutRange {
  uint32_t start;
  uint32_t end;
};
CutRange SmartCutRange(std::u16string_view text, uint32_t start, uint32_t end);

}  // namespace glanceword
