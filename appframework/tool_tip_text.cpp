// Tip texts held to a length.
#include "appframework/tool_tip_text.h"

std::string CutTipText(std::string_view text, size_t characters) {
  size_t kept = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A character starts at every byte that is not a continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (kept++ == characters) return std::string(text.substr(0, i));
  }
  return std::string(text);
}
