// Speed of the compiled dictionary layout: laying out a dictionary, searching and walking the
// built system dictionary through the checked reader, and opening and searching it as the
// engine does through the dictionary representation.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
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
        if (CompareKeys(image.String(image.IndexKey(mid)), w) < 0)
          lo = mid + 1;
        else
          hi = mid;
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

// Opening the system dictionary: header checks and the mapping of the whole file.
void BM_OpenSystemDictionary(benchmark::State& state) {
  if (SystemDictionary().empty()) {
    state.SkipWithError("system dictionary not built");
    return;
  }
  int32_t entries = 0;
  for (auto _ : state) {
    Dictionary_EX d(new DictionaryRep_EX_50Compiled(open(ZR_SYSTEM_DICTIONARY, O_RDONLY)));
    entries = static_cast<Dictionary_EX::MiscelaneousDictionaryInfoInterface_*>(
                  d.GetInterface(kMiscelaneousDictionaryInfoInterfaceName))
                  ->NumberOfEntries();
  }
  state.counters["entries"] = entries;
  state.counters["file_bytes"] = static_cast<double>(SystemDictionary().size());
}
BENCHMARK(BM_OpenSystemDictionary)->Unit(benchmark::kMicrosecond);

// Headwords of the system dictionary in a fixed random order.
std::vector<std::string> RandomHeadwords(const Dictionary_EX& d, size_t count) {
  std::vector<std::string> all;
  for (auto it = d.Begin(); !it.AtEnd(); it.Advance()) all.push_back(it.Current().GetHeadword());
  std::mt19937 random(12345);
  std::vector<std::string> picked;
  for (size_t i = 0; i < count && !all.empty(); ++i) picked.push_back(all[random() % all.size()]);
  return picked;
}

// Whole-word look-up of known words through the dictionary handle (the cache of the previous
// look-up rarely helps: the words come in random order).
void BM_LookupKnownWords(benchmark::State& state) {
  if (SystemDictionary().empty()) {
    state.SkipWithError("system dictionary not built");
    return;
  }
  Dictionary_EX d(new DictionaryRep_EX_50Compiled(open(ZR_SYSTEM_DICTIONARY, O_RDONLY)));
  const std::vector<std::string> words = RandomHeadwords(d, 4096);
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += !d.Lookup(words[i++ & 4095]).AtEnd();
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupKnownWords);

// Prefix look-up of the first three letters of known words, walking every entry found.
void BM_LookupByPrefix(benchmark::State& state) {
  if (SystemDictionary().empty()) {
    state.SkipWithError("system dictionary not built");
    return;
  }
  Dictionary_EX d(new DictionaryRep_EX_50Compiled(open(ZR_SYSTEM_DICTIONARY, O_RDONLY)));
  std::vector<std::string> prefixes = RandomHeadwords(d, 4096);
  for (std::string& p : prefixes) p = p.substr(0, 3);
  size_t i = 0, entries = 0;
  for (auto _ : state) {
    for (auto it = d.LookupByPrefix(prefixes[i++ & 4095]); !it.AtEnd(); it.Advance()) ++entries;
  }
  state.counters["entries_per_prefix"] = benchmark::Counter(static_cast<double>(entries) / state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupByPrefix);

}  // namespace
