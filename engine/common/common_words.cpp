// The common English word list.
#include "engine/common/common_words.h"

namespace zr {

bool IsCommonEnglishWord(std::u16string_view word) {
  for (const char* const* entry = CommonEnglishWords; *entry != nullptr; ++entry) {
    const char* w = *entry;
    size_t i = 0;
    for (; i < word.size() && w[i] != '\0'; ++i) {
      char16_t c = word[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c + ('a' - 'A'));
      if (c != static_cast<unsigned char>(w[i])) break;
    }
    // Both must end together: "then" against "the" stops at i = 3 with w at its terminator, but
    // word.size() is 4, so the search goes on.
    if (i == word.size() && w[i] == '\0') return true;
  }
  return false;
}

}  // namespace zr
