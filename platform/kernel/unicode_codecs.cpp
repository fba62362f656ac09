// Codecs for UTF-8 (65001) and UTF-16 as bytes (1200 little endian, 1201 big endian).
#include "platform/kernel/unicode_codecs.h"

namespace zr {
namespace {

// Converts between UTF-16 code units and either UTF-8 or UTF-16 bytes. Each method writes straight
// to `out` and returns the number of elements written; the caller must provide room for the
// largest result. Ill-formed input does not stop a conversion: where it is detected, U+FFFD takes
// its place and `invalid` is set. That flag is never cleared here, so the caller initializes it.
constexpr char16_t kReplacement = u'\uFFFD';

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool InRange(BYTE b, BYTE first, BYTE last) { return b >= first && b <= last; }

}  // namespace

Utf8Codec::Utf8Codec() {
  // Counted per character, unlike MaxBytesPerUnit: a 4-byte sequence comes from two UTF-16 units,
  // so 3 bytes per unit suffice there.
  info_.MaxCharSize = 4;
  info_.DefaultChar[0] = '?';
}

// Writes at most srcLength units: a sequence of one to three bytes gives one unit, four bytes give
// two, and a bad part of at least one byte gives one.
size_t Utf8Codec::Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const {
  size_t o = 0;
  size_t i = 0;
  while (i < srcLength) {
    BYTE b = src[i];
    if (b < 0x80) {
      out[o++] = b;
      ++i;
      continue;
    }
    // Expected continuation count and the range of the first continuation byte, which rules
    // out overlong forms, encoded surrogates and values past U+10FFFF.
    size_t more = 0;
    BYTE low = 0x80, high = 0xBF;
    uint32_t value = 0;
    if (InRange(b, 0xC2, 0xDF)) {
      more = 1;
      value = b & 0x1F;
    } else if (InRange(b, 0xE0, 0xEF)) {
      more = 2;
      value = b & 0x0F;
      if (b == 0xE0) low = 0xA0;
      // ED A0 80 would otherwise decode to the surrogate U+D800.
      if (b == 0xED) high = 0x9F;
    } else if (InRange(b, 0xF0, 0xF4)) {
      more = 3;
      value = b & 0x07;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    }
    size_t taken = 1;
    // Bytes 80 to C1 and F5 to FF match no lead range, leave `more` at 0 and are replaced singly.
    bool good = more > 0;
    for (size_t k = 0; good && k < more; ++k) {
      // The failing byte is not consumed, since it may start the next character: E2 82 41 gives
      // U+FFFD and then 'A'.
      if (i + taken >= srcLength || !InRange(src[i + taken], k == 0 ? low : 0x80, k == 0 ? high : 0xBF)) {
        good = false;
        break;
      }
      value = value << 6 | (src[i + taken] & 0x3F);
      ++taken;
    }
    i += taken;  // on failure: the longest valid beginning of a sequence, at least one byte
    if (!good) {
      out[o++] = kReplacement;
      *invalid = true;
    } else if (value >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give
      // DE00.
      value -= 0x10000;
      out[o++] = static_cast<char16_t>(0xD800 + (value >> 10));
      out[o++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    } else {
      out[o++] = static_cast<char16_t>(value);
    }
  }
  return o;
}

size_t Utf8Codec::Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes&, bool*,
                         bool* invalid) const {
  size_t o = 0;
  for (size_t i = 0; i < srcLength; ++i) {
    uint32_t c = src[i];
    if (c < 0x80) {
      out[o++] = static_cast<BYTE>(c);
      continue;
    }
    if (IsHigh(static_cast<char16_t>(c)) && i + 1 < srcLength && IsLow(src[i + 1])) {
      // The increment consumes the low half as well, so the loop does not meet it again as a lone
      // surrogate.
      c = 0x10000 + ((c - 0xD800) << 10) + (src[++i] - 0xDC00);
    } else if (IsHigh(static_cast<char16_t>(c)) || IsLow(static_cast<char16_t>(c))) {
      c = kReplacement;
      *invalid = true;
    }
    // The branches write all but the last byte, which line up with a shared final step: U+00E9
    // gets C3 here and A9 below.
    if (c < 0x800) {
      out[o++] = static_cast<BYTE>(0xC0 | c >> 6);
    } else if (c < 0x10000) {
      out[o++] = static_cast<BYTE>(0xE0 | c >> 12);
      out[o++] = static_cast<BYTE>(0x80 | (c >> 6 & 0x3F));
    } else {
      out[o++] = static_cast<BYTE>(0xF0 | c >> 18);
      out[o++] = static_cast<BYTE>(0x80 | (c >> 12 & 0x3F));
      out[o++] = static_cast<BYTE>(0x80 | (c >> 6 & 0x3F));
    }
    out[o++] = static_cast<BYTE>(0x80 | (c & 0x3F));
  }
  return o;
}

Utf16Codec::Utf16Codec(bool bigEndian) : bigEndian_(bigEndian) {
  info_.MaxCharSize = 2;
  info_.DefaultChar[0] = '?';
}

size_t Utf16Codec::Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const {
  size_t o = 0;
  // Comparing i + 1 keeps the read inside the input and leaves an odd last byte for the check
  // below.
  for (size_t i = 0; i + 1 < srcLength; i += 2) {
    out[o++] =
        bigEndian_ ? static_cast<char16_t>(src[i] << 8 | src[i + 1]) : static_cast<char16_t>(src[i] | src[i + 1] << 8);
  }
  if (srcLength % 2 != 0) {
    out[o++] = kReplacement;
    *invalid = true;
  }
  return o;
}

size_t Utf16Codec::Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes&, bool*, bool*) const {
  for (size_t i = 0; i < srcLength; ++i) {
    BYTE low = static_cast<BYTE>(src[i]);
    BYTE high = static_cast<BYTE>(src[i] >> 8);
    // U+20AC is written as 20 AC in big endian and as AC 20 in little endian.
    out[2 * i] = bigEndian_ ? high : low;
    out[2 * i + 1] = bigEndian_ ? low : high;
  }
  return 2 * srcLength;
}

}  // namespace zr
