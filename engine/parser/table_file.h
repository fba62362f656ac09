// The container of the compiled grammar and semantic tables: a signature, a version and a
// directory of sections of fixed-size little-endian records; a checked reader and a writer.
#pragma once

// ------------------------------------------------------------------------------------------------
// Container layout (all numbers little-endian):
//   offset  size  meaning
//   0       8     signature, e.g. "ZRGRAMMR" (grammar) or "ZRSEMANT" (semantics)
//   8       2     major version (a reader refuses any other)
//   10      2     minor version (0)
//   12      4     section count (at most 32)
//   16      16*n  section directory: {u32 id, u32 offset, u32 record count, u32 record size}
//   ...           section bodies, each at a 4-byte aligned offset inside the file
// Section ids are unique; a reader names the record size it expects for each id.
// ------------------------------------------------------------------------------------------------

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/mapped_file.h"

namespace zr {

// Little-endian field access on byte records.
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline float ReadF32(const uint8_t* p) {
  const uint32_t bits = ReadU32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline void WriteU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void WriteU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void WriteF32(std::vector<uint8_t>& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteU32(out, bits);
}

// One section of a checked file: its records, count and record size.
struct TableSection {
  const uint8_t* data = nullptr;
  uint32_t count = 0;
  uint32_t recordSize = 0;
  const uint8_t* Record(uint32_t i) const { return data + static_cast<size_t>(i) * recordSize; }
};

// Reads the container over (data, size) without copying; the bytes must outlive it. `kind` names
// the file in error messages. Every failure raises CorruptLinguisticData.
class TableFileReader {
 public:
  TableFileReader(std::span<const uint8_t> bytes, const char* signature, uint16_t majorVersion, const char* kind);
  // The section with this id, whose records must be `recordSize` bytes; a missing section is an
  // error unless `optional`, when it reads as empty.
  TableSection Section(uint32_t id, uint32_t recordSize, bool optional = false) const;
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  struct Entry {
    uint32_t id, offset, count, recordSize;
  };
  std::span<const uint8_t> bytes_;
  std::string kind_;
  std::vector<Entry> sections_;
};

// Builds a container: sections are added in order and laid out one after another.
class TableFileWriter {
 public:
  TableFileWriter(const char* signature, uint16_t majorVersion);
  // Adds a section whose body is `body` (count records of recordSize bytes).
  void AddSection(uint32_t id, uint32_t recordSize, const std::vector<uint8_t>& body);
  std::vector<uint8_t> Finish() const;

 private:
  struct Pending {
    uint32_t id, recordSize;
    std::vector<uint8_t> body;
  };
  char signature_[8];
  uint16_t major_;
  std::vector<Pending> sections_;
};

// The file mapped into memory, to be read through TableFileReader while the mapping lives: the
// tables run to megabytes, which a copy would only fill and page in once more. Raises
// MissingLinguisticTable naming `kind` when it cannot be opened.
MappedFile MapTableFile(const std::string& path, const char* kind);

}  // namespace zr
