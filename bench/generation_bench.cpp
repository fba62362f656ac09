// Whole translation in one process: the English of the development sample (one sentence a line)
// through a full chain with the build's system dictionary and grammar, semantic and transfer
// tables into Japanese, counted in sentences per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/server/dictionary_loading.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/translation_preferences.h"
#include "engine/server/zrejb_translator.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"

namespace {

// The English column of dev.tsv, one line a sentence; ZR_EVAL_DIR in the environment names
// another folder than the one beside the checkout.
std::vector<std::u16string> DevSentences() {
  const char* folder = std::getenv("ZR_EVAL_DIR");
  std::ifstream file(std::string(folder ? folder : ZR_EVAL_DIR) + "/dev.tsv");
  std::vector<std::u16string> lines;
  for (std::string line; std::getline(file, line);)
    lines.push_back(zr::Utf8ToUtf16(line.substr(0, line.find('\t')) + "\n"));
  return lines;
}

void BM_TranslateDevSample(benchmark::State& state) {
  const std::vector<std::u16string> sentences = DevSentences();
  if (sentences.empty()) {
    state.SkipWithError("no dev.tsv (set ZR_EVAL_DIR)");
    return;
  }
  zr::TemporaryRegistry registry;
  auto loader = std::make_shared<EngineDictionaryLoader>(ZR_SHARE_DIR);
  auto prefs = zr::MakeObject<TranslationPreferences>(loader);
  IDispatch* object = static_cast<ITranslationPreferences2*>(prefs.Get());
  FillDefaultPreferences(PreferencesAccessor(object));
  PreferencesAccessor(object).SetPreference(std::string_view("UseLearning"), std::string_view("0"));
  size_t characters = 0;
  for (auto _ : state) {
    auto source = zr::MakeObject<zr::testing::ChunkSource>(sentences);
    auto sink = zr::MakeObject<zr::testing::PlainSink>();
    InProcessPreferences preferences(object, nullptr, true, loader);
    ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
    chain.RunChain();
    characters = sink->All().size();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * sentences.size()));
  state.counters["sentences/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * sentences.size()), benchmark::Counter::kIsRate);
  state.counters["output chars"] = static_cast<double>(characters);
}
BENCHMARK(BM_TranslateDevSample)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
