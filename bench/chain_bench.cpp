// Throughput of the plain translator chain in one process, with the pass-through sentence
// translator: the caller's source through the English stages to the caller's sink.
#include <benchmark/benchmark.h>

#include "bench/chain_support.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/translation_preferences.h"
#include "engine/server/zrejb_translator.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/registry/temporary_registry.h"

namespace {

// About 10 MB of English prose in chunks of 64K characters, as a caller would deliver it.
std::vector<std::u16string> EnglishChunks() {
  static const char16_t* const kSentences[] = {
      u"The committee met on Tuesday to review the proposal for the new library. ",
      u"Dr. Brown said the budget of $4.5 million was \"reasonable, given the costs.\" ",
      u"Several members asked whether the site near the river (about 2 km east) could flood! ",
      u"Work is expected to begin in March 2027 and to end within 18 months.\r\n",
      u"Questions may be sent to planning@example.org or by phone at 555-0142?\r\n\r\n",
  };
  std::u16string text;
  const size_t target = 10 * 1024 * 1024;
  for (size_t i = 0; text.size() < target; ++i) text += kSentences[i % std::size(kSentences)];
  return InChunks(text);
}

void BM_PlainChainPassThrough(benchmark::State& state) {
  zr::TemporaryRegistry registry;
  auto loader = std::make_shared<NoDictionaries>();
  auto prefs = BenchPreferences(loader);
  IDispatch* object = static_cast<ITranslationPreferences2*>(prefs.Get());
  const std::vector<std::u16string> chunks = EnglishChunks();
  size_t characters = 0;
  for (const auto& c : chunks) characters += c.size();

  for (auto _ : state) {
    auto source = zr::MakeObject<zr::testing::ChunkSource>(chunks);
    auto sink = zr::MakeObject<CountingSink>();
    InProcessPreferences preferences(object, nullptr, true, loader);
    ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
    chain.RunChain();
    benchmark::DoNotOptimize(sink->characters);
  }
  // The text is ASCII: one character is one byte of English text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * characters));
  state.counters["chars"] = static_cast<double>(characters);
}
BENCHMARK(BM_PlainChainPassThrough)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
