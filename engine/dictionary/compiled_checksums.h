// Block checksums of compiled dictionary files: the table the dictionary compiler appends and
// the check the engine makes when it opens a file.
#pragma once

// A compiled dictionary keeps its records in the first 32 MiB and leaves the eight header bytes
// at offset 94 to its writer. A checked file uses them and appends a table after the image:
//
//   header 94  u32  offset of the checksum table (= the number of bytes the table covers)
//   header 98  u32  CRC-32C of the whole table (signature, block size, count and checksums)
//   table  0   8    signature "ZRDCRC32"
//          8   u32  block size in bytes (a power of two, 4 KiB to 16 MiB)
//          12  u32  block count: the covered bytes divided by the block size, rounded up
//          16  4n   CRC-32C of each block; the header bytes 94 to 101 count as zeros
//
// The table ends the file. A reader that knows nothing of the table sees eight header bytes it
// does not interpret and bytes after the records it never reaches, so checked files stay
// readable everywhere; a file whose eight bytes are zero has no table and is taken unchecked.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zr {

constexpr size_t kCompiledChecksumField = 94;  // the header's eight bytes the writer owns
constexpr uint32_t kCompiledChecksumBlockSize = 64 * 1024;

// CRC-32C (Castagnoli) of `size` bytes, continuing from `crc` (0 to start): the processor's
// instruction where it has one, else Crc32cPortable, which gives the same sums on any machine.
uint32_t Crc32c(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Crc32cPortable(const uint8_t* data, size_t size, uint32_t crc = 0);

// Fills the header field and appends the checksum table to a complete compiled dictionary
// image. An image that already has a table gets a new one over its records.
void AppendCompiledChecksums(std::vector<uint8_t>& image, uint32_t blockSize = kCompiledChecksumBlockSize);

// What the check found in a whole file.
enum class CompiledChecksumState { kUnchecked, kVerified };

// Checks a whole compiled dictionary file: kUnchecked when it carries no table, kVerified when
// every block matches. Raises CorruptDictionary naming what is damaged: a table cut short or
// followed by other bytes, a damaged table, or the first block whose bytes fail their checksum.
CompiledChecksumState VerifyCompiledChecksums(const uint8_t* data, size_t size);

}  // namespace zr
