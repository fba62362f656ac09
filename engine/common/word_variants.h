// Number, clock-time, month and weekday variants: lets a stored sentence of the translation
// memory match a sentence that differs from it only in such words, with the Japanese renderings
// that adapt the stored translation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zr {

// One variant: the form taken from the text and the form taken from the pattern, each at most
// 255 bytes (longer words are cut).
struct VariantRecord {
  static constexpr size_t kMaxBytes = 255;
  std::string fromText;
  std::string fromPattern;
};

// Start and end byte offsets of a pattern word that matched the text literally.
struct MatchPosition {
  uint16_t start;
  uint16_t end;
};

// The translation memory keeps at most this many match positions.
constexpr size_t kMaxMatchPositions = 100;

// True when text matches pattern word by word, where a word may differ as a number, a clock
// time, a month or a weekday, and at least one word did. Variant records are appended to
// variants as words are matched (also when the match fails later; callers discard the list
// then). On success positions (when given) receives the literal words' positions, at most
// kMaxMatchPositions of them. A literal word matches only a whole word of the text.
bool MatchWithVariants(const std::string& pattern, const std::string& text, std::vector<VariantRecord>& variants,
                       std::vector<MatchPosition>* positions = nullptr);

// Appends the full-width form of an ASCII digit, of "%" ("％") and of ":" ("："); appends
// nothing for other characters.
void FullWidthChar(char c, std::string& out);

// Whether text begins with one of the 21 weekday words ("月曜日" ... "日曜日", "Monday" ...
// "Sunday", "Mon." ... "Sun.") / the 24 month words ("January" ... "December", "Jan." ...
// "Dec.", "Sept."). Letter case matters.
bool IsWeekdayWord(const char* text);
bool IsMonthWord(const char* text);

}  // namespace zr
