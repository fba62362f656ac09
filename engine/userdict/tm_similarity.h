// Similarity search in translation-memory archives: word splitting and the similarity score of
// two sentences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/userdict/tma_record.h"
#include "engine/userdict/translation_memory.h"

class TBE_File;

// A word of a sentence: its byte offset and its text.
struct SentenceWord {
  uint16_t offset;
  std::string text;
};

// The 31 word delimiter bytes: space and ASCII punctuation but '!' and ':'.
bool IsWordDelimiter(unsigned char byte);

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
