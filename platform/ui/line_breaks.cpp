// Line breaks at spaces and between Japanese characters.
#include "platform/ui/line_breaks.h"

#include <string_view>

namespace zr::ui {
namespace {

// Characters set without spaces between them, between any two of which a line may break.
bool IsIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that never begin a line.
bool IsClosing(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．,.)）]］}｝」』】〕〉》〙〗〟”’!！?？:：;"
      U"；・ー…‥ゝゞヽヾ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Characters that never end a line.
bool IsOpening(char32_t c) {
  static constexpr std::u32string_view kOpening = U"(（[［{｛「『【〔〈《〘〖〝“‘";
  return kOpening.find(c) != std::u32string_view::npos;
}

// Whether a line may end before paragraph[at] (0 < at < size).
bool MayBreakBefore(std::u32string_view paragraph, size_t at) {
  const char32_t before = paragraph[at - 1];
  const char32_t after = paragraph[at];
  if (after == U' ') return false;
  if (before == U' ') return true;
  return (IsIdeographic(before) || IsIdeographic(after)) && !IsClosing(after) && !IsOpening(before);
}

std::u32string WithoutTrailingSpaces(std::u32string_view line) {
  const size_t end = line.find_last_not_of(U' ');
  return std::u32string(line.substr(0, end == std::u32string_view::npos ? 0 : end + 1));
}

void BreakParagraph(std::u32string_view paragraph, int width, const TextWidth& measure,
                    std::vector<std::u32string>& lines) {
  size_t start = 0;
  while (true) {
    const std::u32string_view rest = paragraph.substr(start);
    if (measure(WithoutTrailingSpaces(rest)) <= width) break;
    size_t fits = 0, first = 0;
    for (size_t at = start + 1; at < paragraph.size(); ++at) {
      if (!MayBreakBefore(paragraph, at)) continue;
      if (!first) first = at;
      if (measure(WithoutTrailingSpaces(paragraph.substr(start, at - start))) > width) break;
      fits = at;
    }
    const size_t end = fits ? fits : first;
    if (!end) break;  // no break in the rest: it stands whole
    lines.push_back(WithoutTrailingSpaces(paragraph.substr(start, end - start)));
    start = end;
  }
  lines.emplace_back(paragraph.substr(start));
}

}  // namespace

std::vector<std::u32string> BreakLines(const std::u32string& text, int width, const TextWidth& measure) {
  std::vector<std::u32string> lines;
  const std::u32string_view all(text);
  size_t start = 0;
  while (true) {
    const size_t feed = all.find(U'\n', start);
    BreakParagraph(all.substr(start, feed == std::u32string_view::npos ? std::u32string_view::npos : feed - start),
                   width, measure, lines);
    if (feed == std::u32string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

}  // namespace zr::ui
