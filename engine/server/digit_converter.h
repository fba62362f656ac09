// The filter that converts the width of digits and Latin letters as the "DigitTranslation"
// preference asks.
#pragma once

#include "engine/stream/pipeline_stages.h"

// Converts the text of "Number", "Word", "NumberSequence" and "PhoneNumber" tokens in place
// (same token value, new text), character by character with the system's width mapping of the
// Japanese locale: a digit or cased letter that is full width or ideographic goes to half width
// in mode 1, one that is neither goes to full width in mode 2 (what has no form of the other
// width stays); mode 0 passes every token through untouched. No other character (kana,
// ideographs, punctuation) is changed. Needs the chain's text table.
class DigitConverter : public Filter {
 public:
  enum Mode { kUnchanged = 0, kHalfWidth = 1, kFullWidth = 2 };

  explicit DigitConverter(int mode = kUnchanged) : mode_(mode) {}
  void SetMode(int mode) { mode_ = mode; }
  int GetMode() const { return mode_; }
  TokenValue NextToken(TokenValue& token) override;

 private:
  int mode_;
};
