// Similarity search in translation-memory archives: word splitting, the similarity score of two
// sentences, and the process-wide translation-memory set that keeps the accepted matches of the
// sentence being translated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/userdict/tma_record.h"

class TBE_File;

// Kinds of the last look-up.
enum class TranslationMemoryResult : int32_t { kExact = 1, kAdapted = 2, kApproximate = 3, kNone = 4 };

// The translation memories of the running translation, their options and the matches of the
// current sentence. One process-wide object without a lock of its own: only one translation
// that uses translation memories runs at a time (the engine's dictionary gate sees to it).
class TranslationMemorySet {
 public:
  // A match range: start byte in the low 16 bits, end (one past) in the high 16 bits.
  using RangeList = std::vector<uint32_t>;

  std::vector<TBEDictionary*> dictionaries;
  bool useApproximateMatches = true;
  bool allowAnyStyle = false;
  uint32_t fuzzyThreshold = 60;
  std::vector<RangeList> matchRanges;
  TranslationMemoryResult resultKind = TranslationMemoryResult::kNone;
  uint32_t bestScore = 0;
  bool lastWasBest = false;

  // Before each sentence: forgets the matches and the best score.
  void ClearMatches();
  // A new best score goes first (and sets lastWasBest); any other is appended.
  void RecordMatch(const RangeList& ranges, uint32_t score);
  // Puts the record first when the last match set a new best score, else last.
  void AddCandidate(std::vector<TMARecord>& list, const TMARecord& record) const;
  // "Loose" 50, "Similar" 60, "Close" 70, "Closest" 85; any other name leaves the threshold.
  void SetThresholdFromStrength(const std::string& strength);
};

// The process-wide set, created empty at start-up.
TranslationMemorySet& TheTranslationMemorySet();

// A word of a sentence: its byte offset and its text.
struct SentenceWord {
  uint16_t offset;
  std::string text;
};

// Splits at the 31 delimiter bytes (space and ASCII punctuation but '!' and ':'); double-byte
// Shift-JIS characters never split.
std::vector<SentenceWord> SplitWords(const std::string& text);

// Sentences with more words than this are never compared word by word.
constexpr size_t kMaxSimilarityWords = 500;

// Scores candidate C (normalised, upper-cased source of a stored record) against key K
// (normalised text being looked up): the square of their longest common word subsequence over
// the product of their word counts, in percent. Accepts at or above `threshold`, recording the
// key's matched words as ranges in `set`.
bool WordSimilarity(TranslationMemorySet& set, const std::string& key, const std::string& candidate,
                    uint32_t threshold);

// The similarity search in one trie of one archive: scores the record the key reaches and its
// neighbours in key order, each at most once (`seen` holds their forward nodes), and adds the
// accepted ones to `results`. True when at least one was accepted. Normalises `key` in place.
bool FindSimilar(TBE_File& archive, TranslationMemorySet& set, std::string& key, std::vector<TMARecord>& results,
                 std::vector<uint32_t>& seen, uint32_t threshold, TrieDirection direction);
