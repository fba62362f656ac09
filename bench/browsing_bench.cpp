// The dictionary browsing service from another process: a prefix look-up across the system
// dictionary, a technical dictionary and a user dictionary, delivered to a callback in this
// process. Reported: the time to the first result (manual time) and to the end marker; and the
// import of 10,000 entries into a new user dictionary, with progress reports to this process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "bench/private_local_servers.h"
#include "engine/browsing/browsing_client.h"
#include "engine/browsing/tests/browsing_test_support.h"
#include "idl/browsing.idl.h"
#include "idl/engine.idl.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times one look-up: its first result and its end marker.
class Timer : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  // Takes each item the engine delivers and treats a null item as the end marker. The lock is
  // shared with Wait, so the times and the count change under the same mutex that Wait uses to
  // test them.
  HRESULT LookupResult(IDispatch* item) override {
    std::lock_guard hold(lock_);
    if (item) {
      // Only the first item sets the time; later ones just raise the count.
      if (!first_) first_ = Clock::now();
      ++results_;
    } else {
      end_ = Clock::now();
      done_.notify_all();
    }
    return S_OK;
  }
  // Blocks until the end marker has come. The predicate tests end_ itself, so a marker that
  // arrives before this call is not missed and a spurious wake-up does not end the wait.
  void Wait() {
    std::unique_lock hold(lock_);
    done_.wait(hold, [&] { return end_.has_value(); });
  }
  // Call only after Wait has returned: it reads without the lock and relies on end_ being set. A
  // look-up that found nothing has no first_, so its end time stands in for it.
  double FirstSeconds(Clock::time_point start) const {
    return std::chrono::duration<double>((first_ ? *first_ : *end_) - start).count();
  }
  double EndSeconds(Clock::time_point start) const { return std::chrono::duration<double>(*end_ - start).count(); }
  int Results() const { return results_; }

 private:
  std::mutex lock_;
  std::condition_variable done_;
  std::optional<Clock::time_point> first_, end_;
  int results_ = 0;
};

// A registered engine, its dictionaries and one browsing object, for the whole program.
class Browsing {
 public:
  Browsing() {
    // Both files lie in the folder of servers_. The technical dictionary is written before Open
    // names it, while the user dictionary is named first and created afterwards through the
    // editing interface.
    const std::string technical = servers_.Folder() + "/tech.tdej", user = servers_.Folder() + "/mine.zruej";
    browsing_testing::WriteTechnicalDictionary(technical);
    // CLSCTX_LOCAL_SERVER asks for the engine in a process of its own, so the calls timed below
    // cross a process boundary.
    CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                     reinterpret_cast<void**>(finder_.GetAddressOf()));
    zr::ComPtr<IDispatch> browsing =
        Open({u"Zorvander E to J Dictionary.sdej", zr::Utf8ToUtf16(technical), zr::Utf8ToUtf16(user)});
    zr::ComPtr<IDictionaryBrowsing_UDEditing> editing;
    browsing->QueryInterface(IID_IDictionaryBrowsing_UDEditing, reinterpret_cast<void**>(editing.GetAddressOf()));
    zr::Bstr name{zr::Utf8ToUtf16(user)};
    editing->CreateNewUserDictionary(name.Get());
    // All five words begin with "cat", the prefix that PrefixLookup searches for, so the user
    // dictionary adds matches to the result.
    for (const char16_t* word : {u"cat", u"catapult", u"cattle", u"category", u"caterpillar"}) {
      zr::ComPtr<IDispatch> entry;
      editing->NewEntry(entry.GetAddressOf());
      zr::ComPtr<IDictionaryLookupResultEntry_UDEntry> e;
      entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, reinterpret_cast<void**>(e.GetAddressOf()));
      browsing_testing::MakeNoun(e.Get(), word, std::u16string(word) + u"s", u"ネコ");
      // NewEntry is given no dictionary; the entry is tied to the user dictionary here, by name,
      // once MakeNoun has filled it.
      editing->UpdateEntry(name.Get(), nullptr, entry.Get(), nullptr);
    }
    browsing->QueryInterface(IID_IDictionaryBrowsing_Lookup, reinterpret_cast<void**>(lookup_.GetAddressOf()));
  }
  // Releases the engine's interfaces while servers_ still exists.
  ~Browsing() {
    lookup_ = nullptr;
    finder_ = nullptr;
  }
  IDictionaryBrowsing_Lookup* Lookup() { return lookup_.Get(); }
  // A browsing object over the dictionaries; null when the engine cannot be reached.
  zr::ComPtr<IDispatch> Open(const std::vector<std::u16string>& dictionaries) {
    zr::ComPtr<IDispatch> browsing;
    if (!finder_) return browsing;
    auto prefs = zr::MakeObject<DictionaryListPreferences>(dictionaries);
    finder_->GetDictionaryBrowsingInterface(prefs.Get(), browsing.GetAddressOf());
    return browsing;
  }
  // A new user-dictionary path in the run's folder.
  std::u16string NewDictionaryPath() {
    // The counter rises before use, giving import1.zruej, import2.zruej and so on. No name repeats
    // within a run, so each import starts on a path of its own.
    return zr::Utf8ToUtf16(servers_.Folder() + "/import" + std::to_string(++made_) + ".zruej");
  }

 private:
  // Declared first so that it is constructed before the interface pointers and destroyed after
  // them.
  PrivateLocalServers servers_{ZR_VERBATRIX};
  int made_ = 0;
  zr::ComPtr<IDictionaryBrowsingFinder> finder_;
  zr::ComPtr<IDictionaryBrowsing_Lookup> lookup_;
};

// Built on the first call and shared by the benchmarks here. The set-up does not enter the
// results, because they report manual times.
Browsing& Shared() {
  static Browsing browsing;
  return browsing;
}

// Runs the same look-up for both benchmarks; toTheEnd only selects which of the two recorded times
// is reported.
void PrefixLookup(benchmark::State& state, bool toTheEnd) {
  IDictionaryBrowsing_Lookup* lookup = Shared().Lookup();
  if (!lookup) {
    state.SkipWithError("no browsing object");
    return;
  }
  zr::Bstr text{u"cat"}, on{u"SourceText"}, mode{u"StartsWith"}, pos{u"AnyPOS"};
  int results = 0;
  for (auto _ : state) {
    // A Timer is never reset, so every look-up needs a new one.
    auto timer = zr::MakeObject<Timer>();
    const Clock::time_point start = Clock::now();
    lookup->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(), timer.Get());
    // Waits for the end marker even when only the first result is reported; otherwise the next
    // look-up could start while this one is still delivering.
    timer->Wait();
    state.SetIterationTime(toTheEnd ? timer->EndSeconds(start) : timer->FirstSeconds(start));
    // Overwritten on each pass, so the counter shows the matches of the last look-up and not a
    // sum.
    results = timer->Results();
  }
  state.counters["results"] = results;
}

void BM_PrefixLookupFirstResult(benchmark::State& state) { PrefixLookup(state, false); }
void BM_PrefixLookupAllResults(benchmark::State& state) { PrefixLookup(state, true); }
BENCHMARK(BM_PrefixLookupFirstResult)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixLookupAllResults)->UseManualTime()->Unit(benchmark::kMillisecond);

// The import of 10,000 nouns through the engine into a new user dictionary, each entry stored,
// with progress reported to this process.
void BM_Import10000Entries(benchmark::State& state) {
  constexpr int kEntries = 10000;
  // Built once, outside the loop, since the same text is imported on every pass.
  const std::u16string text = browsing_testing::NounDocument(kEntries);
  zr::Bstr body{text};
  ULONG stored = 0;
  size_t notes = 0;
  for (auto _ : state) {
    const std::u16string path = Shared().NewDictionaryPath();
    zr::ComPtr<IDispatch> browsing = Shared().Open({path});
    // Three interfaces of one browsing object: one creates the dictionary, one imports into it and
    // one counts its entries afterwards.
    auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get());
    auto facet = zr::QueryAs<IDictionaryBrowsing_ExportImport>(browsing.Get());
    auto info = zr::QueryAs<IDictionaryBrowsing_DictionaryInfo>(browsing.Get());
    zr::Bstr name{path};
    if (!editing || !facet || !info || FAILED(editing->CreateNewUserDictionary(name.Get()))) {
      state.SkipWithError("no browsing object");
      return;
    }
    auto progress = zr::MakeObject<browsing_testing::ProgressRecorder>();
    // The clock covers Import alone. Opening and creating the dictionary come before it, and the
    // entry count is read after the time has been set.
    const Clock::time_point start = Clock::now();
    const HRESULT hr = facet->Import(name.Get(), body.Get(), progress.Get(), nullptr);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (FAILED(hr) || FAILED(info->get_NumberOfEntries(name.Get(), &stored))) {
      state.SkipWithError("the import failed");
      return;
    }
    notes = progress->Notes().size();
  }
  state.counters["entries"] = stored;
  state.counters["progress_calls"] = static_cast<double>(notes);
  // kIsRate divides by the measured time, here the manual time. Three passes of 10,000 stored
  // entries taking 6 seconds in total would show 5,000 per second.
  state.counters["entries_per_s"] =
      benchmark::Counter(static_cast<double>(stored) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Import10000Entries)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
