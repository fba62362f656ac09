// The sentence-end finder's own word lists (from data/text/sentence_words.txt), which the
// translation's dictionaries extend.
#pragma once

#include <cstddef>
#include <string_view>

namespace zr {

// The lists a built-in word can belong to (bits of SentenceWordRow::lists).
enum SentenceWordList : int {
  kCannotBeginList = 1,             // cannot begin a sentence
  kCannotEndList = 2,               // a period after it does not end a sentence
  kCannotBeginAndEndList = 4,       // not a sentence by itself
  kCanUseUpPeriodList = 8,          // an abbreviation whose period may also end the sentence
  kSingleWordWithPeriodsList = 16,  // a dotted word, not initials
};

struct SentenceWordRow {
  const char* word;
  int lists;
};

inline constexpr size_t kBuiltinSentenceWordCount = 108;
extern const SentenceWordRow BuiltinSentenceWords[kBuiltinSentenceWordCount];

// Whether the built-in list holds word (Shift-JIS bytes). ASCII case is ignored, except that a
// word whose first byte is a small letter only matches a listed word that starts with one.
bool IsBuiltinSentenceWord(std::string_view word, SentenceWordList list);

}  // namespace zr
