// The workbench's entry list under a large look-up: 200,000 results filed under 40,000 headings
// arriving in scattered order, a fifth of them joining a line that already has their
// translation; then Select All and the selected records read back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "dictworkbench/panes/entry_list_model.h"
#include "dictworkbench/panes/tests/pane_fakes.h"

namespace {

std::u16string Text(const char* prefix, long number) {
  std::string text = prefix + std::to_string(number);
  return std::u16string(text.begin(), text.end());
}

// Five results per heading: four translations, the fifth repeating the first.
const std::vector<CachedEntryRef>& Results() {
  static const std::vector<CachedEntryRef> results = [] {
    constexpr long kResults = 200000, kPerHeading = 5, kHeadings = kResults / kPerHeading;
    std::vector<CachedEntryRef> made;
    made.reserve(kResults);
    for (long i = 0; i < kResults; ++i) {
      const long heading = (i / kPerHeading * 7919) % kHeadings, k = i % kPerHeading;
      CachedEntryRef record = CachedEntryRef::Make(nullptr);
      record->title = Text("word", heading) + u" (n)";
      record->translationText = Text("yaku", k == kPerHeading - 1 ? 0 : k);
      made.push_back(record);
    }
    return made;
  }();
  return results;
}

void BM_FileLookupResults(benchmark::State& state) {
  pane_testing::FixedHost host;
  const auto& results = Results();
  for (auto _ : state) {
    EntryListModel list(host);
    list.BeginLookup();
    for (const CachedEntryRef& record : results) list.AddLookupResult(record, {});
    list.EndLookup();
    benchmark::DoNotOptimize(list.GetLineCount());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(results.size()));
}
BENCHMARK(BM_FileLookupResults)->Unit(benchmark::kMillisecond);

void BM_SelectAllAndReadBack(benchmark::State& state) {
  pane_testing::FixedHost host;
  EntryListModel list(host);
  for (const CachedEntryRef& record : Results()) list.AddLookupResult(record, {});
  benchmark::DoNotOptimize(list.RowCount());
  for (auto _ : state) {
    list.SelectAll(true);
    benchmark::DoNotOptimize(list.GetSelectedEntries().size());
    list.SelectAll(false);
  }
}
BENCHMARK(BM_SelectAllAndReadBack)->Unit(benchmark::kMillisecond);

}  // namespace
