// Weights-file save and load with 10,000 weights, and one spelling-suggestion request.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/dictionary/learning_statistics.h"
#include "engine/dictionary/spelling_suggestions.h"

namespace {

using StatsFile = Dictionary_EX_70Compiled_LearningInterface_Helper::StatsFile;

constexpr int kWeights = 10000;

std::string BenchPath() {
  return (std::filesystem::temp_directory_path() / ("zr_learning_bench_" + std::to_string(getpid()) + ".xml")).string();
}

void FillWeights(StatsFile* file) {
  for (int i = 0; i < kWeights; ++i) {
    std::string word = "word" + std::to_string(i);
    std::string key = std::to_string(i * 7);
    file->Set({std::u16string(word.begin(), word.end()), u"O0po", std::u16string(key.begin(), key.end())}, i * 0.5f);
  }
}

// One iteration: the last holder lets go, so the whole document is built and written.
void BM_WeightsFileSave(benchmark::State& state) {
  std::string path = BenchPath();
  for (auto _ : state) {
    state.PauseTiming();
    auto file = std::make_unique<Dictionary_EX_70Compiled_LearningInterface_Helper::StatsFileHandle>(
        StatsFile::Obtain(path.c_str(), nullptr));
    (*file)->ClearAll();
    FillWeights(file->get());
    state.ResumeTiming();
    file.reset();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WeightsFileSave)->Unit(benchmark::kMillisecond);

// One iteration: the file is opened and its document parsed into the table.
void BM_WeightsFileLoad(benchmark::State& state) {
  std::string path = BenchPath();
  {
    auto file = StatsFile::Obtain(path.c_str(), nullptr);
    FillWeights(file.get());
  }
  for (auto _ : state) {
    auto file = StatsFile::Obtain(path.c_str(), nullptr);
    benchmark::DoNotOptimize(file.get());
    state.PauseTiming();  // leave out the write on release
    { auto holder = std::move(file); }
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WeightsFileLoad)->Unit(benchmark::kMillisecond);

void BM_SpellingSuggestion(benchmark::State& state) {
  std::vector<std::string> list;
  SuggestSpellings("definately", 10, list);  // starts the component
  for (auto _ : state) benchmark::DoNotOptimize(SuggestSpellings("definately", 10, list));
}
BENCHMARK(BM_SpellingSuggestion)->Unit(benchmark::kMicrosecond);

}  // namespace
