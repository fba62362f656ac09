// One word's alternatives through the engine program from another process, as the pad's hover and
// context menu collect them each time they show: the engine's information on "saw" in "I saw a
// man.", its count, and each other translation generated without learning.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/private_local_servers.h"
#include "platform/kernel/code_pages.h"
#include "translationpad/pad_engine_owner.h"
#include "translationpad/pad_translation.h"
#include "translationpad/pad_words.h"
#include "translationpad/tests/locked_pad_panes.h"

namespace glanceword {

namespace {

void BM_OneWordsAlternatives(benchmark::State& state) {
  PrivateLocalServers servers{ZR_VERBATRIX};
  PadEngineOwner owner(true);
  owner.SetSilent(true);
  LockedPadPanes panes;
  {
    PadTranslation pad(owner, panes, [] { return 1000u; });
    pad.SetSourceText(u"I saw a man.");
    pad.DoIdleWork(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (panes.Translation().find(u"。") == std::u16string::npos && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::unique_lock lock(panes.mutex);
    const LineEndOffsetMap source(u"I saw a man.");
    const SelectionLookups saw = LookUpSelection(pad.Records(), PaneSide::kSource, 2, 5, source);
    zr::ComPtr<IDispatch> engine = owner.GetSuite().HeldEngine();
    if (!saw.found || !engine) {
      state.SkipWithError("the engine gave no translation of \"saw\"");
    } else {
      const SentenceRecord& record = pad.Records().Records()[static_cast<size_t>(saw.first.sentence)];
      const AlternateWordInterfaces interfaces = AlternateWordInterfaces::Query(engine.Get());
      size_t listed = 0;
      for (auto _ : state) {
        WordInformation info = DescribeWord(pad.Records(), saw.first);
        std::vector<std::u16string> texts{saw.first.targetWord};
        std::vector<LONG> indexes;
        CollectAlternativeTexts(record, texts, interfaces, info, indexes);
        listed = texts.size() - 1;
        benchmark::DoNotOptimize(texts.data());
      }
      state.counters["alternatives"] = static_cast<double>(listed);
      if (listed == 0) state.SkipWithError("the engine offered no alternatives for \"saw\"");
    }
  }
  owner.ReleaseCurrentEngineObjects();
}
BENCHMARK(BM_OneWordsAlternatives)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace glanceword
