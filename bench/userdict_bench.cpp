// User-dictionary files: opening a dictionary of 50,000 entries, exact look-ups through the
// inflection index, and paging through the group-leader index end to end (linear in its size).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/userdict/ud_file.h"

namespace {

std::u16string Word(int i) {
  std::string text = "w" + std::to_string(i * 7919 % 1000003);
  return std::u16string(text.begin(), text.end());
}

// A dictionary of `count` nouns (with plurals), made once per size in memory-backed storage so
// that making it does not wait for the disk.
const std::string& DictionaryOf(int count) {
  static std::map<int, std::string> paths;
  auto found = paths.find(count);
  if (found != paths.end()) return found->second;
  std::filesystem::path folder =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string path =
      (folder / ("zr_userdict_bench_" + std::to_string(getpid()) + "_" + std::to_string(count))).string();
  std::filesystem::remove(path);
  {
    UDFile_EX_50 file(path, true);
    for (int i = 0; i < count; ++i) {
      UDEntryInOSS_EX entry;
      entry.SetPartOfSpeech(3);
      entry.SetSourceInflection(0, Word(i));
      entry.SetSourceInflection(1, Word(i) + u"s");
      entry.SetTranslation(i % 2 ? u"猫" : u"犬");
      file.AddEntry(entry);
    }
  }
  static struct Cleanup {
    ~Cleanup() {
      for (auto& [count, path] : paths) std::filesystem::remove(path);
    }
  } cleanup;
  return paths[count] = path;
}

void BM_OpenDictionary(benchmark::State& state) {
  const std::string& path = DictionaryOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    UDFile_EX_50 file(path, false);
    benchmark::DoNotOptimize(file.EntryCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenDictionary)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ExactLookup(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  UDFile_EX_50 file(DictionaryOf(count), false);
  std::mt19937 random(1);
  for (auto _ : state) {
    auto entries = file.LookupEntries(Word(static_cast<int>(random() % count)) + u"s");
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExactLookup)->Arg(50000);

// Pages of 20 entries, each reached by a jump to its position and told its index, as a list
// view pages; the time per entry stays flat as the dictionary grows.
void BM_PageThroughIndex(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  UDFile_EX_50 file(DictionaryOf(count), false);
  for (auto _ : state) {
    RandomAccessIterator<UDEntryInOSS_EX> it = file.BeginEntries();
    for (size_t page = 0; page * 20 < it.Count(); ++page) {
      it.MoveTo(page * 20);
      benchmark::DoNotOptimize(it.Index());
      for (int row = 0; row < 20 && !it.AtEnd(); ++row, it.Advance()) benchmark::DoNotOptimize(it.Current());
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PageThroughIndex)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
