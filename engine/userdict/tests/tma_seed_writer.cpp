// Writes the seeds of the archive fuzz target into a folder, with the archive's own writer, so
// that they always have the current format: a new archive, a few records in every style, one
// changed many times (free blocks, reused blocks), and three made from those on purpose: left
// interrupted, written before records had checksums, and with a damaged block.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/common/byte_order.h"
#include "engine/userdict/tbe_file.h"

namespace {

// Reads in binary mode, so the offsets that main later patches match those in the file on disk.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates first, so an empty string leaves a file of length zero, which is how main prepares the
// paths before opening archives on them.
bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

TMARecord Record(const std::string& source, const char* t23, const char* t22, const char* t21) {
  TMARecord record;
  record.sourceText = source;
  record.translation23 = t23;
  record.translation22 = t22;
  record.translation21 = t21;
  return record;
}

// Takes the record by value, so the caller's copy keeps its fields whatever AddRecord writes into
// its argument. A refused record becomes an exception, which main reports before it exits with 1.
void Add(TBE_File& archive, TMARecord record) {
  if (!archive.AddRecord(record.sourceText, record)) throw std::runtime_error("not stored: " + record.sourceText);
}

// The offset of the first record block.
size_t FirstBlock(const std::string& bytes) {
  // The header keeps this offset as a big-endian 32-bit number in bytes 16 to 19, so bytes must
  // hold at least 20 bytes.
  return zr::ReadU32BE(reinterpret_cast<const uint8_t*>(bytes.data() + 16));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tma_seed_writer FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  try {
    const std::string empty = folder + "/empty.tma", few = folder + "/few.tma", changed = folder + "/changed.tma";
    // Emptying the files first keeps records of an earlier run out of the new seeds.
    for (const std::string& path : {empty, few, changed}) WriteFile(path, "");
    TBE_File().Open(empty, true, 1);
    {
      // The inner block ends this archive's life before ReadFile looks at the same file below.
      TBE_File archive;
      archive.Open(few, true, 1);
      Add(archive, Record("The meeting is at 3 pm.",
                          "\x89\xef\x8b\x63\x82\xcd\x8c\xdf\x8c\xe3\x82\x52\x8e\x9e\x82\xc5\x82\xb7\x81\x42", "", ""));
      Add(archive, Record("The meeting is on Monday.", "", "\x89\xef\x8b\x63\x82\xcd\x8c\x8e\x97\x6a\x93\xfa", ""));
      Add(archive, Record("\"Stop!\"", "", "", "\x81\x75\x8e\x7e\x82\xdc\x82\xea\x81\x49\x81\x76"));
      Add(archive, Record("Birds fly south.", "a", "b", "c"));
      Add(archive, Record("ab", "x", "", ""));
      Add(archive, Record("abc", "y", "", ""));
    }
    {
      TBE_File archive;
      archive.Open(changed, true, 1);
      for (int k = 0; k < 30; ++k) Add(archive, Record("Sentence " + std::to_string(k) + ".", "t", "", ""));
      // Deletes the ten sentences 0, 3, ..., 27. FindExact fills the record that DeleteRecord then
      // needs.
      for (int k = 0; k < 30; k += 3) {
        std::string key = "Sentence " + std::to_string(k) + ".";
        TMARecord record;
        if (archive.FindExact(key, record, TrieDirection::kForward)) archive.DeleteRecord(record);
      }
      // Adds 1, 7, 13, 19 and 25 again with longer text. None is a multiple of 3, so these sources
      // were not among the deleted ones.
      for (int k = 1; k < 30; k += 6)
        Add(archive, Record("Sentence " + std::to_string(k) + ".", "a much longer translation than before", "", ""));
    }
    const std::string fewBytes = ReadFile(few);
    std::string interrupted = fewBytes, unchecked = fewBytes, damaged = fewBytes;
    interrupted[9] = 1;  // the update flag
    // Walks from block to block by the big-endian 16-bit length at the start of each, clearing the
    // checksum in bytes 12 to 15. The bound of 24 bytes keeps both accesses inside the string.
    for (size_t at = FirstBlock(unchecked); at + 24 <= unchecked.size();) {
      std::memset(unchecked.data() + at + 12, 0, 4);
      at += zr::ReadU16BE(reinterpret_cast<const uint8_t*>(unchecked.data() + at));
    }
    const size_t first = FirstBlock(damaged);
    const size_t second = first + zr::ReadU16BE(reinterpret_cast<const uint8_t*>(damaged.data() + first));
    // Clears the start of the second block, its length and checksum included, while the header and
    // the first block stay whole.
    std::memset(damaged.data() + second, 0, 20);
    if (!WriteFile(folder + "/interrupted.tma", interrupted) || !WriteFile(folder + "/unchecked.tma", unchecked) ||
        !WriteFile(folder + "/damaged.tma", damaged))
      throw std::runtime_error("cannot write the seeds in " + folder);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tma_seed_writer: %s\n", failure.what());
    return 1;
  } catch (...) {
    // Catches what is thrown without deriving from std::exception.
    std::fprintf(stderr, "tma_seed_writer: the archive writer failed\n");
    return 1;
  }
  return 0;
}
