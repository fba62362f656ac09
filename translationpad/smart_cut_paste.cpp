// Smart cut and paste.
#include "translationpad/smart_cut_paste.h"

#include <cwctype>

namespace glanceword {

namespace {

// Decides which spaces go along with a cut or pasted word; the caller does the editing. Both
// functions rest on one test of a word character, in which 0 stands for the edge of the text and
// every unit from 0x80 up counts as part of a word.
bool IsWordCharacter(char16_t c) { return c != 0 && (std::iswalnum(c) || c == u'\'' || c >= 0x80); }

}  // namespace

std::u16string SmartPasteText(char16_t before, std::u16string_view pasted, char16_t after) {
  std::u16string text(pasted);
  if (text.empty()) return text;
  if (IsWordCharacter(before) && IsWordCharacter(text.front())) text.insert(text.begin(), u' ');
  if (IsWordCharacter(after) && IsWordCharacter(text.back())) text.push_back(u' ');
  return text;
}

CutRange SmartCutRange(std::u16string_view text, uint32_t start, uint32_t end) {
  CutRange range{start, end};
  if (start >= end || end > text.size()) return range;
  const bool wordsOnly = IsWordCharacter(text[start]) && IsWordCharacter(text[end - 1]);
  const bool wholeAtStart = start == 0 || !IsWordCharacter(text[start - 1]);
  const bool wholeAtEnd = end == text.size() || !IsWordCharacter(text[end]);
  if (!wordsOnly || !wholeAtStart || !wholeAtEnd) return range;
  // The space after goes first: cutting [2, 5) from "a cat sat" takes [2, 6). In "a cat." no space
  // follows, so [1, 5) goes.
  if (end < text.size() && text[end] == u' ' && (start == 0 || text[start - 1] == u' '))
    range.end = end + 1;
  else if (start > 0 && text[start - 1] == u' ')
    range.start = start - 1;
  return range;
}

}  // namespace glanceword
