// The reduced translator chain that finds the first word of a text that no dictionary knows.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/server/basic_translator.h"

// A BasicTranslator whose sentence translator only looks words up (scan-only mode, collecting the
// words no dictionary knows by token serial), and whose terminal stage stops at the first
// sentence holding an unknown word. Built for one call and run once; runs on
// the caller's thread.
class UndefinedWordDetector : public BasicTranslator {
 public:
  // Walks the tokens of each finished sentence, counting their UTF-16 units, and stops at the
  // first unknown word: a Word token holding a letter (punctuation the dictionaries lack does not
  // count). ConsumeNext answers false: one call runs the whole search.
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
  EtoJTranslator translator_;
  SentenceGrabbingConsumer grabber_;
};
