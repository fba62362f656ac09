// Look-ups through the full rewriting rule chain (hyphen, affix, morphology, case) over the
// system dictionary, or over a 100,000-entry temporary dictionary when the build made none;
// each iteration is one look-up with all its entries visited.
#include <benchmark/benchmark.h>

#include <fcntl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/rewriting_dictionary.h"

namespace {

// Surface forms that take different paths: listed words, inflected forms, plurals, case
// changes, hyphens, spelling variants, 'Mc' names and words no rule leads to.
const std::vector<std::string> kWords = {
    "the",        "studies",    "stopped", "Apple",   "colour",           "re-enter", "running",    "children",
    "e-mail",     "McDonald",   "cats",    "went",    "analyses",         "centre",   "knives",     "The",
    "computer",   "well-known", "Boys",    "ladies",  "organisation",     "was",      "dictionary", "zorvanders",
    "translated", "English",    "JAPAN",   "theatre", "state-of-the-art", "quickly",  "xqzzy",      "programmes",
};

struct SystemFixture {
  SystemFixture() {
    if (std::filesystem::exists(ZR_SYSTEM_DICTIONARY)) {
      int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
      if (fd >= 0) wrapped = Dictionary_EX(new DictionaryRep_EX_50Compiled(fd));
    }
    if (wrapped.IsNull()) {
      // Stand-in when the system dictionary was not built: pseudo-words plus the sample words.
      wrapped.CreateTemporary();
      wrapped.SetDictionaryID(1);
      for (int i = 0; i < 100000 - static_cast<int>(kWords.size()); ++i) {
        std::string word;
        for (int n = i; n > 0 || word.empty(); n /= 26) word += static_cast<char>('a' + n % 26);
        wrapped.AddEntry(word + "q").AddFinePOS().AddParaphrase();
      }
      for (const std::string& word : kWords) wrapped.AddEntry(word).AddFinePOS().AddParaphrase();
    }
    rewriting = Dictionary_EX(new RewritingDictionary_EX_Rep(wrapped));
  }
  Dictionary_EX wrapped;
  Dictionary_EX rewriting;
};

SystemFixture& Shared() {
  static SystemFixture fixture;
  return fixture;
}

void Visit(const Dictionary_EX& dictionary, benchmark::State& state) {
  size_t i = 0;
  int64_t entries = 0;
  for (auto _ : state) {
    for (ForwardIterator<Entry_EX> found = dictionary.Lookup(kWords[i++ % kWords.size()]); !found.AtEnd();
         found.Advance()) {
      ++entries;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["entries_per_lookup"] = static_cast<double>(entries) / static_cast<double>(state.iterations());
  state.SetLabel(Shared().wrapped.IsModifiable() ? "temporary stand-in" : "system dictionary");
}

// Through every rule set: the figure the engine's look-ups pay.
void BM_RewritingLookup(benchmark::State& state) { Visit(Shared().rewriting, state); }
BENCHMARK(BM_RewritingLookup);

// The same words straight from the wrapped dictionary, for comparison.
void BM_DirectLookup(benchmark::State& state) { Visit(Shared().wrapped, state); }
BENCHMARK(BM_DirectLookup);

}  // namespace
