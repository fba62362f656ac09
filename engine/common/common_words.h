// The list of common English words that the sentence-end finder takes as ordinary running text.
#pragma once

#include <string_view>

namespace zr {

// The 277 common English words, most frequent first ("the", "of", "to", ...), then a null
// pointer.
extern const char* const CommonEnglishWords[278];

// True when word equals one of the common words, ignoring ASCII case. A word with a character
// outside ASCII is never one of them.
bool IsCommonEnglishWord(std::u16string_view word);

}  // namespace zr
