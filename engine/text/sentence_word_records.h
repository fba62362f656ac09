// What the sentence translator leaves for the terminal consumer about each sentence: the
// dictionary words it used and how the sentence matched a translation memory.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/stream/token_kinds.h"

// One dictionary word used in a sentence.
struct SentenceWordRecord {
  int16_t dictionaryID = 0;
  uint16_t targetPartOfSpeech = 0;
  uint16_t dictionaryWordLength = 0;
  int32_t sourcePartOfSpeech = 0;
  std::vector<TokenValue> sourceTokens;  // the word's tokens in the source sentence
  std::vector<TokenValue> targetTokens;  // the tokens of its translation
};

// The records of each sentence in the order they were stored, keyed by the serial of the
// sentence's EndOfSentence token. Owned by the chain; written by the sentence translator and
// read by the terminal consumer on the same thread.
using SentenceWordRecords = std::map<uint32_t, std::vector<SentenceWordRecord>>;

// How a sentence matched a translation-memory archive (kind 3: an exact match).
struct SentenceMatch {
  int32_t kind = 0;
};
using SentenceMatchMap = std::map<uint32_t, SentenceMatch>;
