// Similarity search in translation-memory archives.
#include "engine/userdict/tm_similarity.h"

#include <algorithm>
#include <cstring>

#include "engine/userdict/tbe_file.h"

// Splits sentences into words, scores two sentences by the words they share in order, and uses the
// score to gather similar records around the place a key reaches in a trie. FindSimilar locates a
// starting record, then passes it and its neighbours through Accept to WordSimilarity. An accepted
// score is recorded in the set, and AddCandidate places the record by that latest score, so no
// other match may be recorded between the two calls.
bool IsWordDelimiter(unsigned char byte) {
  static constexpr char kDelimiters[] = " .,?\"'<>{}()*&#`|[]\\/$@~-_=+^%";
  // strchr also finds the terminating zero of the list, so a zero byte has to be ruled out first.
  return byte != 0 && std::strchr(kDelimiters, byte) != nullptr;
}

namespace {}  // namespace

std::vector<SentenceWord> SplitWords(const std::string& text) {
  std::vector<SentenceWord> words;
  bool inWord = false;
  size_t i = 0;
  // Word offsets are 16 bits wide; stopping after byte 0xFFFF keeps the cast below exact.
  while (i < text.size() && i <= 0xFFFF) {
    auto byte = static_cast<unsigned char>(text[i]);
    size_t width = IsShiftJisLeadByte(byte) && i + 1 < text.size() ? 2 : 1;
    // Only a single-byte character can delimit, since the second byte of a Shift-JIS character may
    // have the value of a delimiter such as a backslash.
    bool delimiter = width == 1 && IsWordDelimiter(byte);
    if (!inWord && !delimiter) {
      // The offset is that of the word's first byte: "go, now" gives "go" at 0 and "now" at 4.
      words.push_back({static_cast<uint16_t>(i), {}});
      inWord = true;
    } else if (inWord && delimiter) {
      inWord = false;
    }
    if (inWord) words.back().text.append(text, i, width);
    i += width;
  }
  return words;
}

bool WordSimilarity(TranslationMemorySet& set, const std::string& key, const std::string& candidate,
                    uint32_t threshold) {
  // Start and end offsets are packed into 16 bits each below, so a longer key could not be
  // represented.
  if (key.size() > 0xFFFF) return false;
  std::vector<SentenceWord> keyWords = SplitWords(key), candidateWords = SplitWords(candidate);
  size_t d = keyWords.size(), e = candidateWords.size();
  if (d == 0 || e == 0 || d > kMaxSimilarityWords || e > kMaxSimilarityWords) return false;
  // The common words cannot outnumber the shorter sentence, so the score never exceeds the ratio
  // of the word counts. With 3 and 4 words it is at most 75, and a threshold of 80 rejects the
  // pair before the table is built.
  if (d * 100 / e < threshold || e * 100 / d < threshold) return false;
  // Longest common subsequence of the two word lists; 16-bit cells hold up to the word cap.
  size_t columns = e + 1;
  std::vector<uint16_t> table((d + 1) * columns, 0);
  auto cell = [&](size_t i, size_t j) -> uint16_t& { return table[i * columns + j]; };
  for (size_t i = 1; i <= d; ++i) {
    for (size_t j = 1; j <= e; ++j) {
      cell(i, j) = keyWords[i - 1].text == candidateWords[j - 1].text ? static_cast<uint16_t>(cell(i - 1, j - 1) + 1)
                                                                      : std::max(cell(i - 1, j), cell(i, j - 1));
    }
  }
  size_t common = cell(d, e);
  // Three common words in sentences of 3 and 4 words give 9 / 12, a score of 75; fractions are cut
  // off.
  auto score = static_cast<uint32_t>(static_cast<double>(common * common) / static_cast<double>(d * e) * 100.0);
  if (score < threshold) return false;
  std::vector<size_t> matched;
  // Walks back from the last cell. A cell one above three equal neighbours can only come from a
  // matching pair of words; otherwise the step goes to the larger neighbour, which keeps the count
  // still to be found.
  for (size_t i = d, j = e; matched.size() < common && i > 0 && j > 0;) {
    if (cell(i, j - 1) == cell(i - 1, j) && cell(i - 1, j) == cell(i - 1, j - 1) &&
        cell(i - 1, j - 1) + 1 == cell(i, j)) {
      matched.push_back(i - 1);
      --i;
      --j;
    } else if (cell(i - 1, j) >= cell(i, j - 1)) {
      --i;
    } else {
      --j;
    }
  }
  TranslationMemorySet::RangeList ranges;
  // The walk collected the words from last to first, so reading it in reverse puts the ranges in
  // sentence order.
  for (auto it = matched.rbegin(); it != matched.rend(); ++it) {
    const SentenceWord& word = keyWords[*it];
    uint32_t end = word.offset + static_cast<uint32_t>(word.text.size());
    // The low half holds the start and the high half the end, one past the last byte: a 3-byte
    // word at offset 4 becomes 0x00070004.
    ranges.push_back(word.offset | (end << 16));
  }
  set.RecordMatch(ranges, score);
  return true;
}

namespace {

bool ContainsElseAppend(std::vector<uint32_t>& list, uint32_t value) {
  if (std::find(list.begin(), list.end(), value) != list.end()) return true;
  list.push_back(value);
  return false;
}

bool InList(const std::vector<TMARecord>& list, uint32_t forwardNode) {
  return std::any_of(list.begin(), list.end(),
                     [&](const TMARecord& record) { return record.forwardNode == forwardNode; });
}

// Scores the record unless it was scored before in this look-up.
bool Accept(TranslationMemorySet& set, const std::string& key, const TMARecord& record, std::vector<uint32_t>& seen,
            uint32_t threshold) {
  // The node is noted before scoring, so a rejected record is not scored again when a later walk
  // meets it.
  if (ContainsElseAppend(seen, record.forwardNode)) return false;
  // Works on a copy, so the record keeps its source text as stored.
  std::string candidate = record.sourceText;
  NormaliseText(candidate, true);
  return WordSimilarity(set, key, candidate, threshold);
}

}  // namespace

bool FindSimilar(TBE_File& archive, TranslationMemorySet& set, std::string& key, std::vector<TMARecord>& results,
                 std::vector<uint32_t>& seen, uint32_t threshold, TrieDirection direction) {
  SharedFileLock lock(archive);
  TMARecord start;
  std::string text = key;
  archive.FindExact(text, start, direction);
  key = text;
  // A forward node of 0 means that no stored record was reached, so there is nothing to walk from.
  if (key.empty() || start.forwardNode == 0) return false;
  const TMARecord* first = nullptr;
  TMARecord before = start, after = start;
  if (Accept(set, key, start, seen, threshold)) {
    first = &start;
  } else {
    // Widens the search one record each way per step, up to 9 steps, and stops at the first
    // accepted one. When the earlier record is accepted, the later one of that step stays unscored
    // and open to the second walk.
    for (int step = 0; step < 9 && first == nullptr; ++step) {
      archive.PreviousRecord(before);
      archive.NextRecord(after);
      if (Accept(set, key, before, seen, threshold)) {
        first = &before;
      } else if (Accept(set, key, after, seen, threshold)) {
        first = &after;
      }
    }
  }
  if (first == nullptr) return false;
  if (!InList(results, first->forwardNode)) set.AddCandidate(results, *first);
  before = after = results.back();
  // Looks at 10 more records in each direction; those scored in the first walk are turned away
  // through `seen`.
  for (int step = 0; step < 10; ++step) {
    archive.PreviousRecord(before);
    archive.NextRecord(after);
    for (const TMARecord* record : {&before, &after}) {
      if (Accept(set, key, *record, seen, threshold) && !InList(results, record->forwardNode)) {
        set.AddCandidate(results, *record);
      }
    }
  }
  return true;
}
