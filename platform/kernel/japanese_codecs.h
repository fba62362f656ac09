// Private: EUC-JP (51932) and ISO-2022-JP (50220), converted through the 932 table.
#pragma once

#include "platform/kernel/table_codecs.h"

namespace zr {

// JIS X 0208 rows as EUC pairs, half-width katakana after 0x8E; three-byte JIS X 0212
// sequences (0x8F) are not supported and decode as U+FFFD.
class EucJpCodec : public Codec {
 public:
  explicit EucJpCodec(const ShiftJisCodec& shiftJis);
  size_t Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const override;
  size_t Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback, bool* usedDefault,
                bool* invalid) const override;
  size_t MaxBytesPerUnit() const override { return 2; }

 private:
  const ShiftJisCodec& shiftJis_;
};

// ISO-2022-JP as Windows writes it for 50220: ASCII and JIS X 0208 (with NEC row 13), half-width
// katakana widened to full width; output ends in ASCII mode. Reading also accepts JIS-Roman
// (ESC ( J) and half-width katakana (ESC ( I, SO/SI). Characters outside JIS X 0208 (the IBM
// extensions, user-defined characters) become '?'.
class Iso2022JpCodec : public Codec {
 public:
  explicit Iso2022JpCodec(const ShiftJisCodec& shiftJis);
  size_t Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const override;
  size_t Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback, bool* usedDefault,
                bool* invalid) const override;
  size_t MaxBytesPerUnit() const override { return 5; }
  bool TakesDefaultChar() const override { return false; }

 private:
  const ShiftJisCodec& shiftJis_;
};

}  // namespace zr
