// EUC-JP and ISO-2022-JP over the 932 table: both carry JIS X 0208 row/cell numbers, which map
// to Shift-JIS codes arithmetically.
#include "platform/kernel/japanese_codecs.h"

#include <cstring>
#include <vector>

#include "platform/kernel/kana.h"

namespace zr {
namespace {

constexpr BYTE kEscape = 0x1B;

// JIS X 0208 row/cell bytes (0x21-0x7E each) to the Shift-JIS pair that holds them.
void JisToShiftJis(BYTE j1, BYTE j2, BYTE* s1, BYTE* s2) {
  *s1 = static_cast<BYTE>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
  // One lead byte serves two rows: odd rows take the lower trail bytes, stepping over 0x7F, and
  // even rows those from 0x9F. Row/cell 0x24 0x22 gives lead 0x12 + 0x70 = 0x82 and, the row being
  // even, trail 0x22 + 0x7E = 0xA0.
  if (j1 & 1) {
    *s2 = static_cast<BYTE>(j2 + (j2 >= 0x60 ? 0x20 : 0x1F));
  } else {
    *s2 = static_cast<BYTE>(j2 + 0x7E);
  }
}

// The JIS X 0208 row/cell of a Shift-JIS pair; false for pairs beyond row 94 (lead 0xF0 and up).
bool ShiftJisToJis(WORD code, BYTE* j1, BYTE* j2) {
  BYTE s1 = static_cast<BYTE>(code >> 8);
  BYTE s2 = static_cast<BYTE>(code);
  if (s1 >= 0xF0) return false;
  // Gives the odd row of the two that share this lead; a trail from 0x9F up moves on to the even
  // one. For 0x82A0, 0x12 * 2 - 1 = 0x23 becomes 0x24, and the cell is 0xA0 - 0x7E = 0x22.
  int row = (s1 - (s1 <= 0x9F ? 0x70 : 0xB0)) * 2 - 1;
  int cell;
  if (s2 >= 0x9F) {
    ++row;
    cell = s2 - 0x7E;
  } else {
    cell = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
  }
  *j1 = static_cast<BYTE>(row);
  *j2 = static_cast<BYTE>(cell);
  // The outputs are written even when this is false, so callers may use them only after true.
  return row >= 0x21 && row <= 0x7E && cell >= 0x21 && cell <= 0x7E;
}

// Both bytes must be within 0x21-0x7E, which callers check first. A result of 0 is treated by them
// as no character.
char16_t DecodeJis(const ShiftJisCodec& table, BYTE j1, BYTE j2) {
  BYTE s1, s2;
  JisToShiftJis(j1, j2, &s1, &s2);
  return table.DecodePair(s1, s2);
}

bool IsHalfWidthKana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// The write position of a decoder: what it puts out and how far it has read.
class DecodeCursor {
 public:
  // The flag is only ever raised, never cleared, so its starting value is the caller's to set.
  // Each unit put out uses up at least one byte, so out needs no more than one unit per source
  // byte.
  DecodeCursor(char16_t* out, bool* invalid) : out_(out), invalid_(invalid) {}

  // Puts c out after reading `taken` bytes.
  void Put(char16_t c, size_t taken) {
    out_[written_++] = c;
    read += taken;
  }
  // As Put, where 0 means the bytes are no character (the replacement goes out).
  void PutDecoded(char16_t c, size_t taken) {
    if (c == 0) {
      Bad(taken);
    } else {
      Put(c, taken);
    }
  }
  void Bad(size_t taken) {
    out_[written_++] = u'\uFFFD';
    *invalid_ = true;
    read += taken;
  }
  size_t Written() const { return written_; }

  // Open to the decoders because escape sequences and shift codes are read without putting
  // anything out.
  size_t read = 0;

 private:
  char16_t* out_;
  bool* invalid_;
  size_t written_ = 0;
};

}  // namespace

// Keeps a reference to the 932 codec, which must outlive this one.
EucJpCodec::EucJpCodec(const ShiftJisCodec& shiftJis) : shiftJis_(shiftJis) {
  info_.MaxCharSize = 3;
  info_.DefaultChar[0] = '?';
  // Pairs of inclusive bounds, as CPINFO lists them: 0x8E-0x8F and 0xA1-0xFE.
  const BYTE leads[] = {0x8E, 0x8F, 0xA1, 0xFE};
  for (size_t i = 0; i < 4; ++i) info_.LeadByte[i] = leads[i];
}

size_t EucJpCodec::Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const {
  DecodeCursor cursor(out, invalid);
  while (cursor.read < srcLength) {
    size_t i = cursor.read;
    BYTE b = src[i];
    // At the end of the input this is 0, which fails every trail test below, so a cut-off sequence
    // becomes one bad byte.
    BYTE next = i + 1 < srcLength ? src[i + 1] : 0;
    if (b < 0x80) {
      cursor.Put(b, 1);
    } else if (b == 0x8E) {
      bool kana = next >= 0xA1 && next <= 0xDF;
      // 0x8E 0xB1 gives 0xFF61 + 0x10 = U+FF71. If no kana byte follows, only the 0x8E is used up
      // and the next byte is read afresh.
      cursor.PutDecoded(kana ? static_cast<char16_t>(0xFF61 + (next - 0xA1)) : 0, kana ? 2 : 1);
    } else if (b == 0x8F) {
      bool full = i + 2 < srcLength && next >= 0xA1 && src[i + 2] >= 0xA1;
      // A whole three-byte sequence yields one replacement character, not three.
      cursor.Bad(full ? 3 : 1);
    } else if (b >= 0xA1 && b <= 0xFE && next >= 0xA1 && next <= 0xFE) {
      cursor.PutDecoded(DecodeJis(shiftJis_, b & 0x7F, next & 0x7F), 2);
    } else {
      // Skips just one byte, so that 0xA4 followed by 'A' gives U+FFFD and then still 'A'.
      cursor.Bad(1);
    }
  }
  return cursor.Written();
}

size_t EucJpCodec::Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback,
                          bool* usedDefault, bool*) const {
  size_t o = 0;
  for (size_t i = 0; i < srcLength; ++i) {
    char16_t c = src[i];
    BYTE j1, j2;
    WORD code = shiftJis_.EncodeUnit(c);
    if (c < 0x80) {
      // ASCII and half-width kana are settled before the table code is looked at, since the last
      // branch but one takes only two-byte codes.
      out[o++] = static_cast<BYTE>(c);
    } else if (IsHalfWidthKana(c)) {
      out[o++] = 0x8E;
      out[o++] = static_cast<BYTE>(0xA1 + (c - 0xFF61));
    } else if (code >= 0x100 && code != ShiftJisCodec::kNoCode && ShiftJisToJis(code, &j1, &j2)) {
      out[o++] = j1 | 0x80;
      out[o++] = j2 | 0x80;
    } else {
      o += WriteDefault(src, srcLength, i, out + o, fallback, usedDefault);
    }
  }
  return o;
}

// Sets no lead bytes: whether a byte starts a pair depends on the current mode, not on its value.
// The 932 codec must outlive this one.
Iso2022JpCodec::Iso2022JpCodec(const ShiftJisCodec& shiftJis) : shiftJis_(shiftJis) {
  info_.MaxCharSize = 5;
  info_.DefaultChar[0] = '?';
}

size_t Iso2022JpCodec::Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const {
  enum class Mode { kAscii, kJis0208, kKana, kUnsupported } mode = Mode::kAscii;
  bool shiftedOut = false;  // SO: half-width katakana until SI
  DecodeCursor cursor(out, invalid);
  // Moves on only when the whole sequence is there, so a failed try leaves the position for the
  // next candidate.
  auto escape = [&](const char* sequence) {
    size_t length = std::strlen(sequence);
    if (cursor.read + length > srcLength || std::memcmp(src + cursor.read, sequence, length) != 0) return false;
    cursor.read += length;
    return true;
  };
  while (cursor.read < srcLength) {
    size_t i = cursor.read;
    BYTE b = src[i];
    BYTE next = i + 1 < srcLength ? src[i + 1] : 0;
    if (b == kEscape) {
      if (escape("\x1B(B") || escape("\x1B(J")) {
        mode = Mode::kAscii;
      } else if (escape("\x1B(I")) {
        mode = Mode::kKana;
      } else if (escape("\x1B$B") || escape("\x1B$@")) {
        mode = Mode::kJis0208;
      } else if (escape("\x1B$(D")) {
        // Its characters can't be converted, but the mode is tracked so that they are still read
        // in pairs, each giving one U+FFFD.
        mode = Mode::kUnsupported;
      } else {
        cursor.Bad(1);
      }
    } else if (b == 0x0E || b == 0x0F) {
      // Kept apart from the mode, so SI returns to whichever set the last escape chose.
      shiftedOut = b == 0x0E;
      ++cursor.read;
    } else if (b >= 0x80) {
      cursor.Bad(1);
    } else if (b < 0x21 || b == 0x7F || (mode == Mode::kAscii && !shiftedOut)) {
      // Control characters, space and DEL pass through in every mode, and a line end does not
      // reset the mode.
      cursor.Put(b, 1);
    } else if (mode == Mode::kKana || shiftedOut) {
      cursor.PutDecoded(b <= 0x5F ? static_cast<char16_t>(0xFF61 + (b - 0x21)) : 0, 1);
    } else if (next >= 0x21 && next <= 0x7E) {
      cursor.PutDecoded(mode == Mode::kJis0208 ? DecodeJis(shiftJis_, b, next) : 0, 2);
    } else {
      // Only the first byte is dropped, so an escape that cuts a pair short is still recognised.
      cursor.Bad(1);
    }
  }
  return cursor.Written();
}

size_t Iso2022JpCodec::Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback,
                              bool* usedDefault, bool*) const {
  std::vector<char16_t> wide(srcLength);
  // Widening comes first because no half-width set is written. Combined voice marks can make the
  // text shorter, so everything below goes by length, not srcLength.
  size_t length = WidenHalfWidthKatakana(src, srcLength, wide.data());
  bool inJis = false;
  size_t o = 0;
  auto toAscii = [&] {
    if (!inJis) return;
    out[o++] = kEscape;
    out[o++] = '(';
    out[o++] = 'B';
    inJis = false;
  };
  for (size_t i = 0; i < length; ++i) {
    char16_t c = wide[i];
    BYTE j1, j2;
    WORD code = shiftJis_.EncodeUnit(c);
    if (c < 0x80) {
      toAscii();
      out[o++] = static_cast<BYTE>(c);
    } else if (code >= 0x100 && code != ShiftJisCodec::kNoCode && ShiftJisToJis(code, &j1, &j2)) {
      // The escape is written once per run: U+3042 U+3044 'A' becomes ESC $ B, 24 22 24 24, ESC (
      // B, 41.
      if (!inJis) {
        out[o++] = kEscape;
        out[o++] = '$';
        out[o++] = 'B';
        inJis = true;
      }
      out[o++] = j1;
      out[o++] = j2;
    } else {
      // In two-byte mode the fallback's bytes would be read as parts of a pair.
      toAscii();
      o += WriteDefault(wide.data(), length, i, out + o, fallback, usedDefault);
    }
  }
  // Each call starts out assuming ASCII, so ending there lets separately encoded pieces be joined.
  toAscii();
  return o;
}

}  // namespace zr
