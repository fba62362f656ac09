// Merging English number words into one Japanese number, and writing counting numbers in digits.
#include "engine/generation/number_words.h"

#include <string>
#include <vector>

#include "engine/dictionary/grammar_code_constants.h"
#include "engine/generation/tree_walk.h"
#include "engine/parser/japanese_numbers.h"

namespace zr {
namespace {

constexpr int kTagNumber = grammar_code::kNumber, kTagOrdinal = grammar_code::kOrdinal, kTagAnd = grammar_code::kAnd;
constexpr char kComma[] = "\x81\x41";          // 、
constexpr char kDai[] = "\x91\xE6";            // 第
constexpr char kBanme[] = "\x94\xD4\x96\xDA";  // 番目

// The leaves of a number phrase in document order from its first number word ("about" or "over"
// before it is passed over) up to the first leaf that is neither a number word nor "and"; "and"
// leaves are listed too.
void CollectNumberLeaves(ParseGraphNode* node, std::vector<ParseGraphNode*>& leaves, bool& stopped) {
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

// The words' values come from their translations (二, 百, 五十, 百万): the dictionary is where a
// number word gets its value.
void MergeNumberWordRun(ParseGraphNode* phrase) {
  std::vector<ParseGraphNode*> leaves;
  bool stopped = false;
  CollectNumberLeaves(phrase, leaves, stopped);
  std::vector<long long> values;
  for (const ParseGraphNode* leaf : leaves) {
    if (leaf->tag == kTagNumber) values.push_back(NumeralTextValue(leaf->text));
  }
  if (values.size() < 2) return;
  const long long value = NumberWordsValue(values);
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

// Writes the kanji numeral of a "NUMBER" or "ORDINAL" leaf in digits where it counts or
// measures (see WriteNumbersInDigits); false when the text stays as it was.
bool WriteCountInDigits(ParseGraphNode* node) {
  if (node->tag != kTagNumber && node->tag != kTagOrdinal) return false;
  const std::string& text = node->text;
  size_t begin = 0, end = 0;
  if (!FindKanjiNumber(text, begin, end)) return false;
  const std::string before = text.substr(0, begin), after = text.substr(end);
  if (node->tag == kTagNumber) {
    // The number word's own text, bare or braced: a text the transfer rules chose keeps its words.
    if (!(before.empty() && after.empty()) && !(before == "{" && after == "}")) return false;
  } else if (!before.ends_with(kDai) && !after.starts_with(kBanme)) {
    return false;
  }
  node->text = before + DigitNumber(KanjiNumberValue(text.substr(begin, end - begin))) + after;
  return true;
}

}  // namespace

long long NumberWordsValue(const std::vector<long long>& values) {
  constexpr long long kLimit = 10000LL * 10000 * 10000 * 10000;
  long long total = 0, current = 0;
  bool afterSmall = false;  // two small numbers side by side ("five six") are a list, not a number
  for (const long long value : values) {
    if (value >= 0 && value < 100) {
      if (afterSmall) return -1;
      current += value;
      afterSmall = true;
      continue;
    }
    afterSmall = false;
    long long rest = value;
    while (rest >= 10 && rest % 10 == 0) rest /= 10;
    if (value < 100 || rest != 1 || (current == 0 && total == 0 && value != 100)) return -1;
    if (value == 100) {
      current = (current == 0 ? 1 : current) * 100;
    } else {
      if (current == 0 || current >= kLimit / value) return -1;
      total += current * value;
      current = 0;
    }
    if (total >= kLimit) return -1;
  }
  return total + current;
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
  ForEachNode(root, [](ParseGraphNode* node) {
    const ParseGraphNode* parent = ParentOf(node);
    if (node->tag == kTagNumber && node->firstChild && !(parent && parent->tag == kTagNumber)) MergeNumberWordRun(node);
  });
}

}  // namespace zr
