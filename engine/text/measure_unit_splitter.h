// Splits a word made of a number and a unit of measure ("5km") into a Number and a Word.
#pragma once

#include <deque>

#include "engine/stream/pipeline_stages.h"

// A filter of the plain chain, right after the tokenizer. A "Word" whose text is a leading run
// of digits and full stops (with at least one digit) followed exactly by a unit name ("mm",
// "km", "lbs", "MB" ... compared case-sensitively) becomes a new "Number" with the run and a
// new "Word" with the unit. Every other token passes unchanged.
class MeasureUnitSplitter : public Filter {
 public:
  MeasureUnitSplitter(Producer* source = nullptr, TokenTextTable* texts = nullptr, TokenIdAllocator* context = nullptr);

  TokenValue NextToken(TokenValue& token) override;

 private:
  std::deque<TokenValue> queue_;
};
