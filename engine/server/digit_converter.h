// The filter that converts the width of digits and Latin letters as the "DigitTranslation"
// preference asks.
#pragma once

#include "engine/stream/pipeline_stages.h"

// Converts the text of "Number", "Word", "NumberSequence" and "PhoneNumber" tokens in place
// (same token value, new text): mode 1 maps full-width digits and letters to ASCII, mode 2 maps
// ASCII digits and letters to full width; mode 0 passes every token through untouched. No other
// character (kana, ideographs, punctuation) is changed. Needs the chain's text table.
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
