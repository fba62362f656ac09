// Table codecs for single-byte and double-byte pages, their tables filled once from iconv.
#include "platform/kernel/table_codecs.h"

#include <iconv.h>

#include <cstring>

namespace zr {
namespace {

// Decodes one byte sequence with iconv; returns the single UTF-16 unit it gives, or 0 when the
// sequence is not exactly one BMP character.
char16_t DecodeWithIconv(iconv_t converter, const BYTE* bytes, size_t length) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char input[4];
  std::memcpy(input, bytes, length);
  char output[8];
  char* in = input;
  char* out = output;
  size_t inLeft = length;
  size_t outLeft = sizeof output;
  if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return 0;
  if (iconv(converter, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return 0;
  if (sizeof output - outLeft != 2) return 0;
  return static_cast<char16_t>(static_cast<BYTE>(output[0]) | static_cast<BYTE>(output[1]) << 8);
}

void Mark(bool (&flags)[256], TableCodec::ByteRanges ranges) {
  for (auto [first, last] : ranges) {
    for (int b = first; b <= last; ++b) flags[b] = true;
  }
}

}  // namespace

TableCodec::TableCodec(const Layout& layout)
    : replacement_(layout.replacement), pairs_(65536, 0), encode_(65536, kNoCode) {
  Mark(lead_, layout.leadBytes);
  Mark(trail_, layout.trailBytes);
  iconv_t converter = iconv_open("UTF-16LE", layout.iconvName);
  usable_ = converter != reinterpret_cast<iconv_t>(-1);
  for (int b = 0; b < 256; ++b) {
    if (lead_[b]) continue;
    BYTE byte = static_cast<BYTE>(b);
    char16_t c = converter == reinterpret_cast<iconv_t>(-1) ? 0 : DecodeWithIconv(converter, &byte, 1);
    if (c != 0 || b == 0) {
      SetSingle(byte, c);
    } else if (layout.undefinedToC1 && b >= 0x80 && b <= 0x9F) {
      SetSingle(byte, static_cast<char16_t>(b));
    }
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) {
    for (int lead = 0; lead < 256; ++lead) {
      if (!lead_[lead]) continue;
      for (int trail = 0; trail < 256; ++trail) {
        if (!trail_[trail]) continue;
        BYTE code[2] = {static_cast<BYTE>(lead), static_cast<BYTE>(trail)};
        pairs_[lead << 8 | trail] = DecodeWithIconv(converter, code, 2);
      }
    }
    iconv_close(converter);
  }
  // Encoding: single bytes first (SetSingle), then lead bytes in priority order, then the rest;
  // the first code found for a character wins, so characters with several codes get the
  // preferred one.
  std::vector<BYTE> order = layout.encodePriority;
  for (int lead = 0; lead < 256; ++lead) {
    if (lead_[lead]) order.push_back(static_cast<BYTE>(lead));
  }
  for (BYTE lead : order) {
    for (int trail = 0; trail < 256; ++trail) {
      char16_t c = pairs_[lead << 8 | trail];
      if (c != 0 && encode_[c] == kNoCode) encode_[c] = static_cast<WORD>(lead << 8 | trail);
    }
  }
  info_.MaxCharSize = layout.leadBytes.size() == 0 ? 1 : 2;
  info_.DefaultChar[0] = '?';
  size_t slot = 0;
  for (auto [first, last] : layout.leadBytes) {
    if (slot + 2 > MAX_LEADBYTES - 2) break;
    info_.LeadByte[slot++] = first;
    info_.LeadByte[slot++] = last;
  }
}

void TableCodec::SetSingle(BYTE b, char16_t c) {
  single_[b] = c;
  singleMapped_[b] = true;
  if (encode_[c] == kNoCode) encode_[c] = b;
}

size_t TableCodec::Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const {
  size_t o = 0;
  size_t i = 0;
  while (i < srcLength) {
    BYTE b = src[i];
    if (b < 0x80 && singleMapped_[b] && single_[b] == b) {
      // The common case: a run of ASCII.
      out[o++] = b;
      ++i;
      while (i < srcLength && src[i] < 0x80) out[o++] = src[i++];
      continue;
    }
    if (lead_[b]) {
      char16_t c = i + 1 < srcLength && trail_[src[i + 1]] ? pairs_[b << 8 | src[i + 1]] : 0;
      if (c != 0) {
        out[o++] = c;
        i += 2;
        continue;
      }
      // An unassigned code takes both bytes; a lead byte without a trail byte only itself, so
      // that the byte after it (often ASCII) is read on its own.
      i += i + 1 < srcLength && trail_[src[i + 1]] ? 2 : 1;
      out[o++] = replacement_;
      *invalid = true;
      continue;
    }
    if (singleMapped_[b]) {
      out[o++] = single_[b];
    } else {
      out[o++] = replacement_;
      *invalid = true;
    }
    ++i;
  }
  return o;
}

size_t TableCodec::Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback,
                          bool* usedDefault, bool*) const {
  size_t o = 0;
  for (size_t i = 0; i < srcLength; ++i) {
    char16_t c = src[i];
    WORD code = encode_[c];
    if (code < 0x100) {
      out[o++] = static_cast<BYTE>(code);
    } else if (code != kNoCode) {
      out[o++] = static_cast<BYTE>(code >> 8);
      out[o++] = static_cast<BYTE>(code);
    } else {
      o += WriteDefault(src, srcLength, i, out + o, fallback, usedDefault);
    }
  }
  return o;
}

ShiftJisCodec::ShiftJisCodec()
    : TableCodec(Layout{932,
                        "CP932",
                        {{0x81, 0x9F}, {0xE0, 0xFC}},
                        {{0x40, 0x7E}, {0x80, 0xFC}},
                        u'\u30FB',
                        false,
                        // JIS X 0208 rows, then NEC row 13, then the IBM extensions; the NEC
                        // selection of IBM extensions (0xED, 0xEE) is never produced.
                        {0x81, 0x82, 0x83, 0x84, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92,
                         0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xE0, 0xE1,
                         0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0x87, 0xFA, 0xFB, 0xFC}}) {
  // Bytes that are no Shift-JIS character but that Windows maps to code points of their own.
  SetSingle(0x80, u'\u0080');
  SetSingle(0xA0, u'\uF8F0');
  SetSingle(0xFD, u'\uF8F1');
  SetSingle(0xFE, u'\uF8F2');
  SetSingle(0xFF, u'\uF8F3');
}

}  // namespace zr
