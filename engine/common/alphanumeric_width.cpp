// Width conversion of digits and Latin letters.
#include "engine/common/alphanumeric_width.h"

#include "engine/common/sjis_strings.h"
#include "platform/kernel/char_types.h"

namespace zr {

namespace {

// The character classes of c under the Japanese locale: the CT_CTYPE1 and CT_CTYPE3 words.
WORD TypeOf(char16_t c, DWORD infoType) {
  WORD type = 0;
  GetStringTypeExW(LCID_JAPANESE, infoType, &c, 1, &type);
  return type;
}

// c as the Japanese locale maps it to the other width (one or more units; c itself when it has
// no such form).
std::u16string MapWidth(char16_t c, DWORD widthFlag) {
  char16_t mapped[4] = {};
  const int length = LCMapStringW(LCID_JAPANESE, widthFlag, &c, 1, mapped, 4);
  return length > 0 ? std::u16string(mapped, length) : std::u16string(1, c);
}

}  // namespace

bool ConvertAlphanumerics(std::u16string& text, AlphanumericWidth width) {
  if (width != AlphanumericWidth::kHalfWidth && width != AlphanumericWidth::kFullWidth) return false;
  std::u16string converted;
  converted.reserve(text.size());
  for (char16_t c : text) {
    const bool convertible = (TypeOf(c, CT_CTYPE1) & (C1_DIGIT | C1_UPPER | C1_LOWER)) != 0;
    const bool wide = (TypeOf(c, CT_CTYPE3) & (C3_FULLWIDTH | C3_IDEOGRAPH)) != 0;
    if (convertible && width == AlphanumericWidth::kHalfWidth && wide)
      converted += MapWidth(c, LCMAP_HALFWIDTH);
    else if (convertible && width == AlphanumericWidth::kFullWidth && !wide)
      converted += MapWidth(c, LCMAP_FULLWIDTH);
    else
      converted += c;
  }
  if (converted == text) return false;
  text = std::move(converted);
  return true;
}

std::string ConvertSJISAlphanumerics(const std::string& text, AlphanumericWidth width) {
  if (width == AlphanumericWidth::kUnchanged) return text;
  std::u16string wide = SJISToWString(text);
  return ConvertAlphanumerics(wide, width) ? WCharsToSJISString(wide) : text;
}

}  // namespace zr
