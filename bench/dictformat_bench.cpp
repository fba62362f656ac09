// Speed of the compiled dictionary layout: laying out a dictionary and searching and walking the
// built system dictionary through the checked reader.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_format.h"

namespace {

using namespace zr;

const std::vector<uint8_t>& SystemDictionary() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(ZR_SYSTEM_DICTIONARY, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// A dictionary of n entries, each with one reading and two translations.
CompiledDictModel SyntheticModel(int n) {
  CompiledDictModel m;
  for (int i = 0; i < n; ++i) {
    const std::string word = "word" + std::to_string(i * 7919 % n);
    m.entries.push_back({word, {static_cast<uint32_t>(i)}});
    m.indexRows.push_back({word, static_cast<uint32_t>(i)});
    CompiledFinePOS f;
    f.owner = static_cast<uint32_t>(i);
    f.grammarCode = 22;
    f.paraphrases.resize(2);
    f.paraphrases[0].text = "{" + word + "}";
    f.paraphrases[1].text = "{" + word + "2}";
    m.finePOSes.push_back(std::move(f));
  }
  return m;
}

void BM_WriteDictionary(benchmark::State& state) {
  const CompiledDictModel m = SyntheticModel(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(WriteCompiledDict(m, CompiledDictVersion::k50));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDictionary)->Arg(1000)->Arg(100000);

// Whole-word look-up as the engine does it: a binary search over the index keys.
void BM_LookupSystemDictionary(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = SystemDictionary();
  if (bytes.empty()) {
    state.SkipWithError("system dictionary not built");
    return;
  }
  CompiledDictImage image(bytes.data(), bytes.size(), CompiledDictVersion::k50);
  const char* words[] = {"the", "house", "study", "went", "computer", "quietly", "zyzzyva", "xylophonist"};
  size_t found = 0;
  for (auto _ : state) {
    for (const char* w : words) {
      uint32_t lo = 0, hi = image.Header().indexRowCount;
      while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        if (CompareKeys(image.String(image.IndexKey(mid)), w) < 0) lo = mid + 1;
        else hi = mid;
      }
      found += lo < image.Header().indexRowCount;
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * std::size(words));
}
BENCHMARK(BM_LookupSystemDictionary);

// Every record of the system dictionary read and checked once: entries, readings, CF families
// and translations.
void BM_WalkSystemDictionary(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = SystemDictionary();
  if (bytes.empty()) {
    state.SkipWithError("system dictionary not built");
    return;
  }
  for (auto _ : state) {
    CompiledDictImage image(bytes.data(), bytes.size(), CompiledDictVersion::k50);
    size_t paraphrases = 0;
    for (uint32_t e = 0; image.AllEntriesElement(e) != 0; ++e) {
      CompiledEntryRecord entry = image.Entry(image.AllEntriesElement(e));
      for (int i = 0; i < entry.finePOSCount; ++i) {
        CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(entry, i));
        CompiledFinePOSRecord holder = image.ParaphraseHolder(f);
        for (int k = 0; k < holder.paraphraseCount; ++k)
          paraphrases += image.Paraphrase(image.ParaphraseOfFinePOS(holder, k)).text != 0;
      }
    }
    benchmark::DoNotOptimize(paraphrases);
  }
}
BENCHMARK(BM_WalkSystemDictionary)->Unit(benchmark::kMillisecond);

}  // namespace
