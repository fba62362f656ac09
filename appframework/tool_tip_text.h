// Tooltip and tray tip texts held to the length the desktop's tip windows were made for.
#pragma once

#include <string>
#include <string_view>

// Button tooltips keep at most this many characters.
inline constexpr size_t kToolTipCharacters = 79;

// The UTF-8 text cut to at most `characters` characters, never inside one.
std::string CutTipText(std::string_view text, size_t characters);
