// Look-up in the sentence-end finder's own word lists.
#include "engine/text/sentence_word_tables.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zr {

namespace {

// Answers whether a word is in a given built-in list by binary search over a case-folded, sorted
// copy of the table. The first look-up builds that copy; its entries point back at the table rows,
// so list bits and original spelling are still at hand. Rows that fold alike sit side by side, and
// the look-up walks them until one fits both the list and the case rule.
bool IsSmallAscii(char c) { return c >= 'a' && c <= 'z'; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view word) {
  std::string folded(word);
  std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
  return folded;
}

struct FoldedRow {
  std::string folded;
  const SentenceWordRow* row;
  bool operator<(const FoldedRow& other) const { return folded < other.folded; }
};

// The rows sorted by their case-folded words, built once.
const std::vector<FoldedRow>& SortedRows() {
  static const std::vector<FoldedRow> rows = [] {
    std::vector<FoldedRow> sorted;
    for (const SentenceWordRow& row : BuiltinSentenceWords) sorted.push_back({Folded(row.word), &row});
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  return rows;
}

}  // namespace

bool IsBuiltinSentenceWord(std::string_view word, SentenceWordList list) {
  static constexpr size_t kLongestListed = 16;
  if (word.empty() || word.size() > kLongestListed) return false;
  const std::vector<FoldedRow>& rows = SortedRows();
  FoldedRow key{Folded(word), nullptr};
  bool small = IsSmallAscii(word[0]);
  // With a listed "Mr", the words "Mr" and "MR" match but "mr" does not.
  for (auto it = std::lower_bound(rows.begin(), rows.end(), key); it != rows.end() && it->folded == key.folded; ++it) {
    if ((it->row->lists & list) == 0) continue;
    if (!small || IsSmallAscii(it->row->word[0])) return true;
  }
  return false;
}

}  // namespace zr
