// The reduced translator chain that finds the first word of a text that no dictionary knows.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/server/basic_translator.h"

// Serial of a token that no dictionary knows -> its text.
using UnknownWordMap = std::map<uint32_t, std::u16string>;

// STAND-IN for the sentence translator's undefined-word mode until lexical look-up into the chart
// replaces it: passes every token on unchanged and records each "Word" token holding a letter
// whose text no dictionary of the chain knows. It looks words up through a rewriting composite
// of the chain's dictionaries, so inflected and capitalised forms count as known.
class UndefinedWordLookup : public PassThroughSentenceTranslator {
 public:
  // `unknown` (not owned) receives the words; null records nothing.
  void SetUnknownWordCollector(UnknownWordMap* unknown) { unknown_ = unknown; }
  TokenValue NextToken(TokenValue& token) override;

 private:
  bool IsKnown(const std::u16string& word);

  UnknownWordMap* unknown_ = nullptr;
  Dictionary_EX composite_;
  bool compositeBuilt_ = false;
};

// A BasicTranslator whose sentence translator only looks words up, and whose terminal stage
// stops at the first sentence holding an unknown word. Built for one call and run once; runs on
// the caller's thread.
class UndefinedWordDetector : public BasicTranslator {
 public:
  // Walks the tokens of each finished sentence, counting their UTF-16 units, and stops at the
  // first unknown word. ConsumeNext answers false: one call runs the whole search.
  class SentenceGrabbingConsumer : public TerminalConsumer {
   public:
    SentenceGrabbingConsumer(const SentenceTokensDatabase* sentences, const UnknownWordMap* unknown)
        : sentences_(sentences), unknown_(unknown) {}
    bool ConsumeNext() override;
    LONG FoundOffset() const { return foundOffset_; }
    // 0 when no word was found.
    LONG FoundLength() const { return foundLength_; }

   private:
    const SentenceTokensDatabase* sentences_;
    const UnknownWordMap* unknown_;
    LONG foundOffset_ = 0;
    LONG foundLength_ = 0;
  };

  // `source` (not owned) delivers the caller's characters.
  UndefinedWordDetector(Producer* source, const CorePrefs& prefs);

  // Runs the chain; true with the offset and length (UTF-16 units from where the source stood)
  // of the first unknown word.
  bool FindFirstUndefinedWord(LONG& offset, LONG& length);

 private:
  UnknownWordMap unknown_;
  UndefinedWordLookup lookup_;
  SentenceGrabbingConsumer grabber_;
};
