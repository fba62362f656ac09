// The dictionary browsing service from another process: a prefix look-up across the system
// dictionary, a technical dictionary and a user dictionary, delivered to a callback in this
// process. Reported: the time to the first result (manual time) and to the end marker.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/browsing/browsing_client.h"
#include "engine/browsing/tests/browsing_test_support.h"
#include "idl/browsing.idl.h"
#include "idl/engine.idl.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/local_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Times one look-up: its first result and its end marker.
class Timer : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  HRESULT LookupResult(IDispatch* item) override {
    std::lock_guard hold(lock_);
    if (item) {
      if (!first_) first_ = Clock::now();
      ++results_;
    } else {
      end_ = Clock::now();
      done_.notify_all();
    }
    return S_OK;
  }
  void Wait() {
    std::unique_lock hold(lock_);
    done_.wait(hold, [&] { return end_.has_value(); });
  }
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
    char pattern[] = "/tmp/zr-browsing-bench-XXXXXX";
    runtime_ = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    std::string program = ZR_VERBATRIX, option = "-RegServer";
    char* argv[] = {program.data(), option.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    zr::InitializeLocalServers();
    const std::string technical = runtime_ + "/tech.tdej", user = runtime_ + "/mine.zruej";
    browsing_testing::WriteTechnicalDictionary(technical);
    zr::ComPtr<IDictionaryBrowsingFinder> finder;
    CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                     reinterpret_cast<void**>(finder.GetAddressOf()));
    auto prefs = zr::MakeObject<DictionaryListPreferences>(std::vector<std::u16string>{
        u"Zorvander E to J Dictionary.sdej", zr::Utf8ToUtf16(technical), zr::Utf8ToUtf16(user)});
    zr::ComPtr<IDispatch> browsing;
    finder->GetDictionaryBrowsingInterface(prefs.Get(), browsing.GetAddressOf());
    zr::ComPtr<IDictionaryBrowsing_UDEditing> editing;
    browsing->QueryInterface(IID_IDictionaryBrowsing_UDEditing, reinterpret_cast<void**>(editing.GetAddressOf()));
    zr::Bstr name{zr::Utf8ToUtf16(user)};
    editing->CreateNewUserDictionary(name.Get());
    for (const char16_t* word : {u"cat", u"catapult", u"cattle", u"category", u"caterpillar"}) {
      zr::ComPtr<IDispatch> entry;
      editing->NewEntry(entry.GetAddressOf());
      zr::ComPtr<IDictionaryLookupResultEntry_UDEntry> e;
      entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, reinterpret_cast<void**>(e.GetAddressOf()));
      browsing_testing::MakeNoun(e.Get(), word, std::u16string(word) + u"s", u"ネコ");
      editing->UpdateEntry(name.Get(), nullptr, entry.Get(), nullptr);
    }
    browsing->QueryInterface(IID_IDictionaryBrowsing_Lookup, reinterpret_cast<void**>(lookup_.GetAddressOf()));
  }
  ~Browsing() {
    lookup_ = nullptr;
    zr::ShutdownLocalServers();
    CoUninitialize();
    std::filesystem::remove_all(runtime_);
  }
  IDictionaryBrowsing_Lookup* Lookup() { return lookup_.Get(); }

 private:
  zr::TemporaryRegistry registry_;
  std::string runtime_;
  zr::ComPtr<IDictionaryBrowsing_Lookup> lookup_;
};

Browsing& Shared() {
  static Browsing browsing;
  return browsing;
}

void PrefixLookup(benchmark::State& state, bool toTheEnd) {
  IDictionaryBrowsing_Lookup* lookup = Shared().Lookup();
  if (!lookup) {
    state.SkipWithError("no browsing object");
    return;
  }
  zr::Bstr text{u"cat"}, on{u"SourceText"}, mode{u"StartsWith"}, pos{u"AnyPOS"};
  int results = 0;
  for (auto _ : state) {
    auto timer = zr::MakeObject<Timer>();
    const Clock::time_point start = Clock::now();
    lookup->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(), timer.Get());
    timer->Wait();
    state.SetIterationTime(toTheEnd ? timer->EndSeconds(start) : timer->FirstSeconds(start));
    results = timer->Results();
  }
  state.counters["results"] = results;
}

void BM_PrefixLookupFirstResult(benchmark::State& state) { PrefixLookup(state, false); }
void BM_PrefixLookupAllResults(benchmark::State& state) { PrefixLookup(state, true); }
BENCHMARK(BM_PrefixLookupFirstResult)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixLookupAllResults)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
