// Cutting a text to what a pane takes.
#include "appframework/text_cap.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r'; }

}  // namespace

std::u16string_view CapText(std::u16string_view text, size_t room) {
  if (text.size() <= room) return text;
  // Far enough back to find the end of any ordinary word, near enough that a text without blanks
  // (one long word, or a language written without them) loses little.
  constexpr size_t kWordReach = 256;
  size_t end = room;
  for (size_t at = room; at > 0 && room - at < kWordReach; --at)
    if (IsBlank(text[at - 1])) {
      end = at;
      break;
    }
  if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] < 0xDC00) --end;
  return text.substr(0, end);
}
