// One translation-memory record in memory, and the text operations that make record keys:
// whitespace normalisation, trimming, and the first differing bit of two keys in either trie
// order.
#pragma once

#include <cstdint>
#include <string>

class TBEDictionary;

// An English source sentence with up to three Japanese translations (Shift-JIS), one per
// politeness style code (23, 22, 21). A stored record carries the offsets of its two trie nodes;
// a detached one has both 0. `dictionaryID` is the value the sentence translator takes as the
// dictionary ID of the sentence's word alignment.
struct TMARecord {
  TBEDictionary* dictionary = nullptr;
  uint16_t dictionaryID = 0;
  uint32_t forwardNode = 0;
  uint32_t backwardNode = 0;
  std::string sourceText;
  std::string translation23;
  std::string translation22;
  std::string translation21;

  const std::string& TranslationForStyle23() const { return translation23; }
  const std::string& TranslationForStyle22() const { return translation22; }
  const std::string& TranslationForStyle21() const { return translation21; }
  // The translation for code 21, 22 or 23; empty for any other code.
  const std::string& TranslationForStyle(uint32_t code) const {
    static const std::string kNone;
    switch (code) {
      case 21: return translation21;
      case 22: return translation22;
      case 23: return translation23;
      default: return kNone;
    }
  }
};

// The two orders of the archive's tries: the forward trie reads a key from its start, most
// significant bit first; the backward trie from its end, least significant bit first.
enum class TrieDirection { kForward = 0, kBackward = 1 };

// Result of NormaliseText: whether whitespace was met before the first and after the last
// other character.
struct NormaliseResult {
  bool leadingWhitespace = false;
  bool trailingWhitespace = false;
};

// Whitespace is an ASCII whitespace byte or the ideographic space (Shift-JIS 0x81 0x40).
// Drops leading and trailing whitespace, turns every inner run into one space, upper-cases
// ASCII letters when `upperCase`; double-byte Shift-JIS characters are copied unchanged.
NormaliseResult NormaliseText(std::string& text, bool upperCase);
// Drops leading and trailing whitespace runs; the inside is unchanged.
void TrimText(std::string& text);
// Whether the character at `position` is the ideographic space.
bool IsIdeographicSpaceAt(const std::string& text, size_t position);
// Whether `byte` leads a double-byte Shift-JIS character.
bool IsShiftJisLeadByte(unsigned char byte);

// The key bit `index` of `key` in the trie order (bits past the end are 0).
int KeyBit(const std::string& key, uint32_t index, TrieDirection direction);
// The first bit, in the trie order, at which two keys differ; -1 when they are equal.
int64_t FirstDifferingBit(const std::string& a, const std::string& b, TrieDirection direction);
