// Width conversion of digits and Latin letters.
#include "engine/server/digit_converter.h"

#include <string>

#include "engine/stream/token_text_table.h"

namespace {

// Full-width forms of ASCII '0'-'9', 'A'-'Z', 'a'-'z' lie 0xFEE0 above them.
constexpr char16_t kFullWidthOffset = 0xFEE0;

bool IsAsciiAlnum(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsFullWidthAlnum(char16_t c) {
  return c >= kFullWidthOffset && IsAsciiAlnum(static_cast<char16_t>(c - kFullWidthOffset));
}

}  // namespace

TokenValue DigitConverter::NextToken(TokenValue& token) {
  GetSource()->NextToken(token);
  if (mode_ == kUnchanged) return token;
  const BYTE kind = TokenKindOf(token);
  if (kind != kNumber && kind != kWord && kind != kNumberSequence && kind != kPhoneNumber) return token;
  const std::u16string_view text = Texts()->TextOf(token);
  std::u16string converted(text);
  bool changed = false;
  for (char16_t& c : converted) {
    if (mode_ == kHalfWidth && IsFullWidthAlnum(c)) {
      c = static_cast<char16_t>(c - kFullWidthOffset);
      changed = true;
    } else if (mode_ == kFullWidth && IsAsciiAlnum(c)) {
      c = static_cast<char16_t>(c + kFullWidthOffset);
      changed = true;
    }
  }
  if (changed) Texts()->SetText(token, converted);
  return token;
}
