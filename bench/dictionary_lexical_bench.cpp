// Benchmarks of the lexical helpers that run inside every dictionary look-up and translation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/dictionary/translation_inflection.h"
#include "engine/common/japanese_symbols.h"
#include "engine/common/romaji.h"

namespace {

// One probe of a binary search: two words with a common prefix, differing in case.
void BM_CompareRangesNoCaseDBCS(benchmark::State& state) {
  const std::string a = "International Business Machines";
  const std::string b = "international business machinery";
  for (auto _ : state) {
    benchmark::DoNotOptimize(zr::CompareRangesNoCaseDBCS(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()));
  }
}
BENCHMARK(BM_CompareRangesNoCaseDBCS);

void BM_GrammarCodeToTableValue(benchmark::State& state) {
  int code = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zr::GrammarCodeToTableValue(code));
    code = (code + 37) % zr::kGrammarCodeCount;
  }
}
BENCHMARK(BM_GrammarCodeToTableValue);

// "書いている" in Shift-JIS.
const char kWord[] = "\x8f\x91\x82\xa2\x82\xc4\x82\xa2\x82\xe9";

void BM_KanaToRomaji(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zr::KanaToRomajiWithPositions(kWord));
}
BENCHMARK(BM_KanaToRomaji);

// Alternating kinds defeats the one-entry cache, so every call searches the patterns.
void BM_AnalyzeTranslationUncached(benchmark::State& state) {
  int kind = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zr::AnalyzeTranslation(nullptr, nullptr, nullptr, nullptr, kind, kWord));
    kind = 3 - kind;
  }
}
BENCHMARK(BM_AnalyzeTranslationUncached);

void BM_MakeTranslationForm(benchmark::State& state) {
  const std::string stored = "{\x8f\x91}k-";  // {書}k-
  const int symbol = zr::JapaneseSymbolIndex("VCk");
  std::string out;
  for (auto _ : state) {
    zr::MakeTranslationForm(out, stored, symbol, zr::kKindVerb, "Past");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_MakeTranslationForm);

}  // namespace
