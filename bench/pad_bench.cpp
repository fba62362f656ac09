// The translation pad's marks over a large translation: Select All over about 1 MB of translated
// text (the look-ups of the selection's ends and both panes' ranges), a caret move, and the
// offset map each text change builds.
#include <benchmark/benchmark.h>

#include "translationpad/sentence_records.h"

namespace glanceword {

namespace {

// About `bytes` of translated text: sentences of four words, one per line, each with a pair
// per word.
struct LargeTranslation {
  explicit LargeTranslation(size_t bytes) {
    const std::u16string sentence = u"I saw a man.\r\n";
    const std::u16string translated = u"私は男を見た。\r\n";
    records.Start(std::u16string());
    while (paneOutput.size() * 2 < bytes) {
      SentenceRecord record{sentence, translated, {}};
      const uint32_t words[][4] = {{0, 1, 0, 1}, {2, 3, 4, 2}, {8, 3, 2, 1}};
      for (const auto& w : words) {
        SharedWordEntry pair;
        pair.sourceWords = {{w[0], w[1]}};
        pair.targetWords = {{w[2], w[3]}};
        record.pairs.push_back(pair);
      }
      records.Append(record);
      paneSource += u"I saw a man.\n";
      paneOutput += u"私は男を見た。\n";
    }
  }
  SentenceRecords records;
  std::u16string paneSource, paneOutput;
};

const LargeTranslation& Translation() {
  static const LargeTranslation translation(1 << 20);
  return translation;
}

void BM_SelectAllMarks(benchmark::State& state) {
  const LargeTranslation& t = Translation();
  const LineEndOffsetMap source(t.paneSource), target(t.paneOutput);
  for (auto _ : state) {
    SelectionLookups found =
        LookUpSelection(t.records, PaneSide::kTranslation, 0, static_cast<uint32_t>(t.paneOutput.size()), target);
    benchmark::DoNotOptimize(HighlightRanges(t.records, found.first, found.last, PaneSide::kSource, source));
    benchmark::DoNotOptimize(HighlightRanges(t.records, found.first, found.last, PaneSide::kTranslation, target));
  }
}
BENCHMARK(BM_SelectAllMarks)->Unit(benchmark::kMillisecond);

void BM_CaretMoveLookUp(benchmark::State& state) {
  const LargeTranslation& t = Translation();
  const LineEndOffsetMap source(t.paneSource), target(t.paneOutput);
  uint32_t caret = 0;
  for (auto _ : state) {
    caret = (caret + 7919) % static_cast<uint32_t>(t.paneSource.size());
    SelectionLookups found = LookUpSelection(t.records, PaneSide::kSource, caret, caret, source);
    benchmark::DoNotOptimize(HighlightRanges(t.records, found.first, found.last, PaneSide::kTranslation, target));
  }
}
BENCHMARK(BM_CaretMoveLookUp)->Unit(benchmark::kMicrosecond);

void BM_OffsetMapOfTheTranslation(benchmark::State& state) {
  const LargeTranslation& t = Translation();
  for (auto _ : state) benchmark::DoNotOptimize(LineEndOffsetMap(t.paneOutput));
}
BENCHMARK(BM_OffsetMapOfTheTranslation)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace glanceword
