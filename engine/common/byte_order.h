// Big-endian 16- and 32-bit fields, as the translation-memory archive stores them.
#pragma once

#include <cstdint>

namespace zr {

// Most significant byte first.
inline void WriteU16BE(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value >> 8);
  out[1] = static_cast<uint8_t>(value);
}
inline uint16_t ReadU16BE(const uint8_t* bytes) { return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]); }

// Two big-endian 16-bit halves, high half first.
inline void WriteU32BE(uint8_t* out, uint32_t value) {
  WriteU16BE(out, static_cast<uint16_t>(value >> 16));
  WriteU16BE(out + 2, static_cast<uint16_t>(value));
}
inline uint32_t ReadU32BE(const uint8_t* bytes) {
  return (static_cast<uint32_t>(ReadU16BE(bytes)) << 16) | ReadU16BE(bytes + 2);
}

}  // namespace zr
