// The cost of the block checksums of compiled dictionaries: checking the built system dictionary
// as the engine does at every open (in memory, so that disk reads do not count), and opening it
// with the check against opening an unchecked copy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_checksums.h"
#include "engine/dictionary/compiled_dictionary.h"

namespace {

using namespace zr;

// The system dictionary with its checksum table (made here when the built file has none).
const std::vector<uint8_t>& CheckedSystemDictionary() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(ZR_SYSTEM_DICTIONARY, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!b.empty() && VerifyCompiledChecksums(b.data(), b.size()) == CompiledChecksumState::kUnchecked)
      AppendCompiledChecksums(b);
    return b;
  }();
  return bytes;
}

void BM_VerifySystemDictionaryChecksums(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = CheckedSystemDictionary();
  if (bytes.empty()) return state.SkipWithError("system dictionary not built");
  for (auto _ : state) benchmark::DoNotOptimize(VerifyCompiledChecksums(bytes.data(), bytes.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_VerifySystemDictionaryChecksums)->Unit(benchmark::kMillisecond);

// Opening a file of the system dictionary (from the page cache) with and without the table:
// state.range(0) 1 checked, 0 unchecked.
void BM_OpenSystemDictionaryFile(benchmark::State& state) {
  std::vector<uint8_t> bytes = CheckedSystemDictionary();
  if (bytes.empty()) return state.SkipWithError("system dictionary not built");
  if (state.range(0) == 0) {
    uint32_t covered = 0;  // the checksum table's offset: where the records end
    std::memcpy(&covered, bytes.data() + kCompiledChecksumField, sizeof covered);
    bytes.resize(covered);
    std::fill(bytes.begin() + kCompiledChecksumField, bytes.begin() + kCompiledChecksumField + 8, 0);
  }
  const std::string path = "/tmp/zr-dictchecksum-bench-" + std::to_string(getpid()) + ".sdej";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (auto _ : state) {
    Dictionary_EX d(new DictionaryRep_EX_50Compiled(open(path.c_str(), O_RDONLY)));
    benchmark::DoNotOptimize(d.GetDictionaryID());
  }
  std::remove(path.c_str());
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_OpenSystemDictionaryFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
