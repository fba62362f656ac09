// The workbench's entry list under a large look-up: 200,000 results filed under 40,000 headings
// arriving in scattered order, a fifth of them joining a line that already has their
// translation; then Select All and the selected records read back, and the pane's shown rows
// painted. The painting needs a display (`xvfb-run -a -s "-screen 0 1280x1024x24"
// build-rel/bench/workbench_panes_bench`); without one those benchmarks report an error.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>

#include "dictworkbench/panes/details_cells.h"
#include "dictworkbench/panes/details_row_model.h"
#include "dictworkbench/panes/entry_list_model.h"
#include "dictworkbench/panes/tests/details_fakes.h"
#include "dictworkbench/panes/tests/pane_fakes.h"
#include "dictworkbench/panes/wx_entry_list.h"

namespace {

std::u16string Text(const char* prefix, long number) {
  std::string text = prefix + std::to_string(number);
  return std::u16string(text.begin(), text.end());
}

// Five results per heading: four translations, the fifth repeating the first.
const std::vector<CachedEntryRef>& Results() {
  static const std::vector<CachedEntryRef> results = [] {
    constexpr long kResults = 200000, kPerHeading = 5, kHeadings = kResults / kPerHeading;
    std::vector<CachedEntryRef> made;
    made.reserve(kResults);
    for (long i = 0; i < kResults; ++i) {
      const long heading = (i / kPerHeading * 7919) % kHeadings, k = i % kPerHeading;
      CachedEntryRef record = CachedEntryRef::Make(nullptr);
      record->title = Text("word", heading) + u" (n)";
      record->translationText = Text("yaku", k == kPerHeading - 1 ? 0 : k);
      made.push_back(record);
    }
    return made;
  }();
  return results;
}

void BM_FileLookupResults(benchmark::State& state) {
  pane_testing::FixedHost host;
  const auto& results = Results();
  for (auto _ : state) {
    EntryListModel list(host);
    list.BeginLookup();
    for (const CachedEntryRef& record : results) list.AddLookupResult(record, {});
    list.EndLookup();
    benchmark::DoNotOptimize(list.GetLineCount());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(results.size()));
}
BENCHMARK(BM_FileLookupResults)->Unit(benchmark::kMillisecond);

void BM_SelectAllAndReadBack(benchmark::State& state) {
  pane_testing::FixedHost host;
  EntryListModel list(host);
  for (const CachedEntryRef& record : Results()) list.AddLookupResult(record, {});
  benchmark::DoNotOptimize(list.RowCount());
  for (auto _ : state) {
    list.SelectAll(true);
    benchmark::DoNotOptimize(list.GetSelectedEntries().size());
    list.SelectAll(false);
  }
}
BENCHMARK(BM_SelectAllAndReadBack)->Unit(benchmark::kMillisecond);

// The Details pane: 5,000 records over in-process entries shown with all sixteen columns (the
// cell texts, inflection patterns asked from the entries among them), then sorted by a text
// column.
const std::vector<CachedEntryRef>& DetailsRecords() {
  static const std::vector<CachedEntryRef> records = [] {
    std::vector<CachedEntryRef> made;
    for (long i = 0; i < 5000; ++i) {
      auto entry = zr::MakeObject<details_testing::FakeResultEntry>();
      entry->sourcePattern = u"(Singular and Plural)";
      CachedEntryRef record = CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry.Get()));
      record->sourceText = Text("Word", (i * 7919) % 5000);
      record->translationText = Text("yaku", i);
      record->sourcePartOfSpeech = u"Verb";
      record->sourceSubPartOfSpeech = u"Transitive";
      record->sourceGender = u"Unknown";
      record->sourceDialect = u"Unknown";
      record->translationPartOfSpeech = u"Noun";
      record->dictionaryDisplayName = u"User Dictionary";
      record->preferredPartOfSpeech = static_cast<int32_t>(i % 3) - 1;
      made.push_back(record);
    }
    return made;
  }();
  return records;
}

std::vector<std::u16string> AllColumns(const CachedEntryRef& record) {
  static const std::vector<int> columns{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  return DetailsCellTexts(record, columns, 1);
}

void BM_DetailsSetEntriesAllColumns(benchmark::State& state) {
  details_testing::RecordingHost host;
  const auto& records = DetailsRecords();
  for (auto _ : state) {
    DetailsRowModel rows(host);
    rows.SetEntries(records, AllColumns);
    benchmark::DoNotOptimize(rows.RowCount());
    host.shown.clear();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_DetailsSetEntriesAllColumns)->Unit(benchmark::kMillisecond);

void BM_DetailsSortByTextColumn(benchmark::State& state) {
  details_testing::RecordingHost host;
  DetailsRowModel rows(host);
  rows.SetEntries(DetailsRecords(), AllColumns);
  for (auto _ : state) {
    state.PauseTiming();
    rows.SortByCell(6);  // the translations: the source order again for the next sort
    state.ResumeTiming();
    rows.SortByCell(0);
    benchmark::DoNotOptimize(rows.Row(0).cells.size());
  }
}
BENCHMARK(BM_DetailsSortByTextColumn)->Unit(benchmark::kMillisecond);

// The entry list pane with the 200,000 results filed, in a shown window of `client` size (a
// maximized workbench's list: 50 rows or so), the first of its lines selected and the pane active.
class PaintedList {
 public:
  explicit PaintedList(const wxSize& client) {
    window_ = new wxDialog(nullptr, wxID_ANY, "Entry list", wxPoint(0, 0), wxDefaultSize,
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    window_->SetClientSize(client);
    list_ = new DictionaryEntryList(window_, port_, std::make_unique<pane_testing::FixedHost>());
    list_->SetSize(client);
    for (const CachedEntryRef& record : Results()) list_->AddLookupResult(record);
    list_->Model().Select(1, -1, 0, true);
    list_->PanelActivated();
    window_->Show();
    wxBitmap bitmap(client);
    wxMemoryDC dc(bitmap);
    list_->Draw(dc);  // the rows merge and lay out at the first drawing
  }
  ~PaintedList() {
    window_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  DictionaryEntryList& List() { return *list_; }
  // Another place in the list each time: a step of 997 rows, wrapping.
  void ScrollOn() {
    const int rows = static_cast<int>(list_->Model().RowCount());
    top_ = (top_ + 997) % std::max(1, rows - list_->FullyVisibleRows());
    list_->ScrollTo(top_);
  }

 private:
  pane_testing::RecordingPort port_;
  wxDialog* window_ = nullptr;
  DictionaryEntryList* list_ = nullptr;
  int top_ = 0;
};

const wxSize kListClient(360, 1000);

bool HaveToolkit(benchmark::State& state) {
  if (wxTheApp) return true;
  state.SkipWithError("no display: run under xvfb-run");
  return false;
}

// The pane's drawing of its shown rows, as its paint handler draws them into its back buffer,
// here into a bitmap of its size.
void BM_DrawVisibleRows(benchmark::State& state) {
  if (!HaveToolkit(state)) return;
  PaintedList painted(kListClient);
  wxBitmap bitmap(kListClient);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) {
    painted.ScrollOn();
    painted.List().Draw(dc);
  }
  state.counters["rows"] = painted.List().FullyVisibleRows();
}
BENCHMARK(BM_DrawVisibleRows)->Unit(benchmark::kMillisecond);

}  // namespace

// The toolkit starts when a display is there; the model's benchmarks run without one.
int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  bool toolkit = false;
  if (display && *display) {
    wxApp::SetInstance(new wxApp());
    toolkit = wxEntryStart(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (toolkit) wxEntryCleanup();
  return 0;
}
