// UTF-16 to Shift-JIS with the ANSI code page as fallback.
#include "engine/common/sjis_strings.h"

#include "platform/kernel/code_pages.h"

namespace zr {

std::string WCharsToSJISString(std::u16string_view text) {
  std::string bytes = FromUtf16(text, 932);
  if (bytes.empty() && !text.empty()) bytes = FromUtf16(text, CP_ACP);
  return bytes;
}

std::u16string SJISToWString(std::string_view text) {
  std::u16string wide = ToUtf16(text, 932);
  if (wide.empty() && !text.empty()) wide = ToUtf16(text, CP_ACP);
  return wide;
}

}  // namespace zr
