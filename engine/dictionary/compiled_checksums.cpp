// Block checksums of compiled dictionary files: CRC-32C, the appended table and its check.
#include "engine/dictionary/compiled_checksums.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/dictionary/corrupt_dictionary.h"

namespace zr {

namespace {

// The eight signature bytes carry no terminator, so `sizeof` gives exactly the length that is
// written and compared.
constexpr char kTableSignature[8] = {'Z', 'R', 'D', 'C', 'R', 'C', '3', '2'};
constexpr size_t kTableHeadSize = 16;
constexpr size_t kFieldSize = 8;
constexpr uint32_t kMinBlockSize = 4 * 1024;
constexpr uint32_t kMaxBlockSize = 16 * 1024 * 1024;

// Eight tables of the reflected polynomial 0x82F63B78, for eight bytes a step.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// `t[0][i]` is the sum of the single byte i, worked out bit by bit; `t[s][i]` is the sum of that
// byte with s zero bytes after it. For i = 128, seven shifts bring the 1 down to the lowest bit
// and the eighth gives 0x82F63B78.
CrcTables MakeTables() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ ((c & 1) ? 0x82F63B78u : 0u);
    t[0][i] = c;
  }
  // This needs its own loop, because each step may look up any element of `t[0]`, which must be
  // complete by then.
  for (uint32_t i = 0; i < 256; ++i)
    for (size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  return t;
}

// Works on the raw running state: the inversions before and after are left to the callers, as in
// HardwareCrc, so the two can be exchanged.
uint32_t SoftwareCrc(const uint8_t* p, size_t n, uint32_t c) {
  static const CrcTables t = MakeTables();
  while (n >= 8) {
    uint32_t lo;
    uint32_t hi;
    // Copying with memcpy lets `p` have any alignment.
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    lo ^= c;
    // The first of the eight bytes has seven more behind it and so uses `t[7]`, the last has none
    // and uses `t[0]`. The old state is 32 bits wide, so it is mixed into the first four bytes
    // only.
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][hi & 0xFF] ^
        t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) c = (c >> 8) ^ t[0][(c ^ *p++) & 0xFF];
  return c;
}

#if defined(__x86_64__)
// The processor's own CRC-32C instruction, where it has one: the same sums several times faster.
__attribute__((target("sse4.2"))) uint32_t HardwareCrc(const uint8_t* p, size_t n, uint32_t c) {
  uint64_t c64 = c;
  while (n >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    c64 = __builtin_ia32_crc32di(c64, word);
    p += 8;
    n -= 8;
  }
  c = static_cast<uint32_t>(c64);
  while (n--) c = __builtin_ia32_crc32qi(c, *p++);
  return c;
}

bool HasHardwareCrc() {
  // The processor is asked once; later calls read the stored answer.
  static const bool has = __builtin_cpu_supports("sse4.2");
  return has;
}
#endif

// Put together byte by byte, lowest first, so the result depends neither on the machine's byte
// order nor on alignment.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// CRC-32C of the covered bytes [begin, end) with the header's checksum field read as zeros.
uint32_t BlockCrc(const uint8_t* data, size_t begin, size_t end) {
  // The field must count as zeros because it holds the sum of the table, which itself holds the
  // block sums. With 64 KiB blocks, block 0 is summed as bytes 0 to 93, eight zeros, then bytes
  // 102 to 65535.
  constexpr size_t fieldEnd = kCompiledChecksumField + kFieldSize;
  if (end <= kCompiledChecksumField || begin >= fieldEnd) return Crc32c(data + begin, end - begin);
  static constexpr uint8_t zeros[kFieldSize] = {};
  // Clamping to the block also handles a block that begins or ends inside the field: only the part
  // of the field within the block is replaced by zeros.
  const size_t cutStart = std::max(begin, kCompiledChecksumField);
  const size_t cutEnd = std::min(end, fieldEnd);
  uint32_t crc = Crc32c(data + begin, cutStart - begin);
  crc = Crc32c(zeros, cutEnd - cutStart, crc);
  return Crc32c(data + cutEnd, end - cutEnd, crc);
}

[[noreturn]] void Damaged(const std::string& what) { ThrowCorruptDictionary("damaged file: " + what); }

}  // namespace

uint32_t Crc32c(const uint8_t* data, size_t size, uint32_t crc) {
  // Inverting on the way in and out lets sums be chained: the sum of one piece, passed as `crc`
  // for the next, gives the sum of both together. An empty piece returns `crc` unchanged, which
  // BlockCrc relies on.
  crc = ~crc;
#if defined(__x86_64__)
  if (HasHardwareCrc()) return ~HardwareCrc(data, size, crc);
#endif
  return ~SoftwareCrc(data, size, crc);
}

uint32_t Crc32cPortable(const uint8_t* data, size_t size, uint32_t crc) { return ~SoftwareCrc(data, size, ~crc); }

void AppendCompiledChecksums(std::vector<uint8_t>& image, uint32_t blockSize) {
  if (image.size() < kCompiledChecksumField + kFieldSize)
    throw std::invalid_argument("a compiled dictionary image ends inside its header");
  // A non-zero offset inside the image marks an earlier table; cutting there leaves the records
  // alone, so a second run replaces the table instead of covering it.
  const uint32_t oldTable = Get32(image.data() + kCompiledChecksumField);
  if (oldTable != 0 && oldTable < image.size()) image.resize(oldTable);
  const size_t covered = image.size();
  // Rounds up: 150000 bytes in blocks of 65536 give 3 blocks, the last one short, and a table of
  // 16 + 12 = 28 bytes.
  const size_t blocks = (covered + blockSize - 1) / blockSize;
  std::vector<uint8_t> table(kTableHeadSize + 4 * blocks);
  std::memcpy(table.data(), kTableSignature, sizeof kTableSignature);
  Put32(table.data() + 8, blockSize);
  Put32(table.data() + 12, static_cast<uint32_t>(blocks));
  for (size_t b = 0; b < blocks; ++b)
    Put32(table.data() + kTableHeadSize + 4 * b,
          BlockCrc(image.data(), b * blockSize, std::min(covered, (b + 1) * size_t{blockSize})));
  Put32(image.data() + kCompiledChecksumField, static_cast<uint32_t>(covered));
  // The table must be complete here, since this sum covers its head as well as all block sums.
  Put32(image.data() + kCompiledChecksumField + 4, Crc32c(table.data(), table.size()));
  image.insert(image.end(), table.begin(), table.end());
}

// The order of the checks matters: the table's place and length are settled before it is read as a
// whole, and its own sum before its block size and count are used.
CompiledChecksumState VerifyCompiledChecksums(const uint8_t* data, size_t size) {
  if (size < kCompiledChecksumField + kFieldSize) return CompiledChecksumState::kUnchecked;
  const uint32_t covered = Get32(data + kCompiledChecksumField);
  const uint32_t tableCrc = Get32(data + kCompiledChecksumField + 4);
  // Both halves must be zero for a file without a table; one non-zero half alone is checked and
  // can be refused.
  if (covered == 0 && tableCrc == 0) return CompiledChecksumState::kUnchecked;
  if (covered < kCompiledChecksumField + kFieldSize || size_t{covered} + kTableHeadSize > size)
    Damaged("the checksum table at byte " + std::to_string(covered) + " lies outside the file of " +
            std::to_string(size) + " bytes (cut short?)");
  const uint8_t* table = data + covered;
  if (std::memcmp(table, kTableSignature, sizeof kTableSignature) != 0)
    Damaged("no checksum table at byte " + std::to_string(covered));
  const uint32_t blockSize = Get32(table + 8);
  const uint64_t blocks = Get32(table + 12);
  // Worked out in 64 bits, so a large block count cannot wrap round to a fitting end.
  const uint64_t tableEnd = uint64_t{covered} + kTableHeadSize + 4 * blocks;
  if (tableEnd != size)
    Damaged("the checksum table ends at byte " + std::to_string(tableEnd) + " but the file has " +
            std::to_string(size) + " bytes" + (tableEnd > size ? " (cut short)" : ""));
  if (Crc32c(table, size - covered) != tableCrc) Damaged("the checksum table fails its own checksum");
  // A power of two shares no bit with the number below it: 65536 & 65535 is 0. The lower limit is
  // tested first, so the division never sees a block size of zero.
  if (blockSize < kMinBlockSize || blockSize > kMaxBlockSize || (blockSize & (blockSize - 1)) != 0 ||
      blocks != (uint64_t{covered} + blockSize - 1) / blockSize)
    Damaged("the checksum table's block size " + std::to_string(blockSize) + " and count " + std::to_string(blocks) +
            " do not cover " + std::to_string(covered) + " bytes");
  for (uint64_t b = 0; b < blocks; ++b) {
    const size_t begin = b * blockSize;
    // The last block ends with the covered bytes and may be shorter than the others.
    const size_t end = std::min<size_t>(covered, begin + blockSize);
    if (BlockCrc(data, begin, end) != Get32(table + kTableHeadSize + 4 * b))
      Damaged("bytes " + std::to_string(begin) + " to " + std::to_string(end - 1) + " fail their checksum");
  }
  return CompiledChecksumState::kVerified;
}

}  // namespace zr
