// Private: the converters behind MultiByteToWideChar and WideCharToMultiByte, one per code page.
#pragma once

#include <cstddef>

#include "platform/kernel/code_pages.h"
#include "platform/kernel/types.h"

namespace zr {

// The bytes written for a character that a code page cannot hold (1 or 2 bytes).
struct DefaultBytes {
  BYTE bytes[2];
  size_t length;
};

// Converts whole texts between one code page and UTF-16. Conversions never fail part-way:
// what cannot be converted is replaced and reported through the flags, and the caller decides
// whether that fails the call. Codecs are immutable after construction and shared by threads.
class Codec {
 public:
  virtual ~Codec() = default;

  // Decodes src into out, which has room for srcLength + 1 units. Sequences that are not
  // characters become the page's replacement character and set *invalid. Returns the units.
  virtual size_t Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const = 0;

  // Encodes src into out, which has room for srcLength * MaxBytesPerUnit() + 8 bytes.
  // Characters the page cannot hold become `fallback` and set *usedDefault; ill-formed UTF-16
  // (lone surrogates) that the page cannot carry sets *invalid. Returns the bytes.
  virtual size_t Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback,
                        bool* usedDefault, bool* invalid) const = 0;

  virtual size_t MaxBytesPerUnit() const = 0;
  // Whether WideCharToMultiByte accepts a default character for this page.
  virtual bool TakesDefaultChar() const { return true; }

  const CPINFO& Info() const { return info_; }

 protected:
  CPINFO info_{};
};

// Writes the default character for the character at src[i] that the page cannot hold, moving i
// past the low half when it starts a surrogate pair (a pair counts as one character). Returns
// the bytes written.
inline size_t WriteDefault(const char16_t* src, size_t length, size_t& i, BYTE* out, const DefaultBytes& fallback,
                           bool* usedDefault) {
  if (src[i] >= 0xD800 && src[i] <= 0xDBFF && i + 1 < length && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) ++i;
  for (size_t k = 0; k < fallback.length; ++k) out[k] = fallback.bytes[k];
  *usedDefault = true;
  return fallback.length;
}

// The codec of a code page (CP_ACP and friends already resolved), or null when unsupported.
// Codecs are built on first use (thread-safe) and live until the process ends.
const Codec* CodecFor(UINT codePage);

// The 932 codec, for the converters of other Japanese pages that share its table.
class ShiftJisCodec;
const ShiftJisCodec& ShiftJis();

}  // namespace zr
