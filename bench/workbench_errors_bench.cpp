// The Errors window under a large import: 10,000 errors logged through the workbench's error sink
// about 5,000 entries (every entry named twice, so half the errors merge into a row), then the
// idle pass that shows the window.
#include <benchmark/benchmark.h>

#include <vector>

#include "dictworkbench/errors/tests/error_fakes.h"

namespace {

using workbench::testing::FakeDetails;
using workbench::testing::FakeUDEntry;

void BM_LogImportErrors(benchmark::State& state) {
  constexpr int kEntries = 5000;
  std::vector<zr::ComPtr<FakeUDEntry>> entries;
  std::vector<zr::ComPtr<FakeDetails>> details;
  for (int i = 0; i < kEntries; ++i) {
    entries.push_back(zr::ComPtr<FakeUDEntry>::Adopt(new FakeUDEntry(u"word")));
    details.push_back(zr::ComPtr<FakeDetails>::Adopt(
        new FakeDetails(static_cast<IDictionaryLookupResultEntry_UDEntry*>(entries.back().Get()))));
  }
  VARIANT empty;
  VariantInit(&empty);
  for (auto _ : state) {
    workbench::testing::FakeOwner owner;
    workbench::testing::FakeView view;
    workbench::ErrorLoggingWindow window(owner, view);
    auto sink = zr::ComPtr<workbench::UDTranslationErrorHelperClass>::Adopt(
        new workbench::UDTranslationErrorHelperClass(true, u"mine", &window));
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < kEntries; ++i) {
        VARIANT arg1;
        VariantInit(&arg1);
        arg1.vt = VT_DISPATCH;
        arg1.pdispVal = static_cast<IUDValidationErrorDetails*>(details[i].Get());
        sink->LogError(round == 0 ? 3 : 4, 120 + round, arg1, empty, empty, empty, nullptr);
      }
    }
    window.UpdateOnIdle();
    benchmark::DoNotOptimize(window.Errors().size());
  }
  state.counters["errors"] = benchmark::Counter(2.0 * kEntries * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LogImportErrors)->Unit(benchmark::kMillisecond);

}  // namespace
