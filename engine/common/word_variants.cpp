// Variant matchers for numbers, clock times, months and weekdays.
#include "engine/common/word_variants.h"

#include <array>
#include <cstring>
#include <functional>
#include <string_view>

namespace zr {

namespace {

// The Japanese constants and tables here are Shift-JIS written as byte escapes, so they do not
// depend on the encoding the compiler assumes for the source.
constexpr const char* kFullWidthPercent = "\x81\x93";
constexpr const char* kFullWidthColon = "\x81\x46";
constexpr const char* kMonthKanji = "\x8c\x8e";
constexpr const char* kMinuteKanji = "\x95\xaa";
constexpr const char* kHourKanji = "\x8e\x9e";
constexpr const char* kWeekdaySuffix = "\x97\x6a\x93\xfa";  // 曜日

// Plain range tests also work on the bytes of two-byte characters, which can be negative char
// values that the standard isdigit and isalpha must not be given.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// FullWidthChar skips what it cannot convert, so other characters would vanish here. The callers
// pass only digits and colons.
std::string FullWidthDigits(std::string_view digits) {
  std::string out;
  for (char c : digits) FullWidthChar(c, out);
  return out;
}

// The upper-case name is what words are compared with, the capitalised one is what goes into a
// record, and the number builds the Japanese form.
struct MonthRow {
  const char* upper;
  const char* capitalised;
  int month;
};
// Abbreviations include their full stop, so "Jan" without one is not found. No name is the
// beginning of another, so at most one row fits a word and the order of rows does not matter; keep
// that true when adding rows.
constexpr MonthRow kMonths[24] = {{"JANUARY", "January", 1},
                                  {"FEBRUARY", "February", 2},
                                  {"MARCH", "March", 3},
                                  {"APRIL", "April", 4},
                                  {"MAY", "May", 5},
                                  {"JUNE", "June", 6},
                                  {"JULY", "July", 7},
                                  {"AUGUST", "August", 8},
                                  {"SEPTEMBER", "September", 9},
                                  {"OCTOBER", "October", 10},
                                  {"NOVEMBER", "November", 11},
                                  {"DECEMBER", "December", 12},
                                  {"JAN.", "Jan.", 1},
                                  {"FEB.", "Feb.", 2},
                                  {"MAR.", "Mar.", 3},
                                  {"APR.", "Apr.", 4},
                                  {"JUN.", "Jun.", 6},
                                  {"JUL.", "Jul.", 7},
                                  {"AUG.", "Aug.", 8},
                                  {"SEP.", "Sep.", 9},
                                  {"SEPT.", "Sept.", 9},
                                  {"OCT.", "Oct.", 10},
                                  {"NOV.", "Nov.", 11},
                                  {"DEC.", "Dec.", 12}};

struct WeekdayRow {
  const char* upper;
  const char* capitalised;
  const char* kanji;
};
// A full name and its abbreviation carry the same kanji, so "Mon." and "Monday" give the same
// Japanese record and differ only in the English one.
constexpr WeekdayRow kWeekdays[14] = {
    {"MONDAY", "Monday", "\x8c\x8e"},     {"TUESDAY", "Tuesday", "\x89\xce"}, {"WEDNESDAY", "Wednesday", "\x90\x85"},
    {"THURSDAY", "Thursday", "\x96\xd8"}, {"FRIDAY", "Friday", "\x8b\xe0"},   {"SATURDAY", "Saturday", "\x93\x79"},
    {"SUNDAY", "Sunday", "\x93\xfa"},     {"MON.", "Mon.", "\x8c\x8e"},       {"TUES.", "Tues.", "\x89\xce"},
    {"WED.", "Wed.", "\x90\x85"},         {"THUR.", "Thur.", "\x96\xd8"},     {"FRI.", "Fri.", "\x8b\xe0"},
    {"SAT.", "Sat.", "\x93\x79"},         {"SUN.", "Sun.", "\x93\xfa"}};

// The word begins with the upper-case name (ignoring the word's letter case) and no letter
// follows the name in the word ("Mayor" is no month).
bool BeginsWithName(std::string_view word, const char* upper) {
  // The length test must come first, as the loop indexes the word up to the length of the name.
  // Punctuation or a digit may follow, so "January," still counts as the month.
  size_t n = std::strlen(upper);
  if (word.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Upper(word[i]) != upper[i]) return false;
  return word.size() == n || !IsLetter(word[n]);
}

// Returns a pointer into the constant table, which stays valid, or null when no row fits.
template <class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], std::string_view word) {
  for (const Row& row : rows)
    if (BeginsWithName(word, row.upper)) return &row;
  return nullptr;
}

// The limit counts bytes, not characters. Add applies it to both sides, so records built through
// Add stay within kMaxBytes.
std::string Cut(std::string s) {
  if (s.size() > VariantRecord::kMaxBytes) s.resize(VariantRecord::kMaxBytes);
  return s;
}

void Add(std::vector<VariantRecord>& records, std::string fromText, std::string fromPattern) {
  records.push_back({Cut(std::move(fromText)), Cut(std::move(fromPattern))});
}

bool HasDigit(std::string_view word) {
  for (char c : word)
    if (IsDigit(c)) return true;
  return false;
}

bool IsNumberChar(char c) { return IsDigit(c) || std::strchr("$%',-./", c) != nullptr; }

// At least one digit is required, so a lone "-" or "..." is not a number and has to match
// literally.
bool IsNumberWord(std::string_view word) {
  if (!HasDigit(word)) return false;
  for (char c : word)
    if (!IsNumberChar(c)) return false;
  return true;
}

// The full-width rendering of a number word, and its plain form: "$" dropped, a final "," or
// "." dropped.
void RenderNumber(std::string_view word, std::string& fullWidth, std::string& plain) {
  // Appends to both outputs without clearing them, so callers pass empty strings. For "$1,200."
  // the "$" and the last "." are skipped, the inner comma is kept, and the plain form is "1,200".
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    bool last = i + 1 == word.size();
    if (c == '$' || ((c == ',' || c == '.') && last)) continue;
    if (IsDigit(c) || c == '%') {
      FullWidthChar(c, fullWidth);
    } else {
      // Inner separators stay ASCII in the full-width form as well, which is why "3/4" keeps its
      // slash.
      fullWidth += c;
    }
    plain += c;
  }
}

// Nothing is added unless both words are numbers. The text's number is recorded in both forms,
// each against the full-width form of the pattern's number.
bool MatchNumbers(std::string_view pattern, std::string_view text, std::vector<VariantRecord>& records) {
  if (!IsNumberWord(pattern) || !IsNumberWord(text)) return false;
  std::string patternWide, patternPlain, textWide, textPlain;
  RenderNumber(pattern, patternWide, patternPlain);
  RenderNumber(text, textWide, textPlain);
  if (!textWide.empty() && !patternWide.empty()) Add(records, textWide, patternWide);
  if (!textPlain.empty() && !patternWide.empty()) Add(records, textPlain, patternWide);
  return true;
}

// Bare digits count as a time too, which lets "10" in the pattern meet "11:45" in the text.
bool IsTimeWord(std::string_view word) {
  if (!HasDigit(word)) return false;
  for (char c : word)
    if (!IsDigit(c) && c != ':') return false;
  return true;
}

bool MatchTimes(std::string_view pattern, std::string_view text, std::vector<VariantRecord>& records) {
  if (!IsTimeWord(pattern) || !IsTimeWord(text)) return false;
  // Chosen for each word separately. With "10" against "11:45" the pattern gets the hour kanji and
  // the text the minute kanji.
  auto suffix = [](std::string_view word) {
    return word.find(':') != std::string_view::npos ? kMinuteKanji : kHourKanji;
  };
  std::string patternWide = FullWidthDigits(pattern);
  std::string textWide = FullWidthDigits(text);
  std::string textAscii;
  // Mixed form with ASCII digits and a full-width colon. It is used only with the kanji suffix;
  // the last record keeps the text word exactly as it was.
  for (char c : text) textAscii += c == ':' ? std::string(kFullWidthColon) : std::string(1, c);
  // The forms with a suffix go in before the bare ones, an order the caller receives unchanged.
  Add(records, textWide + suffix(text), patternWide + suffix(pattern));
  Add(records, textAscii + suffix(text), patternWide + suffix(pattern));
  Add(records, textWide, patternWide);
  Add(records, std::string(text), patternWide);
  return true;
}

bool MatchMonths(std::string_view pattern, std::string_view text, std::vector<VariantRecord>& records) {
  const MonthRow* p = FindRow(kMonths, pattern);
  const MonthRow* t = FindRow(kMonths, text);
  if (p == nullptr || t == nullptr) return false;
  // The pattern side of both Japanese records is full-width; only the text side varies. "Sept."
  // against "January" gives month 9 in full-width and in ASCII digits, each against a full-width
  // 1.
  std::string patternWide = FullWidthDigits(std::to_string(p->month)) + kMonthKanji;
  Add(records, FullWidthDigits(std::to_string(t->month)) + kMonthKanji, patternWide);
  Add(records, std::to_string(t->month) + kMonthKanji, patternWide);
  // Takes the spelling from the table, so letter case and trailing punctuation of the sentence do
  // not reach the record: "SEPT.," is stored as "Sept.".
  Add(records, t->capitalised, p->capitalised);
  return true;
}

// Adds the Japanese pair first and then the English pair, and leaves the records alone unless both
// words are weekdays.
bool MatchWeekdays(std::string_view pattern, std::string_view text, std::vector<VariantRecord>& records) {
  const WeekdayRow* p = FindRow(kWeekdays, pattern);
  const WeekdayRow* t = FindRow(kWeekdays, text);
  if (p == nullptr || t == nullptr) return false;
  Add(records, std::string(t->kanji) + kWeekdaySuffix, std::string(p->kanji) + kWeekdaySuffix);
  Add(records, t->capitalised, p->capitalised);
  return true;
}

using Matcher = bool (*)(std::string_view, std::string_view, std::vector<VariantRecord>&);
// Tried in this order, and the first match wins. "12" is a number as well as a time word, so with
// MatchTimes in front plain numbers would receive hour records. As it stands, MatchTimes gets a
// pair only if at least one word has a colon.
constexpr Matcher kMatchers[] = {MatchNumbers, MatchTimes, MatchMonths, MatchWeekdays};

// strncmp stops at the end of a shorter text, so the text is not read past its terminator.
bool BeginsWithAny(const char* text, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (std::strncmp(text, word, std::strlen(word)) == 0) return true;
  return false;
}

}  // namespace

void FullWidthChar(char c, std::string& out) {
  if (IsDigit(c)) {
    out += '\x82';
    // Maps '0' to '9' (0x30 to 0x39) onto the trail bytes 0x4F to 0x58 that follow the lead byte
    // 0x82.
    out += static_cast<char>(c + 0x1F);
  } else if (c == '%') {
    out += kFullWidthPercent;
  } else if (c == ':') {
    out += kFullWidthColon;
  }
}

// Walks both sentences word by word. Each pair goes to the matchers first and is compared
// literally only if none accepts it. Success needs both sentences used up and at least one variant
// pair, so two equal sentences without such a word fail. New records are appended to variants,
// whereas positions is replaced, and only on success.
bool MatchWithVariants(const std::string& pattern, const std::string& text, std::vector<VariantRecord>& variants,
                       std::vector<MatchPosition>* positions) {
  // Collects the records of the whole call; its being empty at the end means that no variant pair
  // was seen.
  std::vector<VariantRecord> local;
  std::vector<MatchPosition> found;
  size_t cursor = 0;
  size_t at = 0;
  while (at < pattern.size()) {
    if (pattern[at] == ' ') {
      // Runs of spaces are skipped in the pattern only. A second space in the text gives an empty
      // word, which matches nothing.
      ++at;
      continue;
    }
    size_t wordEnd = pattern.find(' ', at);
    if (wordEnd == std::string::npos) wordEnd = pattern.size();
    std::string_view word(pattern.data() + at, wordEnd - at);
    // The cursor never exceeds text.size(), so the search and the view below are valid even when
    // the text is used up; the word is then empty.
    size_t textEnd = text.find(' ', cursor);
    if (textEnd == std::string::npos) textEnd = text.size();
    std::string_view textWord(text.data() + cursor, textEnd - cursor);
    MatchPosition position{static_cast<uint16_t>(at), static_cast<uint16_t>(wordEnd)};
    at = wordEnd;

    bool variant = false;
    for (Matcher matcher : kMatchers) {
      if (matcher(word, textWord, local)) {
        variant = true;
        break;
      }
    }
    if (variant) {
      // Inserts the whole local list, not just the newest records: after pairs with records A and
      // then B, the caller has A, A, B. This happens before the rest is compared, so a later
      // mismatch returns false with these records already in variants.
      variants.insert(variants.end(), local.begin(), local.end());
      // A variant word that is identical on both sides, such as the same month, also counts as a
      // literal match and gets a position.
      if (word == textWord) found.push_back(position);
    } else {
      if (cursor >= text.size() || word != textWord) return false;
      found.push_back(position);
    }
    // Steps over one space. The bound keeps the cursor at the end after the last word, and also
    // means that a single trailing space in the text is accepted.
    cursor = std::min(textEnd + 1, text.size());
  }
  // A cursor short of the end means that the text has words the pattern lacks. An empty pattern
  // fails too, as local is then empty.
  if (cursor < text.size() || local.empty()) return false;
  if (positions != nullptr) {
    // Keeps the first positions in pattern order and drops the rest; the match itself still
    // succeeds.
    if (found.size() > kMaxMatchPositions) found.resize(kMaxMatchPositions);
    *positions = std::move(found);
  }
  return true;
}

// Accepts Japanese names as well as English ones. Unlike FindRow it compares letter case exactly,
// and it looks only at the beginning of the text, so a particle after the name does no harm.
bool IsWeekdayWord(const char* text) {
  return BeginsWithAny(text, {"\x8c\x8e\x97\x6a\x93\xfa",
                              "\x89\xce\x97\x6a\x93\xfa",
                              "\x90\x85\x97\x6a\x93\xfa",
                              "\x96\xd8\x97\x6a\x93\xfa",
                              "\x8b\xe0\x97\x6a\x93\xfa",
                              "\x93\x79\x97\x6a\x93\xfa",
                              "\x93\xfa\x97\x6a\x93\xfa",
                              "Monday",
                              "Tuesday",
                              "Wednesday",
                              "Thursday",
                              "Friday",
                              "Saturday",
                              "Sunday",
                              "Mon.",
                              "Tues.",
                              "Wed.",
                              "Thur.",
                              "Fri.",
                              "Sat.",
                              "Sun."});
}

// Same prefix test for English month names only: "Sept. 4" passes and "may" does not.
// Abbreviations need their full stop.
bool IsMonthWord(const char* text) {
  return BeginsWithAny(text, {"January",   "February", "March",    "April",    "May",   "June", "July", "August",
                              "September", "October",  "November", "December", "Jan.",  "Feb.", "Mar.", "Apr.",
                              "Jun.",      "Jul.",     "Aug.",     "Sep.",     "Sept.", "Oct.", "Nov.", "Dec."});
}

}  // namespace zr
