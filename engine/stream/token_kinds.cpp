// Token predicates over kinds and texts.
#include "engine/stream/token_kinds.h"

#include <string_view>

#include "engine/stream/token_text_table.h"

bool IsTextTokenKind(int kind) {
  return (kind >= 3 && kind <= 25) || (kind >= 27 && kind <= 30) || (kind >= 32 && kind <= 34);
}

bool IsPunctuationToken(TokenValue token, const TokenTextTable* texts) {
  BYTE kind = TokenKindOf(token);
  if ((kind >= 5 && kind <= 18) || kind == 20 || kind == 24 || kind == 25 || kind == 30) return true;
  // Without a table a comma Word cannot be recognized and counts as no punctuation, while the
  // kinds above are answered without one.
  if (kind != kWord || texts == nullptr) return false;
  bool comma = false;
  // Both results are needed: the return value tells whether the token has a text at all, and comma
  // whether that text matches.
  return texts->TextEquals(token, u",", &comma) && comma;
}

bool IsDayOrMonthName(const char* text, size_t length) {
  static constexpr std::string_view kNames[] = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",    "Saturday", "January",  "February", "March",
      "April",  "May",    "June",    "July",      "August",   "September", "October",  "November", "December"};
  std::string_view word(text, length);
  // The comparison covers length and bytes, so neither "Sun" nor "Mayor" matches a name.
  for (std::string_view name : kNames)
    if (word == name) return true;
  return false;
}

bool IsAllUppercaseAscii(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (text[i] < 'A' || text[i] > 'Z') return false;
  return true;
}
