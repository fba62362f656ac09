// Look-up speed of the in-memory dictionary with 100,000 entries; each iteration is one look-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/temporary_dictionary.h"

namespace {

constexpr int kEntryCount = 100000;

// Distinct pseudo-words of 5 to 10 letters, mixed case, in no particular order.
std::vector<std::string> MakeWords(int count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::string> words;
  words.reserve(count);
  for (int i = 0; i < count; ++i) {
    std::string word;
    for (int n = i; n > 0 || word.empty(); n /= 26) word += static_cast<char>('a' + n % 26);
    while (word.size() < 5 + random() % 6) word += static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
    words.push_back(word + std::to_string(i % 10));
  }
  return words;
}

struct Fixture {
  Fixture() : words(MakeWords(kEntryCount, 1)), misses(MakeWords(1024, 2)) {
    dictionary.CreateTemporary();
    for (const auto& word : words) dictionary.AddEntry(word).AddFinePOS().AddParaphrase();
    for (auto& miss : misses) miss += "#";  // no headword contains '#'
    std::shuffle(words.begin(), words.end(), std::mt19937(3));
  }
  Dictionary_EX dictionary;
  std::vector<std::string> words;
  std::vector<std::string> misses;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// One look-up per iteration, cycling through the first `count` keys.
void LookupEach(benchmark::State& state, const std::vector<std::string>& keys, size_t count) {
  const Dictionary_EX& dictionary = Shared().dictionary;
  size_t i = 0;
  for (auto _ : state) {
    ForwardIterator<Entry_EX> found = dictionary.Lookup(keys[i++ % count]);
    benchmark::DoNotOptimize(found.AtEnd());
  }
  state.SetItemsProcessed(state.iterations());
}

// Hits on every headword in random order: most of the tree path misses the cache.
void BM_TemporaryLookupHit(benchmark::State& state) { LookupEach(state, Shared().words, Shared().words.size()); }
BENCHMARK(BM_TemporaryLookupHit);

// Hits among 1024 headwords only, so that the tree path stays in the cache.
void BM_TemporaryLookupHitWarm(benchmark::State& state) { LookupEach(state, Shared().words, 1024); }
BENCHMARK(BM_TemporaryLookupHitWarm);

void BM_TemporaryLookupMiss(benchmark::State& state) { LookupEach(state, Shared().misses, Shared().misses.size()); }
BENCHMARK(BM_TemporaryLookupMiss);

// A hit followed by the walk a parser makes: entry, its fine POSes and their paraphrases.
void BM_TemporaryLookupAndWalk(benchmark::State& state) {
  Fixture& f = Shared();
  size_t i = 0;
  for (auto _ : state) {
    int paraphrases = 0;
    for (auto e = f.dictionary.Lookup(f.words[i++ % f.words.size()]); !e.AtEnd(); e.Advance())
      for (auto fp = e.Current().GetFinePOSes(); !fp.AtEnd(); fp.Advance())
        for (auto p = fp.Current().GetParaphrases(); !p.AtEnd(); p.Advance()) ++paraphrases;
    benchmark::DoNotOptimize(paraphrases);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TemporaryLookupAndWalk);

}  // namespace
