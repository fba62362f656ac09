// Merging English numbers and multiplier words into Japanese numbers with units, and writing
// counting numbers in digits.
#include "engine/generation/number_words.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/common/sjis_text.h"
#include "engine/dictionary/grammar_code_constants.h"
#include "engine/generation/tree_walk.h"

namespace zr {
namespace {

constexpr char kCho[] = "\x92\x9B";            // 兆
constexpr char kOku[] = "\x89\xAD";            // 億
constexpr char kMan[] = "\x96\x9C";            // 万
constexpr char kSen[] = "\x90\xE7";            // 千
constexpr char kHyaku[] = "\x95\x53";          // 百
constexpr char kJu[] = "\x8F\x5C";             // 十
constexpr char kZero[] = "\x82\x4F";           // ０
constexpr char kComma[] = "\x81\x41";          // 、
constexpr char kDai[] = "\x91\xE6";            // 第
constexpr char kBanme[] = "\x94\xD4\x96\xDA";  // 番目
constexpr char kKanjiDigits[][3] = {"\x88\xEA", "\x93\xF1", "\x8E\x4F", "\x8E\x6C", "\x8C\xDC",
                                    "\x98\x5A", "\x8E\xB5", "\x94\xAA", "\x8B\xE3"};  // 一 to 九

std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    const size_t n = SJISCharLength(text.c_str() + i);
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

std::string Join(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
  std::string out;
  for (auto it = begin; it != end; ++it) out += *it;
  return out;
}

// The value of a number word below a hundred ("seven", "forty", "forty-two"); -1 for another word.
int SmallNumberValue(const std::string& word) {
  static const char* const kUnits[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                                       "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                       "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static const char* const kTens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
  for (int i = 0; i < 20; ++i) {
    if (word == kUnits[i]) return i;
  }
  const size_t hyphen = word.find('-');
  const std::string tens = word.substr(0, hyphen);
  for (int i = 0; i < 8; ++i) {
    if (tens != kTens[i]) continue;
    if (hyphen == std::string::npos) return 20 + 10 * i;
    const int unit = SmallNumberValue(word.substr(hyphen + 1));
    return unit >= 1 && unit <= 9 ? 20 + 10 * i + unit : -1;
  }
  return -1;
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

// The leaves of a number phrase in document order from its first number word ("about" or "over"
// before it is passed over) up to the first leaf that is neither a number word nor "and"; "and"
// leaves are listed too.
void CollectNumberLeaves(ParseGraphNode* node, std::vector<ParseGraphNode*>& leaves, bool& stopped) {
  constexpr int kTagNumber = zr::grammar_code::kNumber, kTagAnd = zr::grammar_code::kAnd;
  for (ParseGraphNode* c = node->firstChild; c && !stopped; c = c->nextSibling) {
    if (c->firstChild) {
      CollectNumberLeaves(c, leaves, stopped);
    } else if ((c->tag == kTagNumber && c->entryPair) || (c->tag == kTagAnd && !leaves.empty())) {
      leaves.push_back(c);
    } else {
      stopped = !leaves.empty();
    }
  }
}

void MergeNumberWordRun(ParseGraphNode* phrase) {
  constexpr int kTagNumber = zr::grammar_code::kNumber;
  std::vector<ParseGraphNode*> leaves;
  bool stopped = false;
  CollectNumberLeaves(phrase, leaves, stopped);
  std::vector<std::string> words;
  for (const ParseGraphNode* leaf : leaves) {
    if (leaf->tag == kTagNumber) words.push_back(NodeHeadword(leaf, false));
  }
  if (words.size() < 2) return;
  const long long value = NumberWordsValue(words);
  if (value <= 0) return;
  bool first = true;
  for (ParseGraphNode* leaf : leaves) {
    if (first && leaf->tag == kTagNumber) {
      leaf->text = KanjiNumber(value);
      first = false;
    } else {
      leaf->text.clear();
    }
  }
}

ParseGraphNode* PreviousSibling(const ParseGraphNode* node) {
  const ParseGraphNode* parent = ParentOf(node);
  ParseGraphNode* previous = nullptr;
  for (ParseGraphNode* c = parent ? parent->firstChild : nullptr; c && c != node; c = c->nextSibling) previous = c;
  return previous;
}

// The number word "one" after "of" and its group names one member of it (友達の一人, 三つのうちの一つ):
// a word of its own in Japanese, not a count.
bool IsOneOfGroup(const ParseGraphNode* node, long long value) {
  constexpr int kTagOf = zr::grammar_code::kOf;
  const ParseGraphNode* previous = PreviousSibling(node);
  return value == 1 && previous && previous->tag == kTagOf;
}

// Writes the kanji numeral of a "NUMBER" or "ORDINAL" leaf in digits where it counts or
// measures (see WriteNumbersInDigits); false when the text stays as it was.
bool WriteCountInDigits(ParseGraphNode* node) {
  constexpr int kTagNumber = zr::grammar_code::kNumber, kTagOrdinal = zr::grammar_code::kOrdinal;
  if (node->tag != kTagNumber && node->tag != kTagOrdinal) return false;
  const std::vector<std::string> chars = Characters(node->text);
  size_t begin = 0;
  while (begin < chars.size() && KanjiNumeralValue(chars[begin]) == 0) ++begin;
  size_t end = begin;
  while (end < chars.size() && KanjiNumeralValue(chars[end]) != 0) ++end;
  if (begin == end) return false;
  if (node->tag == kTagNumber) {
    // The number word's own text, bare or braced: a text the transfer rules chose keeps its words.
    if (begin > 1 || (begin == 1 && chars[0] != "{")) return false;
    if (end + 1 < chars.size() || (end < chars.size() && chars[end] != "}")) return false;
  } else {
    const bool dai = begin > 0 && chars[begin - 1] == kDai;
    if (!dai && Join(chars.begin() + end, chars.begin() + std::min(end + 2, chars.size())) != kBanme) return false;
  }
  const long long value = KanjiNumberValue(Join(chars.begin() + begin, chars.begin() + end));
  if (value <= 0 || (node->tag == kTagNumber && IsOneOfGroup(node, value))) return false;
  node->text = Join(chars.begin(), chars.begin() + begin) + DigitNumber(value) + Join(chars.begin() + end, chars.end());
  return true;
}

}  // namespace

long long NumberWordsValue(const std::vector<std::string>& words) {
  constexpr long long kLimit = 10000LL * 10000 * 10000 * 10000;
  long long total = 0, current = 0;
  bool afterSmall = false;  // two small numbers side by side ("five six") are a list, not a number
  for (std::string word : words) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int small = SmallNumberValue(word);
    if (small >= 0) {
      if (afterSmall) return -1;
      current += small;
      afterSmall = true;
      continue;
    }
    afterSmall = false;
    long long multiplier = 0;
    if (word == "hundred") multiplier = 100;
    if (word == "thousand") multiplier = 1000;
    if (word == "million") multiplier = 1000000;
    if (word == "billion") multiplier = 1000000000;
    if (multiplier == 0 || (current == 0 && total == 0 && multiplier != 100)) return -1;
    if (multiplier == 100) {
      current = (current == 0 ? 1 : current) * 100;
    } else {
      if (current == 0 || current >= kLimit / multiplier) return -1;
      total += current * multiplier;
      current = 0;
    }
    if (total >= kLimit) return -1;
  }
  return total + current;
}

std::string KanjiNumber(long long value) { return GroupedNumber(value, KanjiGroup); }

std::string DigitNumber(long long value) {
  return GroupedNumber(value, [](int group) { return DigitsToFullWidth(std::to_string(group).c_str()); });
}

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

std::string ShiftDecimalDigits(const std::string& english, int places) {
  std::string whole, fraction;
  const size_t point = english.find('.');
  for (size_t i = 0; i < english.size(); ++i) {
    if (english[i] < '0' || english[i] > '9') continue;
    (point != std::string::npos && i > point ? fraction : whole) += english[i];
  }
  for (int k = 0; k < places; ++k) {
    whole += k < static_cast<int>(fraction.size()) ? fraction[k] : '0';
  }
  fraction.erase(0, std::min<size_t>(fraction.size(), static_cast<size_t>(places)));
  const size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
  if (!fraction.empty()) whole += "." + fraction;
  return DigitsToFullWidth(whole.c_str());
}

void InsertJapaneseUnit(std::string& text, int digits, const char* unit) {
  const std::vector<std::string> chars = Characters(text);
  size_t integerChars = 0;
  while (integerChars < chars.size() && chars[integerChars] != ".") ++integerChars;
  size_t split = chars.size();
  if (digits > 0) {
    if (static_cast<size_t>(digits) >= integerChars) return;
    split = integerChars - digits;
  }
  // The trailing group of the head: full-width digits and "." after the last unit.
  size_t groupStart = split;
  while (groupStart > 0 && (IsFullWidthDigit(chars[groupStart - 1].c_str()) || chars[groupStart - 1] == "."))
    --groupStart;
  bool allZero = true;
  for (size_t i = groupStart; i < split; ++i) allZero = allZero && chars[i] == kZero;
  std::string head = Join(chars.begin(), chars.begin() + groupStart);
  if (!allZero) {
    size_t first = groupStart;
    while (first < split && chars[first] == kZero) ++first;
    head += Join(chars.begin() + first, chars.begin() + split) + unit;
  }
  text = head + Join(chars.begin() + split, chars.end());
}

bool MergeNumberTexts(std::string& numberText, const std::string& english, const std::string& multiplier) {
  if (english.size() > 20) return false;
  if (multiplier != "thousand" && multiplier != "million" && multiplier != "billion") return false;
  std::string cleaned;
  for (const std::string& c : Characters(numberText)) {
    if (c != "," && c != kComma) cleaned += c;
  }
  numberText = cleaned;
  if (multiplier == "thousand") {
    InsertJapaneseUnit(numberText, 9, kCho);
    InsertJapaneseUnit(numberText, 5, kOku);
    InsertJapaneseUnit(numberText, 1, kMan);
    InsertJapaneseUnit(numberText, 0, kSen);
  } else if (multiplier == "million") {
    numberText = ShiftDecimalDigits(english, 2);
    InsertJapaneseUnit(numberText, 8, kCho);
    InsertJapaneseUnit(numberText, 4, kOku);
    InsertJapaneseUnit(numberText, 0, kMan);
  } else {
    numberText = ShiftDecimalDigits(english, 1);
    InsertJapaneseUnit(numberText, 4, kCho);
    InsertJapaneseUnit(numberText, 0, kOku);
  }
  return true;
}

void WriteNumbersInDigits(ParseGraphNode* root) {
  // Numbers side by side that are no one number ("five six seven") are a list: a comma keeps
  // their digits apart (５、６、７).
  bool afterDigits = false;
  ForEachNode(root, [&afterDigits](ParseGraphNode* node) {
    if (node->firstChild || node->text.empty() || IsTransparentNode(node)) return;
    const bool digits = WriteCountInDigits(node);
    if (digits && afterDigits) node->text = kComma + node->text;
    afterDigits = digits;
  });
}

void MergeNumberWords(ParseGraphNode* root) {
  constexpr int kTagDeciNumber = zr::grammar_code::kDeciNumber, kTagNumber = zr::grammar_code::kNumber;
  ForEachNode(root, [](ParseGraphNode* node) {
    const ParseGraphNode* parent = ParentOf(node);
    if (node->tag == kTagNumber && node->firstChild && !(parent && parent->tag == kTagNumber)) MergeNumberWordRun(node);
  });
  ForEachNode(root, [root](ParseGraphNode* node) {
    if (node->tag != kTagDeciNumber) return;
    const std::string english = NodeHeadword(node, false);
    if (english.empty() || english.find_first_of("-/") != std::string::npos) return;
    ParseGraphNode* multiplier = FindFollowing(node, root, [](const ParseGraphNode* m) {
      const std::string word = NodeHeadword(m, true);
      return word == "thousand" || word == "million" || word == "billion" || word == "trillion";
    });
    if (multiplier && MergeNumberTexts(node->text, english, NodeHeadword(multiplier, true))) multiplier->text.clear();
  });
}

}  // namespace zr
