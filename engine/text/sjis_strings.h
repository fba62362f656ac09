// UTF-16 token texts to the Shift-JIS byte strings the dictionaries and the sentence records use.
#pragma once

#include <string>
#include <string_view>

namespace zr {

// The text in code page 932; when that conversion fails, in the ANSI code page.
std::string WCharsToSJISString(std::u16string_view text);

}  // namespace zr
