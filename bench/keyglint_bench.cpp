// Keyglint's word steps over a large translation: Right from word to word across about 10,000
// characters of 500 translated sentences, one step and a hundred.
#include <benchmark/benchmark.h>

#include "popuptranslator/sentence_records.h"

namespace keyglint {

namespace {

// 500 sentences of 20 characters (CR LF included), eight words each, recorded as the engine
// writes them.
struct LargeTranslation {
  LargeTranslation() {
    const std::u16string source = u"Yesterday I saw a tall man before the station.\r\n";
    const std::u16string output = u"私は昨日駅の前で背の高い男を見たよ。\r\n";
    const uint32_t words[][4] = {{10, 1, 0, 1}, {0, 9, 2, 2},   {38, 7, 4, 1},  {31, 6, 6, 1},
                                 {18, 4, 8, 1}, {18, 4, 10, 2}, {23, 3, 12, 1}, {12, 3, 14, 2}};
    std::u16string all;
    for (int i = 0; i < 500; ++i) all += source;
    records.Start(all);
    SentenceWordInfo entries;
    for (const auto& w : words) {
      SharedWordEntry entry;
      entry.sourceWords = {{w[0], w[1]}};
      entry.targetWords = {{w[2], w[3]}};
      entries.push_back(entry);
    }
    SentenceWordArrays arrays;
    PackSentenceWordInfo(entries, arrays);
    for (int i = 0; i < 500; ++i)
      paneLength += static_cast<uint32_t>(
          records.RecordTranslatedSentence(arrays.Data(), static_cast<int32_t>(source.size()), output).size());
  }
  // One Right: the next word after `end`, from the start again after the last.
  uint32_t Right(uint32_t end) const {
    const auto word = records.FindWordNear(end, true, paneLength);
    return word ? word->end : 0;
  }
  TranslationRecords records;
  uint32_t paneLength = 0;
};

void BM_RightStep(benchmark::State& state) {
  static const LargeTranslation translation;
  uint32_t end = 0;
  for (auto _ : state) {
    end = translation.Right(end);
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(BM_RightStep)->Unit(benchmark::kMicrosecond);

void BM_HundredRightSteps(benchmark::State& state) {
  static const LargeTranslation translation;
  for (auto _ : state) {
    // From the middle of the text, as a user far into it.
    uint32_t end = translation.paneLength / 2;
    for (int i = 0; i < 100; ++i) end = translation.Right(end);
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(BM_HundredRightSteps)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace keyglint
