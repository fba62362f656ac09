// The most of a text that a pane takes at once (a paste, a drop, a captured or handed-over text):
// a longer text is cut where a person would least miss the rest.
#pragma once

#include <cstddef>
#include <string_view>

// At most the first `room` UTF-16 units of `text`: a longer text is cut after the last blank among
// its last 256 units before the limit (so that no word is cut in two, when there is one), never
// inside a surrogate pair.
std::u16string_view CapText(std::u16string_view text, size_t room);
