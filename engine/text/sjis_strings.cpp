// UTF-16 to Shift-JIS with the ANSI code page as fallback.
#include "engine/text/sjis_strings.h"

#include "platform/kernel/code_pages.h"

namespace zr {

std::string WCharsToSJISString(std::u16string_view text) {
  std::string bytes = FromUtf16(text, 932);
  if (bytes.empty() && !text.empty()) bytes = FromUtf16(text, CP_ACP);
  return bytes;
}

}  // namespace zr
