// The markup tests' texts are ASCII: a UTF-16 one as a narrow string, for readable comparisons.
#pragma once

#include <string>
#include <string_view>

inline std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }
