// Checking and normalising a caller's part-of-speech settings against the analysis of their
// sentence: a small chain that reads a string, analyses its first sentence and applies the
// settings one by one.
#pragma once

#include <string>
#include <vector>

#include "engine/parser/sentence_context.h"
#include "engine/server/basic_translator.h"

// The source of a chain over a string held in memory: each UTF-16 unit becomes a Word token
// with that one character as its text; after the last, every call answers a new EOF token.
class StringProducer : public Producer {
 public:
  explicit StringProducer(std::u16string text) : text_(std::move(text)) {}
  TokenValue NextToken(TokenValue& token) override;

 private:
  std::u16string text_;
  size_t position_ = 0;
};

// A terminal stage that reads nothing: the chain it ends is driven from elsewhere.
class DummyTerminalConsumer : public TerminalConsumer {
 public:
  bool ConsumeNext() override { return false; }
};

// Analyses the first sentence of `text` with the dictionaries of the options; the settings are
// then applied to that analysis. Built for one request on the caller's thread.
class SetPOSAdjuster : public BasicTranslator {
 public:
  // Answers of ApplyPOSSetting.
  enum : int32_t { kApplied = 0, kCrosses = 1, kContainsOrInside = 2, kNoSentence = 3, kOutsideSentence = 4 };

  SetPOSAdjuster(const std::u16string& text, const CorePrefs& prefs);

  // Applies one setting {code, start, end}: kNoSentence when the text gave no analysed sentence;
  // otherwise kApplied with the setting as stored in `out`, or the conflict (kCrosses when the
  // range crosses an existing one, kContainsOrInside when it contains or lies inside a single
  // part of speech) with the existing setting in `out`; kOutsideSentence, nothing stored, for a
  // range that lies beyond the sentence.
  int32_t ApplyPOSSetting(PosSpan& out, const PosSpan& span);
  // The settings in force, in order.
  std::vector<PosSpan> PosSettings() const;

 private:
  Dictionary_EX compositeDictionary_;
  SentenceContext analysis_;
};
