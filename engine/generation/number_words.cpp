// Merging English numbers and multiplier words into Japanese numbers with units.
#include "engine/generation/number_words.h"

#include <vector>

#include "engine/common/sjis_text.h"
#include "engine/generation/tree_walk.h"

namespace zr {
namespace {

constexpr char kCho[] = "\x92\x9B";    // 兆
constexpr char kOku[] = "\x89\xAD";    // 億
constexpr char kMan[] = "\x96\x9C";    // 万
constexpr char kSen[] = "\x90\xE7";    // 千
constexpr char kZero[] = "\x82\x4F";   // ０
constexpr char kComma[] = "\x81\x41";  // 、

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

}  // namespace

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

void MergeNumberWords(ParseGraphNode* root) {
  constexpr int kTagDeciNumber = 15;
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
