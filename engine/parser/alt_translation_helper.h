// Finds the stretch of a parsed sentence that a selection of its text picks out, so that other
// readings can be asked for that differ at that stretch only.
#pragma once

#include <cstdint>

#include "engine/parser/forest_scores.h"
#include "engine/parser/sentence_context.h"

// Tokens `first` to `last` (inclusive) of the sentence.
struct TokenExtent {
  uint16_t first = 0;
  uint16_t last = 0;
  bool operator==(const TokenExtent&) const = default;
};

class AltTranslationHelper {
 public:
  static constexpr int kNoOutput = 101;

  explicit AltTranslationHelper(const SentenceContext& context) : context_(context) {}

  // Maps the text range [start, end) of the sentence (offsets as its tokens count them) to the
  // tokens it covers: a range inside one word becomes that word. Answers 0 when some analysis
  // of the forest has a node over exactly those tokens, else kNoOutput.
  int FindExtent(uint16_t start, uint16_t end);
  const TokenExtent& Extent() const { return extent_; }

 private:
  const SentenceContext& context_;
  TokenExtent extent_;
};
