// Encoding of a fine part of speech's three grammar strings into 16-bit feature words, and the
// process-wide registry that numbers the free-feature words those strings may hold.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zr {

// Set numbers: 1 to 11 are the named feature sets (XADJ ... XS0), 15 the one-word slot for a
// free-feature word, 0 no set.
constexpr int kNoFeatureSet = 0;
constexpr int kFeatureWordSlot = 15;
constexpr int kFeatureSetCount = 11;
// Words of the encoded form that callers provide (all zero before encoding).
constexpr int kEncodedGrammarWords = 25;

// The three set numbers of a grammar code's strings; all kNoFeatureSet for a code outside 0 to
// 1869 or without sets.
struct GrammarFeatureSets {
  int sets[3];
};
GrammarFeatureSets FeatureSetsOfGrammarCode(int grammarCode);

// Name ("XADJ" ...) and size in words of set `number` (1-11 and 15); "" and 0 for others.
const char* FeatureSetName(int number);
int FeatureSetWords(int number);

// One feature of a named set: `width` bits from bit `start` of the set's words (bit 0 the most
// significant of the first word), its legal characters as "c=n" pairs separated by spaces.
struct FeatureSetFeature {
  int width;
  int start;
  const char* codes;
};
// The features of set `number` (1-11) in order; empty for any other number.
std::vector<FeatureSetFeature> FeatureSetFeatures(int number);

// Decoding the encoded form back to letters: the number of features of set `number` (1-11),
// and for feature `index` of it the letter of the feature value `value` ('\0' when no letter
// has that value; when several share it, the one of lowest character code). The feature's bits are
// given by FeatureBitsOf (first bit from the most significant bit of the set's first word).
int FeatureCount(int number);
bool FeatureBitsOf(int number, int index, int* start, int* width);
char FeatureValueLetter(int number, int index, int value);

// Encodes the three strings, given one after another in `strings`, each NUL-terminated, for the
// sets of `grammarCode` into `output` (kEncodedGrammarWords words, zeroed by the caller). Word 0
// is the header (set numbers of the non-empty strings in bits 15-12, 11-8 and 7-4); the areas of
// the non-empty strings follow in string order. A string that begins with an ASCII small letter
// is a free-feature word (one word: its registry index); "#" counts as empty; '?' and the end of
// the string stand for '_'; a character that a feature does not allow leaves its bits clear;
// characters beyond the set's features are ignored. Never fails.
void EncodeGrammarStrings(int grammarCode, const char* strings, uint16_t* output);

// Words to 16-bit indices and back, for the whole process. Index 0 is "<<FreeFeaturesBadValue>>",
// 1 to 126 the fixed prepositional words; a new word is appended with the next index, and an
// index is never reused. Every operation holds the registry's lock.
class FreeFeatureRegistry {
 public:
  static constexpr int kFixedWordCount = 126;
  static constexpr const char* kBadValueName = "<<FreeFeaturesBadValue>>";

  // The registry used by the encoder and the parser; made on first use, lives until exit.
  static FreeFeatureRegistry& Process();

  FreeFeatureRegistry();
  // The word's index, appending it when new. When all 65536 indices are taken a new word gets 0.
  uint16_t IndexOf(const std::string& word);
  // The word of an index handed out; "" for any other index.
  std::string NameOf(uint16_t index);
  size_t Size();

 private:
  std::mutex mutex_;
  std::map<std::string, uint16_t> indices_;
  std::vector<std::string> names_;
};

}  // namespace zr
