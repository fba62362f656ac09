// Printable forms of tokens.
#include "engine/stream/token_format.h"

#include <cstdio>

#include "engine/stream/token_tag_registry.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/code_pages.h"

namespace {

// Plain stretches are converted whole, not unit by unit, so the two halves of a surrogate pair
// reach the UTF-8 conversion together.
void AppendEscaped(std::string& out, std::u16string_view text) {
  size_t plainStart = 0;
  auto flush = [&](size_t end) {
    if (end > plainStart) out += zr::Utf16ToUtf8(text.substr(plainStart, end - plainStart));
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    const char* escape = nullptr;
    switch (unit) {
      case u'\n': escape = "\\n"; break;
      case u'\r': escape = "\\r"; break;
      case u'\t': escape = "\\t"; break;
      case u'"': escape = "\\\""; break;
      case u'\\': escape = "\\\\"; break;
      default: break;
    }
    // 0x7F is a control unit above the 0x20 limit, so it needs its own test.
    if (escape == nullptr && unit >= 0x20 && unit != 0x7F) continue;
    flush(i);
    if (escape != nullptr) {
      out += escape;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(unit));
      out += hex;
    }
    plainStart = i + 1;
  }
  // The loop flushes only at an escaped unit, so the plain text after the last one is still
  // pending here.
  flush(text.size());
}

}  // namespace

std::string FormatToken(TokenValue token, const TokenTextTable* texts) {
  std::string out = TokenTagRegistry::Instance().NameOf(TokenKindOf(token));
  // Kind 32 has no fixed name, for example, and prints as Kind#32 unless one is registered.
  if (out.empty()) out = "Kind#" + std::to_string(TokenKindOf(token));
  const WCHAR* text = nullptr;
  size_t length = 0;
  if (texts != nullptr && texts->FindText(token, &text, &length)) {
    out += '"';
    AppendEscaped(out, std::u16string_view(text, length));
    out += '"';
  }
  return out;
}

std::string FormatTokens(const std::vector<TokenValue>& tokens, const TokenTextTable* texts) {
  std::string out;
  for (TokenValue token : tokens) {
    // FormatToken never returns an empty string, so out is empty only before the first token.
    if (!out.empty()) out += ' ';
    out += FormatToken(token, texts);
  }
  return out;
}
