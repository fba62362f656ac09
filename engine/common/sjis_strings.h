// UTF-16 texts to the Shift-JIS byte strings the dictionaries, user dictionaries and sentence
// records use, and back: the engine's one pair of these conversions.
#pragma once

#include <string>
#include <string_view>

namespace zr {

// The text in code page 932; when that conversion fails, in the ANSI code page.
std::string WCharsToSJISString(std::u16string_view text);
// Shift-JIS text (code page 932; the ANSI code page when that conversion fails) to UTF-16.
std::u16string SJISToWString(std::string_view text);

}  // namespace zr
