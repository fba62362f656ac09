// Width conversion of digits and Latin letters.
#include "engine/server/digit_converter.h"

#include <string>

#include "engine/common/alphanumeric_width.h"
#include "engine/stream/token_text_table.h"

// Pulls one token from the source and rewrites its text under the same token value. The mode is
// cast straight to the width enumeration, so the numbers of both must agree.
TokenValue DigitConverter::NextToken(TokenValue& token) {
  GetSource()->NextToken(token);
  if (mode_ == kUnchanged) return token;
  const BYTE kind = TokenKindOf(token);
  if (kind != kNumber && kind != kWord && kind != kNumberSequence && kind != kPhoneNumber) return token;
  std::u16string text(Texts()->TextOf(token));
  if (zr::ConvertAlphanumerics(text, static_cast<zr::AlphanumericWidth>(mode_))) Texts()->SetText(token, text);
  return token;
}
