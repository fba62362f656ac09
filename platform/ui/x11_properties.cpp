// Checked readers of window properties: item lists, texts and WM_CLASS.
#include "platform/ui/x11_properties.h"

#include <cstring>

namespace zr::ui {
namespace {

// Turns the raw type, format and bytes of a window property into item lists and UTF-8 strings,
// with an empty result when the type or format does not fit. PropertyText and ParseWmClass measure
// text with TextLength, then hand the bytes to ValidUtf8 for checking or to AppendLatin1 for
// conversion. The results are copies, so they do not depend on the property's memory afterwards.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

void AppendLatin1(std::string& out, const unsigned char* data, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = data[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A Latin-1 byte equals its code point, so 0x80 to 0xFF take exactly two UTF-8 bytes: 0xE9
      // becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

// The bytes of an 8-bit property up to its first NUL; 0 when it is not 8-bit.
size_t TextLength(const PropertyValue& value) {
  if (value.format != 8 || !value.data) return 0;
  const void* nul = std::memchr(value.data, 0, value.count);
  return nul ? static_cast<const unsigned char*>(nul) - value.data : value.count;
}

}  // namespace

std::vector<unsigned long> PropertyItems(const PropertyValue& value, unsigned long type) {
  if (value.type != type || value.format != 32 || !value.data) return {};
  const auto* items = reinterpret_cast<const unsigned long*>(value.data);
  return std::vector<unsigned long>(items, items + value.count);
}

std::string ValidUtf8(const unsigned char* data, size_t length) {
  std::string out;
  size_t i = 0;
  while (i < length) {
    const unsigned char lead = data[i];
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    size_t extra = 0;
    // `least` is the smallest code point that needs this many bytes; C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    char32_t code = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    size_t taken = 1;
    while (taken <= extra && i + taken < length && (data[i + taken] & 0xC0) == 0x80) {
      code = (code << 6) | (data[i + taken] & 0x3F);
      ++taken;
    }
    const bool whole = taken == extra + 1;
    if (whole && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
      out.append(reinterpret_cast<const char*>(data + i), taken);
    else
      out += kReplacement;
    // Only the bytes consumed are skipped, so the byte that broke a sequence is read again as a
    // lead: E2 82 41 gives one U+FFFD, then "A".
    i += taken;
  }
  return out;
}

std::string PropertyText(const PropertyValue& value, unsigned long utf8Type, unsigned long latin1Type) {
  const size_t length = TextLength(value);
  if (value.type == utf8Type) return ValidUtf8(value.data, length);
  std::string out;
  if (value.type == latin1Type) AppendLatin1(out, value.data, length);
  return out;
}

WmClass ParseWmClass(const PropertyValue& value, unsigned long latin1Type) {
  WmClass result;
  if (value.type != latin1Type || value.format != 8 || !value.data) return result;
  const size_t first = TextLength(value);
  AppendLatin1(result.instanceName, value.data, first);
  // Without a NUL `first` equals the count and the class name stays empty. For "a\0B\0" the count
  // is 4 and `first` is 1, so the class name starts at index 2 with 2 bytes left.
  if (first + 1 < value.count) {
    PropertyValue rest = value;
    rest.data += first + 1;
    rest.count -= first + 1;
    AppendLatin1(result.className, rest.data, TextLength(rest));
  }
  return result;
}

}  // namespace zr::ui
