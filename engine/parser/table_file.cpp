// Checked reading and writing of the compiled-table container.
#include "engine/parser/table_file.h"

#include "engine/parser/corrupt_linguistic_data.h"
#include "platform/kernel/errors.h"

namespace zr {

namespace {
// Finish writes these 16 bytes field by field: 8 of signature, two u16 versions and a u32 section
// count. Reader and writer must change together.
constexpr size_t kHeaderBytes = 16;
constexpr size_t kDirectoryEntryBytes = 16;
// With this cap the header and directory take at most 16 + 32 * 16 = 528 bytes, so the size sums
// below cannot overflow.
constexpr uint32_t kMaxSections = 32;
}  // namespace

// Checks the whole directory up front, so that Section can hand out pointers without further
// bounds tests. The order matters: each check makes the reads after it valid, and Fail never
// returns. `signature` must have 8 readable bytes.
TableFileReader::TableFileReader(std::span<const uint8_t> bytes, const char* signature, uint16_t majorVersion,
                                 const char* kind)
    : bytes_(bytes), kind_(kind) {
  if (bytes.size() < kHeaderBytes) Fail("file of " + std::to_string(bytes.size()) + " bytes has no header");
  if (std::memcmp(bytes.data(), signature, 8) != 0) {
    Fail("signature \"" + std::string(reinterpret_cast<const char*>(bytes.data()), 8) + "\" where \"" +
         std::string(signature, 8) + "\" was expected");
  }
  const uint16_t major = ReadU16(bytes.data() + 8);
  if (major != majorVersion) {
    Fail("version " + std::to_string(major) + "." + std::to_string(ReadU16(bytes.data() + 10)) + " where version " +
         std::to_string(majorVersion) + " was expected");
  }
  const uint32_t count = ReadU32(bytes.data() + 12);
  if (count > kMaxSections) Fail("section count " + std::to_string(count) + " above " + std::to_string(kMaxSections));
  if (kHeaderBytes + count * kDirectoryEntryBytes > bytes.size()) Fail("section directory runs past the end");
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes.data() + kHeaderBytes + i * kDirectoryEntryBytes;
    // The field order of Entry must match the order in which Finish writes a directory entry.
    Entry e{ReadU32(p), ReadU32(p + 4), ReadU32(p + 8), ReadU32(p + 12)};
    for (const Entry& seen : sections_) {
      if (seen.id == e.id) Fail("section " + std::to_string(e.id) + " appears twice");
    }
    // Multiplied in 64 bits: 65536 records of 65536 bytes would wrap to 0 in 32 bits and pass the
    // bounds test.
    const uint64_t length = static_cast<uint64_t>(e.count) * e.recordSize;
    // The offset is compared with the size before the subtraction, which would otherwise wrap. An
    // offset equal to the size is allowed, since Finish produces one for an empty last section.
    if (e.offset % 4 != 0 || e.offset < kHeaderBytes + count * kDirectoryEntryBytes || e.offset > bytes.size() ||
        length > bytes.size() - e.offset) {
      Fail("section " + std::to_string(e.id) + " at offset " + std::to_string(e.offset) + " with " +
           std::to_string(e.count) + " records of " + std::to_string(e.recordSize) + " bytes lies outside the file");
    }
    sections_.push_back(e);
  }
}

// `optional` excuses only a missing section; one that is present with another record size still
// fails.
TableSection TableFileReader::Section(uint32_t id, uint32_t recordSize, bool optional) const {
  for (const Entry& e : sections_) {
    if (e.id != id) continue;
    if (e.recordSize != recordSize) {
      Fail("section " + std::to_string(id) + " has records of " + std::to_string(e.recordSize) + " bytes, not " +
           std::to_string(recordSize));
    }
    return {bytes_.data() + e.offset, e.count, e.recordSize};
  }
  if (!optional) Fail("section " + std::to_string(id) + " is missing");
  // The count of 0 keeps callers that loop over the records away from the null data.
  return {nullptr, 0, recordSize};
}

void TableFileReader::Fail(const std::string& what) const { ThrowCorruptLinguisticData(kind_ + ": " + what); }

TableFileWriter::TableFileWriter(const char* signature, uint16_t majorVersion) : major_(majorVersion) {
  std::memcpy(signature_, signature, 8);
}

void TableFileWriter::AddSection(uint32_t id, uint32_t recordSize, const std::vector<uint8_t>& body) {
  sections_.push_back({id, recordSize, body});
}

// Works in two passes: the directory is written with computed offsets, then the bodies follow.
// Both passes must round lengths alike, or the offsets would miss their bodies.
std::vector<uint8_t> TableFileWriter::Finish() const {
  std::vector<uint8_t> out(signature_, signature_ + 8);
  WriteU16(out, major_);
  WriteU16(out, 0);
  WriteU32(out, static_cast<uint32_t>(sections_.size()));
  size_t offset = kHeaderBytes + sections_.size() * kDirectoryEntryBytes;
  for (const Pending& s : sections_) {
    WriteU32(out, s.id);
    WriteU32(out, static_cast<uint32_t>(offset));
    WriteU32(out, s.recordSize ? static_cast<uint32_t>(s.body.size() / s.recordSize) : 0);
    WriteU32(out, s.recordSize);
    // Rounds the body length up to a multiple of 4: 5 bytes take 8, and 8 stay 8.
    offset += (s.body.size() + 3) & ~size_t{3};
  }
  for (const Pending& s : sections_) {
    out.insert(out.end(), s.body.begin(), s.body.end());
    // Padding the total size equals padding the body, because the header, the directory and each
    // earlier padded body are multiples of 4.
    out.resize((out.size() + 3) & ~size_t{3}, 0);
  }
  return out;
}

MappedFile MapTableFile(const std::string& path, const char* kind) {
  MappedFile file;
  if (file.Open(std::string_view(path)) != ERROR_SUCCESS) throw MissingLinguisticTable(kind, path);
  return file;
}

}  // namespace zr
