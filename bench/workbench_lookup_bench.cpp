// The workbench's look-up and import through its real main window, over the engine program, on
// the window thread's own event loop: "a" Starts With over the system dictionary (reported: the
// seconds to the first row listed and to every row listed, beside the same look-up received by a
// bare callback on the same thread), and 10,000 tab-separated rows imported into a user
// dictionary through Import Entries (reported: the seconds until the window has collected the
// import, beside the engine's own import of the same entries). Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-rel/bench/workbench_lookup_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "bench/private_local_servers.h"
#include "client/engine_refs.h"
#include "dictworkbench/conversion/import_export_files.h"
#include "dictworkbench/conversion/tab_import.h"
#include "dictworkbench/panes/wx_entry_list.h"
#include "dictworkbench/wx_import_export.h"
#include "dictworkbench/wx_lexiscope_application.h"
#include "dictworkbench/wx_main_window.h"
#include "idl/engine.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/wx_apartment_loop.h"

namespace {

using Clock = std::chrono::steady_clock;
using zr::ComPtr;

constexpr char16_t kSystemDictionary[] = u"builtin://Zorvander E to J Dictionary.sdej";
constexpr int kImportRows = 10000;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Runs the window thread's event loop, as the program does, until `done` holds (checked after
// every pass of the loop and on a 5 ms tick) or `limit` seconds have passed; whether it held.
template <class Done>
bool RunLoopUntil(double limit, Done done) {
  if (done()) return true;
  const Clock::time_point start = Clock::now();
  wxEventLoop loop;
  bool held = false;
  auto check = [&] {
    if (held) return;
    held = done();
    if (held || Seconds(start) > limit) loop.ScheduleExit();
  };
  wxTimer tick;
  tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { check(); });
  tick.Start(5);
  auto idle = [&](wxIdleEvent& event) {
    event.Skip();
    check();
  };
  wxTheApp->Bind(wxEVT_IDLE, idle);
  loop.Run();
  wxTheApp->Unbind(wxEVT_IDLE, idle);
  tick.Stop();
  return held;
}

// Collects a look-up's results as a bare client of the engine would.
class Collector : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  HRESULT LookupResult(IDispatch* item) override {
    if (item)
      ++count;
    else
      ended = true;
    return S_OK;
  }
  size_t count = 0;
  bool ended = false;
};

// The engine, its registry and the window, made once for every benchmark of the program.
class Workbench {
 public:
  Workbench() : servers_({ZR_VERBATRIX}) {
    // The window's thread is a single-threaded apartment served by the toolkit's loop.
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    loop_.emplace();
    CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine2,
                     reinterpret_cast<void**>(engine_.GetAddressOf()));
    user_ = zr::Utf8ToUtf16(servers_.Folder() + "/bench.zruej");
    zr::Bstr name{user_};
    zr::QueryAs<IDictionaryBrowsing_UDEditing>(Browsing({user_}).Get())->CreateNewUserDictionary(name.Get());
    application_ = zr::MakeObject<LexiscopeApplication>(true);
    application_->SetParentWindow(0);
    application_->Select();
    Window().SetTranslationPreferences(Preferences({kSystemDictionary, user_}));
    RunLoopUntil(30, [&] { return Window().GetOpenDictionaryNames(false).size() == 2; });
  }
  ~Workbench() {
    Window().SetSkipSavePrompt(true);
    Window().Close();
    RunLoopUntil(1, [] { return false; });
    application_ = nullptr;
    engine_ = nullptr;
    loop_.reset();
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }

  MainWindow& Window() { return application_->Window(); }
  const std::u16string& UserDictionary() const { return user_; }

  ComPtr<IDispatch> Preferences(const std::vector<std::u16string>& dictionaries) {
    ComPtr<IDispatch> preferences;
    engine_->GetDefaultPreferences(preferences.GetAddressOf());
    WriteDictionaryList(preferences.Get(), dictionaries);
    return preferences;
  }
  ComPtr<IDispatch> Browsing(const std::vector<std::u16string>& dictionaries) {
    ComPtr<IDispatch> browsing;
    zr::QueryAs<IDictionaryBrowsingFinder>(engine_.Get())
        ->GetDictionaryBrowsingInterface(Preferences(dictionaries).Get(), browsing.GetAddressOf());
    return browsing;
  }

 private:
  PrivateLocalServers servers_;
  std::optional<zr::ui::WxApartmentLoop> loop_;
  ComPtr<ITranslationEngine2> engine_;
  ComPtr<LexiscopeApplication> application_;
  std::u16string user_;
};

// Made by the first benchmark, gone before the toolkit is.
std::unique_ptr<Workbench> g_workbench;

Workbench& Bench() {
  if (!g_workbench) g_workbench = std::make_unique<Workbench>();
  return *g_workbench;
}

// "a" Starts With over the system dictionary, received by a bare callback on the window's thread.
void BM_EngineLookupStartsWithA(benchmark::State& state) {
  Workbench& bench = Bench();
  ComPtr<IDispatch> browsing = bench.Browsing({kSystemDictionary});
  size_t records = 0;
  for (auto _ : state) {
    auto collector = zr::MakeObject<Collector>();
    zr::Bstr text{u"a"}, on{u"SourceText"}, mode{u"StartsWith"}, pos{u"AnyPOS"};
    const Clock::time_point start = Clock::now();
    zr::QueryAs<IDictionaryBrowsing_Lookup>(browsing.Get())
        ->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(), collector.Get());
    if (!RunLoopUntil(300, [&] { return collector->ended; })) state.SkipWithError("the look-up did not end");
    state.SetIterationTime(Seconds(start));
    records = collector->count;
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_EngineLookupStartsWithA)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same look-up in the window, searching the system dictionary only, as the search strip starts
// it: the time to the first row in the entry list and to every row, the look-up ended.
void BM_WindowLookupStartsWithA(benchmark::State& state) {
  MainWindow& window = Bench().Window();
  window.SetSelectedDictionaries({kSystemDictionary}, false);
  DictionaryEntryList& list = *window.EntryList();
  double first = 0;
  size_t records = 0;
  for (auto _ : state) {
    window.ClearResults("doing lookup");
    RunLoopUntil(1, [] { return false; });
    const Clock::time_point start = Clock::now();
    window.StartLookup(u"a", u"SourceText", u"StartsWith", u"AnyPOS");
    std::optional<double> firstRow;
    const bool ended = RunLoopUntil(300, [&] {
      if (!firstRow && list.Model().RowCount() > 0) firstRow = Seconds(start);
      return !window.Driver().LookupRunning();
    });
    if (!ended) state.SkipWithError("the look-up did not end");
    // Every row is listed once the list has merged what the look-up filed.
    records = list.Model().GetRecordCount();
    list.Model().RowCount();
    state.SetIterationTime(Seconds(start));
    first = firstRow.value_or(-1);
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["first_row_s"] = first;
}
BENCHMARK(BM_WindowLookupStartsWithA)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The import's answers: dialog 811 taken as it opens.
class AcceptingImportHost : public TabImportHost {
 public:
  explicit AcceptingImportHost(SchemaLists& lists) : lists_(lists) {}
  std::u16string EngineFullName() override { return u"Zorvander Verbatrix"; }
  std::u16string SourceLanguageName() override { return u"English"; }
  std::u16string TranslationLanguageName() override { return u"Japanese"; }
  SchemaLists& Schema() override { return lists_; }
  void ShowWarning(const std::string&) override {}
  bool RunConversionFieldsDialog(ConversionFieldsRequest&) override { return true; }

 private:
  SchemaLists& lists_;
};

// `rows` nouns "wN" → "語N" as a tab-separated file.
std::string TabRows(int rows, int batch) {
  std::string file;
  for (int i = 0; i < rows; ++i)
    file += "w" + std::to_string(batch) + "x" + std::to_string(i) + "\t語" + std::to_string(i) + "\tNoun\n";
  return file;
}

// The file dialog as the person answers it: the tab file.
class NamingFileDialog : public DictionaryFileDialog {
 public:
  std::string path;
  bool Show(const DictionaryFileDialogSetup&, bool, std::string& chosen, int& filter) override {
    chosen = path;
    filter = 1;
    return true;
  }
};

// Confirms dialog 811 (the column mapping) once it is shown.
class MappingConfirmer : public wxTimer {
 public:
  MappingConfirmer() { Start(20); }
  void Notify() override {
    for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext()) {
      auto* dialog = dynamic_cast<wxDialog*>(node->GetData());
      if (dialog && dialog->IsModal() && dialog->FindWindow(wxID_OK)) {
        dialog->EndModal(wxID_OK);
        return;
      }
    }
  }
};

// The engine's own import of the exchange document the window makes of the rows.
void BM_EngineImportTabRows(benchmark::State& state) {
  Workbench& bench = Bench();
  MainWindow& window = bench.Window();
  int batch = 100;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string file = TabRows(kImportRows, ++batch) + std::string(2, '\0');
    AcceptingImportHost host(window.Driver().Schema());
    const std::u16string document =
        ConvertTabSeparatedText(reinterpret_cast<const unsigned char*>(file.data()), file.size(), host);
    const std::string bytes = Utf16LeBytes(document + u'\0', false);
    ComPtr<IDispatch> browsing = bench.Browsing({bench.UserDictionary()});
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    zr::Bstr dictionary{bench.UserDictionary()}, text{document};
    const HRESULT imported = zr::QueryAs<IDictionaryBrowsing_ExportImport>(browsing.Get())
                                 ->Import(dictionary.Get(), text.Get(), nullptr, nullptr);
    if (FAILED(imported)) state.SkipWithError("the engine refused the import");
    state.SetIterationTime(Seconds(start));
  }
  state.counters["rows"] = kImportRows;
}
BENCHMARK(BM_EngineImportTabRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Import Entries through the window: the file named in the file dialog, dialog 811 confirmed, the
// rows converted and imported behind dialog 311, until the window has collected the import.
void BM_WindowImportTabRows(benchmark::State& state) {
  Workbench& bench = Bench();
  MainWindow& window = bench.Window();
  auto dialog = std::make_unique<NamingFileDialog>();
  NamingFileDialog& files = *dialog;
  window.SetFileDialog(std::move(dialog));
  int batch = 0;
  for (auto _ : state) {
    files.path = std::string(getenv("XDG_RUNTIME_DIR")) + "/rows" + std::to_string(++batch) + ".txt";
    std::ofstream(files.path, std::ios::binary) << TabRows(kImportRows, batch);
    MappingConfirmer confirm;
    const Clock::time_point start = Clock::now();
    window.ImportExport()->ImportEntriesFromFile(bench.UserDictionary());
    if (!RunLoopUntil(600, [&] { return window.ImportExport()->ImportWorker() == nullptr; }))
      state.SkipWithError("the import was not collected");
    state.SetIterationTime(Seconds(start));
  }
  state.counters["rows"] = kImportRows;
}
BENCHMARK(BM_WindowImportTabRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "workbench_lookup_bench: needs a display (xvfb-run)\n");
    return 1;
  }
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_workbench.reset();
  wxEntryCleanup();
  return 0;
}
