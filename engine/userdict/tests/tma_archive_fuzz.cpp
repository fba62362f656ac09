// libFuzzer target: opens arbitrary bytes as a translation-memory archive, looks records up,
// walks them, adds one and searches by similarity. Damage may only raise the archive's
// documented errors, never crash or hang.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/userdict/tbe_file.h"
#include "engine/userdict/tm_similarity.h"

namespace {

void Exercise(const std::string& path) {
  TBE_File archive(nullptr, &MillrunFileHelper());
  archive.Open(path, true, 1);
  TMARecord record;
  std::string key = "The meeting is at 3 pm.";
  archive.FindExact(key, record, TrieDirection::kForward);
  for (int i = 0; i < 50 && archive.NextRecord(record); ++i) {
  }
  archive.CountRecords();
  TranslationMemorySet set;
  std::vector<TMARecord> results;
  std::vector<uint32_t> seen;
  key = "The meeting is at 5 pm.";
  FindSimilar(archive, set, key, results, seen, 50, TrieDirection::kBackward);
  TMARecord added;
  added.sourceText = "A new sentence.";
  added.translation22 = "x";
  archive.AddRecord(added.sourceText, added);
  if (added.forwardNode != 0) archive.DeleteRecord(added);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/dev/shm/tma-fuzz-" + std::to_string(getpid()) + ".tma";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  try {
    Exercise(path);
  } catch (const TBE_File::TBEBadFileErrorException&) {
  } catch (const TBE_File::TBEWrongCharacterSetErrorException&) {
  } catch (const TBE_File::TBEOldArchiveFormatErrorException&) {
  } catch (const FileException&) {
  }
  unlink((path + ".bak").c_str());
  return 0;
}
