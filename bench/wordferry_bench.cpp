// The user-dictionary converter from another process: old dictionaries of 1,000 and 20,000 entries
// converted by the wordferry program through the engine program's browsing service. Reported:
// the time of one whole conversion and the entries converted per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/private_local_servers.h"
#include "idl/engine.idl.h"
#include "idl/wordferry.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "udconverter/tests/old_dictionary_writer.h"

namespace {

// Nouns and verbs with distinct headwords.
std::vector<old_format::Entry> Entries(int count) {
  std::vector<old_format::Entry> entries;
  for (int i = 0; i < count; ++i) {
    old_format::Entry e;
    // Starting at 100000 gives every headword six digits: entry 0 is word100000 and entry 19,999
    // is word119999.
    const std::string word = "word" + std::to_string(100000 + i);
    // Every fourth entry, from 0 on, takes the verb branch: 250 of 1,000. The others leave
    // partOfSpeech and subtype as Entry sets them.
    if (i % 4 == 0) {
      e.partOfSpeech = 4;
      e.subtype = 1;
      e.forms[0] = word;
      e.postpositions[0] = "を";
      e.translation = "走る";
    } else {
      e.forms[0] = word;
      e.forms[1] = word + "s";
      e.translation = "海象";
    }
    // The values cycle through 0 to 6, so entry 8 gets 1.
    e.learning[0] = i % 7;
    entries.push_back(e);
  }
  return entries;
}

void BM_Convert(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  // Declared ahead of the loop so that it outlives the engine and converter pointers, which are
  // released at the end of each pass.
  PrivateLocalServers servers{ZR_VERBATRIX, ZR_WORDFERRY};
  zr::SetLocalServerStartTimeout(60000);
  const std::string old = servers.Folder() + "/old.zru", output = servers.Folder() + "/new.zruej";
  // Written before the loop, so making the input is not timed.
  old_format::WriteDictionary(old, Entries(entries));
  HRESULT result = S_OK;
  for (auto _ : state) {
    // Both objects are activated inside the loop, so the reported time covers activation as well
    // as the conversion.
    zr::ComPtr<IDispatch> engine;
    zr::ComPtr<IUserDictImporter2> converter;
    CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                     reinterpret_cast<void**>(engine.GetAddressOf()));
    CoCreateInstance(CLSID_Wordferry, nullptr, CLSCTX_LOCAL_SERVER, IID_IUserDictImporter2,
                     reinterpret_cast<void**>(converter.GetAddressOf()));
    // The activation results are not kept; a null pointer is the sign of failure. The loop must be
    // left explicitly, because SkipWithError does not end it, and result is still S_OK, so the
    // later check adds no second error.
    if (!engine || !converter) {
      state.SkipWithError("no engine or converter");
      break;
    }
    zr::Bstr from(zr::Utf8ToUtf16(old)), to(zr::Utf8ToUtf16(output));
    result = converter->Convert(from.Get(), to.Get(), engine.Get(), nullptr, nullptr);
  }
  if (FAILED(result)) state.SkipWithError("conversion failed");
  state.counters["entries"] = entries;
  // kIsRate divides the total by the elapsed time: 20,000 entries in 4 seconds would show as
  // 5,000.
  state.counters["entries_per_second"] =
      benchmark::Counter(static_cast<double>(entries) * state.iterations(), benchmark::Counter::kIsRate);
}
// The conversion runs in other processes, so real time is used; this process's CPU time would miss
// most of the work.
BENCHMARK(BM_Convert)->Arg(1000)->Arg(20000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
