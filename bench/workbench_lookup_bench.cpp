// The workbench's look-up driver against the engine program: "StartsWith a" over the system
// dictionary, every result wrapped and filled as the entry list receives it, on a thread of a
// single-threaded apartment as the workbench runs it. Reported: records per second from the
// start of the look-up to its end (manual time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/private_local_servers.h"
#include "client/engine_refs.h"
#include "client/message_wait.h"
#include "dictworkbench/lookup_driver.h"
#include "dictworkbench/tests/null_lookup_window.h"
#include "idl/engine.idl.h"
#include "platform/com/activation.h"

namespace {

using Clock = std::chrono::steady_clock;

// An entry list that only counts the records.
class CountingWindow : public NullLookupWindow {
 public:
  size_t rows = 0;
  int RowCount() override { return static_cast<int>(rows); }
  void AddRecord(const CachedEntryRef&, const EditOrAddRequest&) override { ++rows; }
};

PrivateLocalServers& Servers() {
  static PrivateLocalServers servers({ZR_VERBATRIX});
  return servers;
}

// One look-up on its own apartment thread: the seconds from its start to its end and the
// number of records.
std::pair<double, size_t> TimeOneLookup() {
  double seconds = 0;
  size_t records = 0;
  std::thread thread([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
      zr::ComPtr<IDictionaryBrowsingFinder> finder;
      CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                       reinterpret_cast<void**>(finder.GetAddressOf()));
      zr::ComPtr<IDispatch> preferences =
          TranslationEngineRef(zr::QueryAs<IDispatch>(finder.Get()).Get()).GetDefaultPreferences();
      const std::u16string system = TranslationPreferencesRef(preferences.Get()).GetPreference(u"Dictionary_0");
      WriteDictionaryList(preferences.Get(), {system});
      CountingWindow window;
      LookupDriver driver(window);
      window.driver = &driver;
      driver.SetBrowsingSource(finder.Get(), preferences);
      driver.Schema().Load();
      const Clock::time_point start = Clock::now();
      driver.StartLookup(u"a", u"SourceText", u"StartsWith", u"AnyPOS");
      // The engine's calls arrive as messages: wait for each and serve it at once.
      while (driver.LookupRunning()) {
        MsgWaitForMultipleObjectsExCompat(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        DispatchQueuedMessages();
        driver.DoIdleWork();
      }
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      records = window.rows;
      driver.SetBrowsingObject(nullptr);
    }
    CoUninitialize();
  });
  thread.join();
  return {seconds, records};
}

void BM_WorkbenchLookupStartsWithA(benchmark::State& state) {
  Servers();
  size_t records = 0;
  for (auto _ : state) {
    auto [seconds, count] = TimeOneLookup();
    state.SetIterationTime(seconds);
    records += count;
  }
  state.counters["records"] = benchmark::Counter(static_cast<double>(records) / state.iterations());
  state.counters["records_per_second"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorkbenchLookupStartsWithA)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
