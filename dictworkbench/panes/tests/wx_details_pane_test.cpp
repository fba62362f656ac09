// The Details pane on a display: all sixteen columns in the three languages, clicks and the
// active panel, a plain click that exports nothing, sorting by a header click, hover texts of
// cells too narrow for their text, the Weight cell's slider dragged with the pointer, and the
// delete question, dialog 2439.
#include "dictworkbench/panes/wx_details_pane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "appframework/tests/wx_test_support.h"
#include "dictworkbench/panes/learning_slider.h"
#include "dictworkbench/panes/tests/details_window_fakes.h"
#include "dictworkbench/panes/tests/pane_window_support.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/window_dump.h"

namespace {

using details_testing::FakeBrowsing;
using details_testing::FakeResultEntry;

CachedEntryRef Record(const std::u16string& source, const std::u16string& translation) {
  auto entry = zr::MakeObject<FakeResultEntry>();
  entry->sourcePattern = u"(Singular and Plural)";
  CachedEntryRef record = CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry.Get()));
  record->sourceText = source;
  record->translationText = translation;
  record->sourcePartOfSpeech = u"Noun";
  record->sourceSubPartOfSpeech = u"Unknown";
  record->dictionaryDisplayName = u"User Dictionary";
  record->dictionaryModifiable = true;
  record->preferredPartOfSpeech = 1;
  return record;
}

void ExpectMatchesFile(const std::string& actual, const std::string& name) {
  pane_testing::ExpectMatchesFile(actual, ZR_DETAILS_EXPECTED_DIR, name);
}

// A window dump with the toolkit's own numbers of unnamed controls (which depend on what was made
// before) as -1.
std::string StableDump(wxWindow* window) {
  std::string dump = zr::ui::DumpWindowJson(window);
  const std::string key = "\"id\": -";
  for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + key.size())) {
    size_t end = at + key.size();
    while (end < dump.size() && dump[end] >= '0' && dump[end] <= '9') ++end;
    dump.replace(at + key.size(), end - at - key.size(), "1");
  }
  return dump;
}

// The header's items and the rows' cells as JSON.
std::string PaneJson(DictionaryEntryDetails* pane) {
  auto quoted = pane_testing::Quoted;
  std::string json = "{\n  \"columns\": [\n" + pane_testing::HeaderItemsJson(pane->GetHeaderCtrl());
  json += "  ],\n  \"rows\": [\n";
  const DetailsRowModel& model = pane->Body()->Model();
  for (size_t row = 0; row < model.RowCount(); ++row) {
    json += std::string("    {\"selected\": ") + (model.Row(row).selected ? "true" : "false") + ", \"cells\": [";
    for (size_t i = 0; i < model.Row(row).cells.size(); ++i) json += (i ? ", " : "") + quoted(model.Row(row).cells[i]);
    json += std::string("]}") + (row + 1 < model.RowCount() ? ",\n" : "\n");
  }
  return json + "  ]\n}\n";
}

using pane_testing::MaybeScreenshot;
using pane_testing::RunSteps;

class DetailsPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
  }
  void Open(int language, wxSize size = wxSize(700, 200)) {
    frame = new wxFrame(nullptr, wxID_ANY, "Details", wxDefaultPosition, size);
    host.rows.browsing = zr::ComPtr<IDispatch>(static_cast<IDictionaryBrowsing_UDEditing*>(browsing.Get()));
    pane = new DictionaryEntryDetails(frame, host, language);
    frame->Show();
    pane->SetEntries({Record(u"pear", u"nashi"), Record(u"Apple", u"ringo, a translation far too long for its cell"),
                      Record(u"banana", u"banana")});
    zr::ui::SettleUntil(zr::ui::DrawnAgain(pane->Body()), std::chrono::seconds(10), "the entries drawn");
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    if (wxTheApp) wxTheApp->Yield(true);
  }
  void ClickRow(int row, bool control = false) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetPosition(wxPoint(20, row * pane->Body()->RowHeight() + pane->Body()->RowHeight() / 2));
    event.SetControlDown(control);
    pane->Body()->GetEventHandler()->ProcessEvent(event);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(event.GetPosition());
    pane->Body()->GetEventHandler()->ProcessEvent(up);
  }
  // The screen point of the thumb at `weight` in the first row's Weight cell (empty when the
  // column is too narrow for a slider).
  std::optional<wxPoint> WeightThumb(float weight) {
    SummaryView* body = pane->Body();
    wxRect cell;
    for (const auto& extent : body->ColumnExtents())
      if (extent.column == kDetailsWeightColumn)
        cell = wxRect(extent.left, 0, extent.right - 2 - extent.left, body->RowHeight() - 1);
    if (cell.width <= 20) return std::nullopt;
    return body->ClientToScreen(wxPoint(cell.x + LearningScaleX(2, cell.width - 1, weight), cell.height / 2));
  }
  std::vector<std::u16string> Column(size_t cell) {
    std::vector<std::u16string> texts;
    for (size_t i = 0; i < pane->Body()->Model().RowCount(); ++i)
      texts.push_back(pane->Body()->Model().Row(i).cells[cell]);
    return texts;
  }

  zr::TemporaryRegistry registry;
  details_testing::RecordingWindowHost host;
  zr::ComPtr<FakeBrowsing> browsing = zr::MakeObject<FakeBrowsing>();
  wxFrame* frame = nullptr;
  DictionaryEntryDetails* pane = nullptr;
};

TEST_F(DetailsPaneTest, AllSixteenColumnsInEachLanguage) {
  for (int language : {0, 1, 2}) {
    Open(language, wxSize(900, 200));
    // The columns shown at first; later languages share the first fifteen keys, and the
    // preferred part of speech's key, its title, is new in each.
    if (language == 0) {
      EXPECT_EQ(pane->GetHeaderCtrl()->GetItemCount(), 5);
    }
    for (int column = kDetailsFirstColumn; column <= kDetailsLastColumn; ++column) pane->SetColumnShown(column, true);
    pane->ApplyColumnChange();
    zr::ui::SettleUntil([&] { return pane->GetHeaderCtrl()->GetItemCount() == 16; }, std::chrono::seconds(10),
                        "all sixteen columns in the header");
    ASSERT_EQ(pane->GetHeaderCtrl()->GetItemCount(), 16) << language;
    EXPECT_EQ(pane->Body()->Model().Row(0).cells.size(), 16u);
    EXPECT_EQ(pane->GetHeaderCtrl()->GetItemTitle(15), pane->GetColumnTitle(15));
    EXPECT_EQ(pane->Body()->Model().Row(0).cells[15], PreferredPOSText(1, language));
    MaybeScreenshot(frame, "details-pane-" + std::to_string(language) + ".png");
    ExpectMatchesFile(PaneJson(pane), "details-pane-" + std::to_string(language) + ".json");
    frame->Destroy();
    frame = nullptr;
    wxTheApp->Yield(true);
  }
}

TEST_F(DetailsPaneTest, ClicksSelectMakeThePaneActiveAndExportNothing) {
  Open(0);
  EXPECT_EQ(pane->SelectedCount(), 1);  // the first row, shown in the editor
  ClickRow(2);
  EXPECT_EQ(host.active, pane);
  EXPECT_EQ(pane->GetSelectedEntries(), std::vector<CachedEntryRef>{pane->Body()->Model().Row(2).entry});
  ClickRow(0, true);
  EXPECT_EQ(pane->SelectedCount(), 2);
  ClickRow(0);  // a plain click on a selected row, released at once
  EXPECT_EQ(pane->SelectedCount(), 1);
  EXPECT_EQ(browsing->exports, 0);
  EXPECT_EQ(pane->Body()->DragExports(), 0);
  EXPECT_TRUE(pane->SelectionIsModifiable());
  EXPECT_TRUE(pane->CanResetWeights());
  // A click below the rows changes nothing.
  wxMouseEvent below(wxEVT_LEFT_DOWN);
  below.SetPosition(wxPoint(20, 10 * pane->Body()->RowHeight()));
  pane->Body()->GetEventHandler()->ProcessEvent(below);
  EXPECT_EQ(pane->SelectedCount(), 1);
}

TEST_F(DetailsPaneTest, AHeaderClickSortsByThatColumn) {
  Open(0);
  wxHeaderCtrlEvent click(wxEVT_HEADER_CLICK, DictionaryEntryDetails::kHeaderId);
  click.SetColumn(0);  // Source
  click.SetEventObject(pane->GetHeaderCtrl());
  pane->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"Apple", u"banana", u"pear"}));
  EXPECT_TRUE(pane->Body()->Model().Row(2).selected);  // the selection went with "pear"
}

TEST_F(DetailsPaneTest, OnlyTextsTooLongForTheirCellsHaveHovers) {
  Open(0);
  SummaryView* body = pane->Body();
  auto hoverAt = [&](int column, int row, std::vector<std::u16string>& texts) {
    for (const auto& extent : body->ColumnExtents()) {
      if (extent.column != column) continue;
      wxPoint point = body->ClientToScreen(wxPoint(extent.left + 3, row * body->RowHeight() + 2));
      wxRect rect;
      wxFont font;
      return body->GetHoverInfo(point, rect, font, texts);
    }
    return false;
  };
  std::vector<std::u16string> texts;
  EXPECT_TRUE(hoverAt(6, 1, texts));  // the long translation
  EXPECT_EQ(texts, std::vector<std::u16string>{u"ringo, a translation far too long for its cell"});
  EXPECT_FALSE(hoverAt(6, 0, texts));
  EXPECT_TRUE(hoverAt(14, 0, texts));  // a Weight cell without learning data
  EXPECT_EQ(texts, std::vector<std::u16string>{u"Learning is not supported"});
}

// The Weight cell's slider under the pointer: pressed on a thumb and dragged to an end of the
// track, it gives the record its new weights; the editor is told only when the moved row is the
// one selected. A common weight moves every inflection; differing ones keep their own thumbs
// and only the dragged one moves. A press that moves nothing only puts the caret there.
TEST_F(DetailsPaneTest, TheWeightCellsSliderMovesTheRecordsWeights) {
  using Counts = std::map<std::u16string, float>;
  struct Case {
    const char* name;
    Counts counts;
    float pressed;  // the weight of the thumb pressed on
    int moveBy;     // pixels the pointer goes right (left when negative) while down
    bool secondRowSelectedToo;
    Counts expected;
    int editorNotices;
  };
  const Case cases[] = {
      {"one common weight",
       {{u"Plural", 0.0f}, {u"Singular", 0.0f}},
       0.0f,
       400,
       false,
       {{u"Plural", 1.0f}, {u"Singular", 1.0f}},
       1},
      {"differing weights",
       {{u"Plural", 0.5f}, {u"Singular", -0.5f}},
       0.5f,
       -400,
       false,
       {{u"Plural", -1.0f}, {u"Singular", -0.5f}},
       1},
      {"two rows selected", {{u"Singular", 0.0f}}, 0.0f, -400, true, {{u"Singular", -1.0f}}, 0},
      {"a press without a move", {{u"Singular", 0.25f}}, 0.25f, 0, false, {{u"Singular", 0.25f}}, 0},
  };
  wxUIActionSimulator mouse;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(0, wxSize(700, 200));
    frame->Move(30, 30);
    frame->Raise();
    zr::ui::SettleUntil(zr::ui::DrawnAgain(pane->Body()), std::chrono::seconds(10), "the moved window drawn");
    const CachedEntryRef record = pane->Body()->Model().Row(0).entry;
    record->learningCounts = c.counts;
    for (const auto& [name, count] : c.counts) record->defaultLearningCounts[name] = 0.0f;
    if (c.secondRowSelectedToo) ClickRow(1, true);
    ASSERT_EQ(pane->SelectedCount(), c.secondRowSelectedToo ? 2 : 1);
    const int noticesBefore = host.learningChanges;

    const std::optional<wxPoint> at = WeightThumb(c.pressed);
    ASSERT_TRUE(at) << "the Weight column is shown";
    const wxPoint thumb = *at;
    mouse.MouseMove(thumb);
    zr::ui::SettleUntil([&] { return wxGetMousePosition() == thumb; }, std::chrono::seconds(10),
                        "the pointer on the thumb");
    // Inside the slider's own loop: along the row, then the button goes up.
    bool released = false;
    RunSteps({[&] { mouse.MouseMove(thumb + wxPoint(c.moveBy / 2, 0)); },
              [&] { mouse.MouseMove(thumb + wxPoint(c.moveBy, 0)); },
              [&] {
                mouse.MouseUp();
                released = true;
              }});
    mouse.MouseDown();
    // Checked only between the outer loop's turns, so once the slider's own loop has ended.
    zr::ui::SettleUntil(
        [&] {
          return released && !wxGetMouseState().LeftIsDown() && record->learningCounts == c.expected &&
                 host.learningChanges - noticesBefore == c.editorNotices;
        },
        std::chrono::seconds(10), "the drag ended with the expected counts");

    EXPECT_EQ(record->learningCounts, c.expected);
    EXPECT_EQ(host.learningChanges - noticesBefore, c.editorNotices);
    EXPECT_EQ(pane->Body()->Model().Caret(), 0);
    EXPECT_EQ(pane->SelectedCount(), c.secondRowSelectedToo ? 2 : 1) << "the drag kept the selection";
    EXPECT_EQ(browsing->exports, 0) << "a drag in the Weight cell drags no entries out";
    frame->Destroy();
    zr::ui::SettleUntil([gone = frame] { return wxTopLevelWindows.Find(gone) == nullptr; }, std::chrono::seconds(10),
                        "the window to go");
    frame = nullptr;
  }
}

// A look-up that ends while the weight is being dragged lists the pane anew (the same words in
// fresh records, or nothing yet): the drag then belongs to no shown entry. It changes no weight
// shown, and the editor, which holds the new selection, is not told (its save would store that
// record's weights as they were).
TEST_F(DetailsPaneTest, ADragOverWhichThePaneIsListedAnewChangesNothing) {
  const struct {
    const char* name;
    bool listedAgain;
  } cases[] = {{"the same words listed anew", true}, {"the list emptied", false}};
  wxUIActionSimulator mouse;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(0);
    frame->Move(30, 30);
    frame->Raise();
    zr::ui::SettleUntil(zr::ui::DrawnAgain(pane->Body()), std::chrono::seconds(10), "the moved window drawn");
    const CachedEntryRef dragged = pane->Body()->Model().Row(0).entry;
    dragged->learningCounts = dragged->defaultLearningCounts = {{u"Singular", 0.0f}};
    std::vector<CachedEntryRef> fresh;
    if (c.listedAgain)
      for (const char16_t* word : {u"pear", u"Apple", u"banana"}) {
        fresh.push_back(Record(word, u"x"));
        fresh.back()->learningCounts = fresh.back()->defaultLearningCounts = {{u"Singular", 0.0f}};
      }
    ASSERT_EQ(pane->SelectedCount(), 1);
    const int noticesBefore = host.learningChanges;
    const std::optional<wxPoint> thumb = WeightThumb(0.0f);
    ASSERT_TRUE(thumb) << "the Weight column is shown";
    mouse.MouseMove(*thumb);
    zr::ui::SettleUntil([&] { return wxGetMousePosition() == *thumb; }, std::chrono::seconds(10),
                        "the pointer on the thumb");
    // Inside the slider's own loop: half way, the look-up's rows, the rest of the way, and up.
    bool released = false;
    RunSteps({[&] { mouse.MouseMove(*thumb + wxPoint(100, 0)); }, [&] { pane->SetEntries(fresh); },
              [&] { mouse.MouseMove(*thumb + wxPoint(400, 0)); },
              [&] {
                mouse.MouseUp();
                released = true;
              }});
    mouse.MouseDown();
    zr::ui::SettleUntil([&] { return released && !wxGetMouseState().LeftIsDown(); }, std::chrono::seconds(10),
                        "the drag ended");

    EXPECT_EQ(host.learningChanges, noticesBefore) << "the editor was not told";
    ASSERT_EQ(pane->EntryCount(), static_cast<int>(fresh.size()));
    for (const CachedEntryRef& record : fresh)
      EXPECT_EQ(record->learningCounts, (std::map<std::u16string, float>{{u"Singular", 0.0f}}));
    frame->Destroy();
    zr::ui::SettleUntil([gone = frame] { return wxTopLevelWindows.Find(gone) == nullptr; }, std::chrono::seconds(10),
                        "the window to go");
    frame = nullptr;
  }
}

TEST_F(DetailsPaneTest, TheDeleteQuestionInEachLanguage) {
  struct Case {
    int language;
    const char* question;
    const char* remove;
  };
  const Case cases[] = {
      {0, "Are you sure you want to delete the selected entry?", "Delete"},
      {1, "選択しているエントリを削除します。よろしいですか？", "削除する"},
      {2, "¿Está seguro de que desea eliminar la entrada seleccionada?", "Eliminar"},
  };
  for (const Case& c : cases) {
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(500, 300));
    owner->Show();
    {
      SummaryView::MyDlg dialog(owner, c.language);
      ASSERT_TRUE(dialog.Loaded());
      EXPECT_EQ(dialog.GetTitle(), "Lexiscope");
      auto* text = dynamic_cast<wxStaticText*>(dialog.FindWindow(SummaryView::MyDlg::kQuestionId));
      auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(SummaryView::MyDlg::kAlwaysCheckId));
      auto* remove = dynamic_cast<wxButton*>(dialog.FindWindow(SummaryView::MyDlg::kDeleteId));
      ASSERT_TRUE(text && box && remove);
      EXPECT_EQ(text->GetLabel().utf8_string(), c.question);
      EXPECT_EQ(remove->GetLabel().utf8_string(), c.remove);
      ExpectMatchesFile(StableDump(&dialog), "dialog-2439-" + std::to_string(c.language) + ".json");
      // The user unchecks the box and chooses Delete.
      dialog.CallAfter([&] {
        MaybeScreenshot(&dialog, "dialog-2439-" + std::to_string(c.language) + ".png");
        box->SetValue(false);
        wxCommandEvent press(wxEVT_BUTTON, SummaryView::MyDlg::kDeleteId);
        press.SetEventObject(remove);
        remove->GetEventHandler()->ProcessEvent(press);
      });
      bool alwaysCheck = true;
      EXPECT_TRUE(dialog.Run(alwaysCheck));
      EXPECT_FALSE(alwaysCheck);
    }
    owner->Destroy();
    wxTheApp->Yield(true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
