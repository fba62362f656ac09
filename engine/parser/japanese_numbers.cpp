// Japanese numbers in Shift-JIS: kanji numerals, digits with units, English figures.
#include "engine/parser/japanese_numbers.h"

#include <utility>
#include <vector>

#include "engine/common/sjis_text.h"

namespace zr {
namespace {

constexpr char kCho[] = "\x92\x9B";        // 兆
constexpr char kOku[] = "\x89\xAD";        // 億
constexpr char kMan[] = "\x96\x9C";        // 万
constexpr char kSen[] = "\x90\xE7";        // 千
constexpr char kHyaku[] = "\x95\x53";      // 百
constexpr char kJu[] = "\x8F\x5C";         // 十
constexpr char kWideComma[] = "\x81\x43";  // ，
constexpr char kKanjiDigits[][3] = {"\x88\xEA", "\x93\xF1", "\x8E\x4F", "\x8E\x6C", "\x8C\xDC",
                                    "\x98\x5A", "\x8E\xB5", "\x94\xAA", "\x8B\xE3"};  // 一 to 九
// Values from here up are written with no unit above 兆.
constexpr long long kNumberLimit = 10000LL * 10000 * 10000 * 10000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    const size_t n = SJISCharLength(text.c_str() + i);
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

// One group of four places (1-9999) in kanji: a 1 before 十, 百 or 千 is not written.
std::string KanjiGroup(int value) {
  static const char* const kPlaces[] = {kSen, kHyaku, kJu, ""};
  std::string out;
  int place = 1000;
  for (const char* unit : kPlaces) {
    const int digit = value / place % 10;
    if (digit != 0) out += std::string(digit != 1 || place == 1 ? kKanjiDigits[digit - 1] : "") + unit;
    place /= 10;
  }
  return out;
}

// A value in groups of four places closed by 兆, 億 and 万, each group written by `writeGroup`;
// groups of only zeros are left out.
template <typename WriteGroup>
std::string GroupedNumber(long long value, WriteGroup writeGroup) {
  static const char* const kGroups[] = {kCho, kOku, kMan, ""};
  std::string out;
  long long place = 10000LL * 10000 * 10000;
  for (const char* unit : kGroups) {
    const int group = static_cast<int>(value / place % 10000);
    if (group != 0) out += writeGroup(group) + unit;
    place /= 10000;
  }
  return out;
}

// The digit 1-9 of a kanji numeral character, the place 10/100/1000 of 十, 百 and 千, the group
// unit 10^4/10^8/10^12 of 万, 億 and 兆; 0 for another character.
long long KanjiNumeralValue(const std::string& c) {
  for (int d = 0; d < 9; ++d) {
    if (c == kKanjiDigits[d]) return d + 1;
  }
  const std::pair<const char*, long long> kUnits[] = {
      {kJu, 10}, {kHyaku, 100}, {kSen, 1000}, {kMan, 10000}, {kOku, 10000LL * 10000}, {kCho, 10000LL * 10000 * 10000}};
  for (const auto& [unit, value] : kUnits) {
    if (c == unit) return value;
  }
  return 0;
}

// Whether the commas of the figures' whole part each stand before a group of three digits
// ("15,000", "1,234,567"), and there is at least one digit before the first.
bool CommasGroupThousands(const std::string& whole) {
  size_t digitsAfter = 0;
  for (size_t i = whole.size(); i-- > 0;) {
    if (whole[i] == ',') {
      if (digitsAfter != 3 || i == 0) return false;
      digitsAfter = 0;
    } else {
      ++digitsAfter;
    }
  }
  return true;
}

}  // namespace

long long KanjiNumberValue(const std::string& text) {
  const std::vector<std::string> chars = Characters(text);
  if (chars.empty()) return -1;
  long long total = 0, group = 0, lastGroupUnit = 0, lastPlace = 0, digit = 0;
  for (const std::string& c : chars) {
    const long long value = KanjiNumeralValue(c);
    if (value == 0) return -1;
    if (value < 10) {
      if (digit != 0) return -1;  // two digits side by side ("二三") are no number
      digit = value;
    } else if (value < 10000) {
      if (lastPlace != 0 && value >= lastPlace) return -1;
      group += (digit == 0 ? 1 : digit) * value;
      lastPlace = value;
      digit = 0;
    } else {
      group += digit;
      if (group == 0 || (lastGroupUnit != 0 && value >= lastGroupUnit)) return -1;
      total += group * value;
      lastGroupUnit = value;
      group = lastPlace = digit = 0;
    }
  }
  return total + group + digit;
}

bool FindKanjiNumber(const std::string& text, size_t& begin, size_t& end) {
  const std::vector<std::string> chars = Characters(text);
  size_t first = 0, offset = 0;
  while (first < chars.size() && KanjiNumeralValue(chars[first]) == 0) offset += chars[first++].size();
  // The longest run from there that is still one number ("二三" is none: it stops after 二).
  size_t last = first, length = 0, runLength = 0;
  while (last < chars.size() && KanjiNumeralValue(chars[last]) != 0) {
    runLength += chars[last++].size();
    if (KanjiNumberValue(text.substr(offset, runLength)) > 0) length = runLength;
  }
  begin = offset;
  end = offset + length;
  return length > 0;
}

long long NumeralTextValue(const std::string& text) {
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
    return KanjiNumberValue(text.substr(1, text.size() - 2));
  return KanjiNumberValue(text);
}

std::string KanjiNumber(long long value) { return GroupedNumber(value, KanjiGroup); }

std::string DigitNumber(long long value) {
  return GroupedNumber(value, [](int group) { return DigitsToFullWidth(std::to_string(group).c_str()); });
}

std::string FiguresInJapanese(const std::string& figures) {
  const std::string digits = DigitsToFullWidth(figures.c_str());
  const size_t point = figures.find('.');
  if (figures.find(',') == std::string::npos || !CommasGroupThousands(figures.substr(0, point))) return digits;
  std::string out;
  for (char c : digits) out += c == ',' ? std::string(kWideComma) : std::string(1, c);
  return out;
}

std::string MultipliedFigures(const std::string& figures, long long multiplier) {
  const size_t point = figures.find('.');
  std::string whole = figures.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : figures.substr(point + 1);
  if (whole.empty() || !IsDigit(whole.front()) || !CommasGroupThousands(whole) || multiplier <= 0) return "";
  std::erase(whole, ',');
  long long value = 0;
  for (char c : whole) {
    if (!IsDigit(c) || value >= kNumberLimit / 10) return "";
    value = value * 10 + (c - '0');
  }
  if (value >= kNumberLimit / multiplier) return "";
  value *= multiplier;
  // The fraction's digits times the multiplier must come out whole: "2.84 million" is 2,840,000,
  // "1.5 thousand" 1,500; a fraction finer than the multiplier ("0.0001 thousand") is no count.
  long long scale = 1;
  for (char c : fraction) {
    if (!IsDigit(c)) return "";
    scale *= 10;
    if (scale > multiplier) return "";
    value += (c - '0') * (multiplier / scale);
  }
  if (value <= 0 || value >= kNumberLimit) return "";
  return DigitNumber(value);
}

}  // namespace zr
