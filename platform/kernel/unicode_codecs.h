// Private: codecs for UTF-8 and for UTF-16 carried as bytes.
#pragma once

#include "platform/kernel/codecs.h"

namespace zr {

// 65001. Ill-formed input becomes U+FFFD, one for each maximal ill-formed part; lone surrogates
// encode as U+FFFD.
class Utf8Codec : public Codec {
 public:
  Utf8Codec();
  size_t Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const override;
  size_t Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback, bool* usedDefault,
                bool* invalid) const override;
  size_t MaxBytesPerUnit() const override { return 3; }
  bool TakesDefaultChar() const override { return false; }
};

// 1200 (little endian) and 1201 (big endian): units pass through unchanged; an odd last byte
// becomes U+FFFD.
class Utf16Codec : public Codec {
 public:
  explicit Utf16Codec(bool bigEndian);
  size_t Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const override;
  size_t Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback, bool* usedDefault,
                bool* invalid) const override;
  size_t MaxBytesPerUnit() const override { return 2; }
  bool TakesDefaultChar() const override { return false; }

 private:
  const bool bigEndian_;
};

}  // namespace zr
