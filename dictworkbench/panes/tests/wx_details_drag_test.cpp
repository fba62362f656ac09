// Dragging entries out of the Details pane on a desktop of its own: xdotool presses on a row,
// moves past the drag threshold and releases over a second window that accepts the private
// format (a plain drop target, or the Dictionaries pane); the bytes dropped are the engine's
// export text of the selection, made once.
#include <gtest/gtest.h>

#include <cstring>

#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "appframework/tests/wx_test_support.h"
#include "dictworkbench/panes/export_entries.h"
#include "dictworkbench/panes/tests/details_window_fakes.h"
#include "dictworkbench/panes/tests/dictionaries_pane_fakes.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/wx_drag_data.h"
#include "platform/ui/tests/wx_settle.h"

namespace {

using details_testing::FakeBrowsing;
using details_testing::FakeResultEntry;

// A window that takes entries in the private format and keeps the bytes of the last drop.
class EntryDropTarget : public wxDropTarget {
 public:
  EntryDropTarget() : wxDropTarget(new wxCustomDataObject(wxDataFormat(kEntryExportFormat))) {}
  wxDragResult OnData(wxCoord, wxCoord, wxDragResult result) override {
    if (!GetData()) return wxDragNone;
    auto* data = static_cast<wxCustomDataObject*>(GetDataObject());
    const auto* bytes = static_cast<const uint8_t*>(data->GetData());
    dropped.assign(bytes, bytes + data->GetSize());
    ++drops;
    return result;
  }
  std::vector<uint8_t> dropped;
  int drops = 0;
};

CachedEntryRef Record(const std::u16string& source, const std::u16string& dictionary) {
  auto entry = zr::MakeObject<FakeResultEntry>();
  entry->dictionary = dictionary;
  CachedEntryRef record = CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry.Get()));
  record->sourceText = source;
  record->dictionaryModifiable = true;
  return record;
}

void Pump(int milliseconds) { zr::ui::PumpFor(std::chrono::milliseconds(milliseconds)); }

TEST(DetailsDragTest, SelectedEntriesDropAsTheEnginesExportText) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  zr::TemporaryRegistry registry;
  details_testing::RecordingWindowHost host;
  auto browsing = zr::MakeObject<FakeBrowsing>();
  host.rows.browsing = zr::ComPtr<IDispatch>(static_cast<IDictionaryBrowsing_UDEditing*>(browsing.Get()));

  auto* source = new wxFrame(nullptr, wxID_ANY, "Details", wxPoint(20, 20), wxSize(400, 200));
  auto* pane = new DictionaryEntryDetails(source, host, 0);
  const std::vector<CachedEntryRef> records{Record(u"apple", u"first.dic"), Record(u"pear", u"second.dic"),
                                            Record(u"plum", u"third.dic")};
  pane->SetEntries(records);
  auto* target = new wxFrame(nullptr, wxID_ANY, "Drop here", wxPoint(500, 20), wxSize(200, 200));
  // The frames go before the host they call.
  struct CloseFrames {
    wxFrame *source, *target;
    ~CloseFrames() {
      source->Destroy();
      target->Destroy();
      Pump(200);
    }
  } close{source, target};
  auto* drop = new EntryDropTarget;
  target->SetDropTarget(drop);
  source->Show();
  target->Show();
  Pump(300);
  // Side by side, whatever the window manager chose.
  source->Move(20, 20);
  target->Move(500, 20);
  Pump(500);

  // Rows 0 and 2 selected; the press lands on row 2.
  pane->Body()->Model().ClickRow(2, 0, kDetailsControl, false);
  ASSERT_EQ(pane->SelectedCount(), 2);
  const int rowHeight = pane->Body()->RowHeight();
  const wxPoint start = pane->Body()->ClientToScreen(wxPoint(30, 2 * rowHeight + rowHeight / 2));
  const wxPoint end = target->GetScreenRect().GetPosition() + wxPoint(100, 100);
  ASSERT_FALSE(source->GetScreenRect().Contains(end));
  const wxString script = wxString::Format(
      "xdotool mousemove %d %d sleep 0.3 mousedown 1 sleep 0.2 mousemove %d %d sleep 0.2 mousemove %d %d "
      "sleep 0.2 mousemove %d %d sleep 0.5 mouseup 1",
      start.x, start.y, start.x + 20, start.y + 5, end.x - 20, end.y, end.x, end.y);
  ASSERT_GT(wxExecute(script, wxEXEC_ASYNC), 0);
  for (int i = 0; i < 100 && drop->drops == 0; ++i) Pump(100);

  ASSERT_EQ(drop->drops, 1);
  std::vector<IDispatch*> entries{records[0]->entry.Get(), records[2]->entry.Get()};
  auto exporter =
      zr::QueryAs<IDictionaryBrowsing_ExportImport>(static_cast<IDictionaryBrowsing_UDEditing*>(browsing.Get()));
  const int exportsBefore = browsing->exports;
  EXPECT_EQ(drop->dropped, zr::ui::Utf16LeWithTerminator(ExportEntriesToText(exporter, entries, nullptr)));
  EXPECT_EQ(exportsBefore, 1);
  EXPECT_EQ(pane->Body()->DragExports(), 1);
  EXPECT_EQ(pane->SelectedCount(), 2);  // the drag kept the selection
}

// Entries dragged out of the Details pane onto the Dictionaries pane of another window: refused
// over the system dictionary's row, imported into the user dictionary's row with the bytes the
// drag carried.
TEST(DetailsDragTest, EntriesDropOnlyOnAModifiableUserDictionary) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  zr::TemporaryRegistry registry;
  details_testing::RecordingWindowHost host;
  auto browsing = zr::MakeObject<FakeBrowsing>();
  host.rows.browsing = zr::ComPtr<IDispatch>(static_cast<IDictionaryBrowsing_UDEditing*>(browsing.Get()));
  dictionaries_testing::RecordingDictionariesHost dictionaries;

  auto* source = new wxFrame(nullptr, wxID_ANY, "Details", wxPoint(20, 20), wxSize(400, 200));
  auto* pane = new DictionaryEntryDetails(source, host, 0);
  const std::vector<CachedEntryRef> records{Record(u"apple", u"first.dic")};
  pane->SetEntries(records);
  auto* target = new wxFrame(nullptr, wxID_ANY, "Dictionaries", wxPoint(500, 20), wxSize(500, 200));
  auto* view = new DictionarySummaryView(target, dictionaries, 0);
  struct CloseFrames {
    wxFrame *source, *target;
    ~CloseFrames() {
      source->Destroy();
      target->Destroy();
      Pump(200);
    }
  } close{source, target};
  source->Show();
  target->Show();
  Pump(300);
  source->Move(20, 20);
  target->Move(500, 20);
  Pump(500);

  pane->Body()->Model().ClickRow(0, 0, 0, false);
  const int rowHeight = pane->Body()->RowHeight();
  const wxPoint start = pane->Body()->ClientToScreen(wxPoint(30, rowHeight / 2));
  const auto dragTo = [&](int row) {
    const int height = view->Rows()->RowHeight();
    const wxPoint end = view->Rows()->ClientToScreen(wxPoint(120, row * height + height / 2));
    const wxString script = wxString::Format(
        "xdotool mousemove %d %d sleep 0.3 mousedown 1 sleep 0.2 mousemove %d %d sleep 0.2 mousemove %d %d "
        "sleep 0.2 mousemove %d %d sleep 0.5 mouseup 1",
        start.x, start.y, start.x + 20, start.y + 5, end.x - 20, end.y, end.x, end.y);
    ASSERT_GT(wxExecute(script, wxEXEC_ASYNC), 0);
    Pump(3000);
  };
  dictionaries.calls.clear();  // the first layout's notes
  dragTo(0);                   // the system dictionary
  EXPECT_TRUE(dictionaries.calls.empty());
  dragTo(1);  // the user dictionary
  for (int i = 0; i < 50 && dictionaries.calls.empty(); ++i) Pump(100);
  std::vector<IDispatch*> entries{records[0]->entry.Get()};
  auto exporter =
      zr::QueryAs<IDictionaryBrowsing_ExportImport>(static_cast<IDictionaryBrowsing_UDEditing*>(browsing.Get()));
  const std::vector<uint8_t> expected = zr::ui::Utf16LeWithTerminator(ExportEntriesToText(exporter, entries, nullptr));
  EXPECT_EQ(dictionaries.calls,
            std::vector<std::string>{"drop " + std::to_string(expected.size()) + " Mis palabras.zruej"});
  EXPECT_EQ(dictionaries.dropped, expected);
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
