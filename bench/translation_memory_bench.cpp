// Translation-memory archives: exact and similarity look-up in an archive of 100,000 sentences.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/userdict/tbe_file.h"
#include "engine/userdict/tm_similarity.h"

namespace {

constexpr int kSentences = 100000;

const char* const kWords[] = {"meeting", "report",  "customer", "order",   "invoice", "server", "window",
                              "printer", "manager", "team",     "project", "budget",  "office", "train"};

// The number i seeds the generator, so the same i gives the same sentence each time and the
// benchmarks can rebuild a stored key without keeping 100,000 strings. The six picked words may
// repeat between sentences; the closing number is what makes each one distinct.
std::string Sentence(int i) {
  std::mt19937 random(static_cast<unsigned>(i));
  std::string text = "The";
  for (int w = 0; w < 6; ++w) text += std::string(" ") + kWords[random() % std::size(kWords)];
  return text + " number " + std::to_string(i) + ".";
}

// The archive is built once per run, in memory-backed storage.
TBE_File& Archive() {
  // The lambda runs on the first call only. Both benchmarks call Archive() ahead of their timing
  // loops, so the cost of adding the records stays out of the reported times.
  static std::unique_ptr<TBE_File> archive = [] {
    std::string folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    // The process id in the name keeps two runs at the same time from sharing a file.
    std::string path = folder + "/tm-bench-" + std::to_string(getpid()) + ".tma";
    std::ofstream(path).close();
    auto file = std::make_unique<TBE_File>();
    file->Open(path, true, 1);
    for (int i = 0; i < kSentences; ++i) {
      TMARecord record;
      record.sourceText = Sentence(i);
      record.translation23 = "\x89\xef\x8b\x63 " + std::to_string(i);
      file->AddRecord(record.sourceText, record);
    }
    std::filesystem::remove(path);  // the open handle keeps it until the program ends
    return file;
  }();
  return *archive;
}

void BM_ExactLookup(benchmark::State& state) {
  TBE_File& archive = Archive();
  int i = 0;
  for (auto _ : state) {
    // The remainder keeps the key among the stored sentences: the 100,001st pass asks for sentence
    // 0 again. Building the key, including seeding its generator, is part of the measured time.
    std::string key = Sentence(i++ % kSentences);
    TMARecord record;
    benchmark::DoNotOptimize(archive.FindExact(key, record, TrieDirection::kForward));
  }
}
BENCHMARK(BM_ExactLookup);

void BM_SimilarityLookup(benchmark::State& state) {
  TBE_File& archive = Archive();
  TranslationMemorySet set;
  int i = 0;
  for (auto _ : state) {
    // A stored sentence with one word changed.
    std::string key = Sentence(i++ % kSentences);
    // Stored sentences start with "The", so "The team ..." becomes "A team ...", which equals none
    // of them and has to be found by similarity.
    key.erase(0, 3);
    key.insert(0, 1, 'A');
    std::vector<TMARecord> results;
    std::vector<uint32_t> seen;
    // The set outlives the pass, unlike results and seen, so it is emptied before each search.
    set.ClearMatches();
    FindSimilar(archive, set, key, results, seen, 60, TrieDirection::kBackward);
    benchmark::DoNotOptimize(results.size());
  }
}
BENCHMARK(BM_SimilarityLookup);

}  // namespace
