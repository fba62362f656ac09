// Breaking a text into lines no wider than a width, as the alerts lay out their message: at
// spaces, and in Japanese and Chinese text between any two characters, except before closing
// punctuation and small kana and after opening punctuation (the line-breaking rules of Japanese
// typesetting).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zr::ui {

// The width of a piece of text, in the caller's units.
using TextWidth = std::function<int(const std::u32string&)>;

// The lines of `text`, each no wider than `width` where a break allows it (a piece that no break
// makes narrow enough stands on a line of its own). The text's own line feeds are kept; the spaces
// at a break are dropped, those that end the text kept.
std::vector<std::u32string> BreakLines(const std::u32string& text, int width, const TextWidth& measure);

}  // namespace zr::ui
