// Saving, loading and decoding a default preference set, as front ends and translations do.
#include <benchmark/benchmark.h>

#include "engine/server/preference_decoding.h"
#include "engine/server/translation_preferences.h"
#include "platform/com/memory_stream.h"

namespace {

// Times three operations on a preference set filled with defaults: writing it to a memory stream,
// reading it back, and rebuilding its decoded record. Each benchmark function gets its own set
// from DefaultSet before its timed loop, so filling in the defaults is not counted. The set is
// built over a loader whose methods do nothing, which keeps dictionary loading out of the figures.
class NoDictionaries : public DictionaryLoader {
 public:
  void LoadDictionaries(const PreferencesAccessor&, IUnknown*, DecorePrefs&) const override {}
  void OpenAndRelease(const std::string&, IUnknown*) const override {}
};

zr::ComPtr<TranslationPreferences> DefaultSet() {
  auto prefs = zr::MakeObject<TranslationPreferences>(std::make_shared<NoDictionaries>());
  FillDefaultPreferences(PreferencesAccessor(static_cast<ITranslationPreferences2*>(prefs.Get())));
  return prefs;
}

void BM_SaveDefaultSet(benchmark::State& state) {
  auto prefs = DefaultSet();
  for (auto _ : state) {
    // A new stream for each pass means every save starts at position zero of an empty stream;
    // creating and releasing it is part of the measured time.
    zr::ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
    benchmark::DoNotOptimize(prefs->Save(stream.Get(), FALSE));
  }
}
BENCHMARK(BM_SaveDefaultSet);

void BM_LoadDefaultSet(benchmark::State& state) {
  auto prefs = DefaultSet();
  zr::ComPtr<IStream> stream;
  CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
  prefs->Save(stream.Get(), FALSE);
  for (auto _ : state) {
    LARGE_INTEGER start{};
    // Saving, and each load after it, leaves the position past the data, so without this rewind
    // the load would start at the end.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    benchmark::DoNotOptimize(prefs->Load(stream.Get()));
  }
}
BENCHMARK(BM_LoadDefaultSet);

// Building the cached record without dictionaries: the decoding cost a translation pays after a
// change of its preferences.
void BM_DecodeDefaultSet(benchmark::State& state) {
  auto prefs = DefaultSet();
  for (auto _ : state) {
    prefs->IncrementChangeCount();
    std::shared_ptr<const DecorePrefs> record;
    benchmark::DoNotOptimize(prefs->GetCachedDecorePrefs(nullptr, &record, TRUE));
  }
}
BENCHMARK(BM_DecodeDefaultSet);

}  // namespace
