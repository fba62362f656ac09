// The entry list pane on a display: selected lines drawn inverted in the active pane and framed
// otherwise, clicks on lines and on the expand marks, keys, and the hover text of a line too long
// for the pane.
#include "dictworkbench/panes/wx_entry_list.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "appframework/tests/wx_test_support.h"
#include "dictworkbench/panes/tests/pane_fakes.h"
#include "platform/ui/tests/wx_settle.h"

namespace {

CachedEntryRef Record(const std::u16string& label, const std::u16string& translation) {
  CachedEntryRef record = CachedEntryRef::Make(nullptr);
  record->title = label;
  record->translationText = translation;
  return record;
}

class EntryListPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    frame = new wxFrame(nullptr, wxID_ANY, "Entry list", wxDefaultPosition, wxSize(260, 240));
    list = new DictionaryEntryList(frame, port, std::make_unique<pane_testing::FixedHost>(&port));
    frame->Show();
    for (const auto& [label, translation] : {std::pair{u"apple (n)", u"ringo"},
                                             {u"apple (n)", u"appuru"},
                                             {u"bank (n)", u"ginkou, a long translation that the pane cuts"}})
      list->AddLookupResult(Record(label, translation));
    // Let a window manager place and size the frame before anything is measured.
    zr::ui::PumpFor(std::chrono::milliseconds(200));
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    wxTheApp->Yield(true);
  }
  // Pixels of `colour` in the pane as it draws itself (within `area` when given).
  int CountPixels(const wxColour& colour, wxRect area = wxRect()) {
    const wxSize size = list->GetClientSize();
    wxBitmap bitmap(size);
    {
      wxMemoryDC dc(bitmap);
      list->Draw(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    area = area.IsEmpty() ? wxRect(size) : area.Intersect(wxRect(size));
    int count = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
      for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
        if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
            image.GetBlue(x, y) == colour.Blue())
          ++count;
    return count;
  }
  // Whether the pane handled the key (else it goes on to the window: its menus and accelerators).
  bool Press(wxEventType type, int key, bool shift = false, bool alt = false, bool control = false) {
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.m_uniChar = key;
    event.m_shiftDown = shift;
    event.m_altDown = alt;
    event.m_controlDown = control;
    return list->GetEventHandler()->ProcessEvent(event);
  }
  void ClickAt(int x, int row) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetPosition(wxPoint(x, row * list->RowHeight() + list->RowHeight() / 2));
    list->GetEventHandler()->ProcessEvent(event);
  }

  pane_testing::RecordingPort port;
  wxFrame* frame = nullptr;
  DictionaryEntryList* list = nullptr;
};

TEST_F(EntryListPaneTest, SelectedLinesAreInvertedInTheActivePaneAndFramedOtherwise) {
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  const wxColour frameColour(125, 125, 255);
  EXPECT_EQ(CountPixels(highlight), 0);
  ClickAt(40, 1);
  ASSERT_TRUE(list->Model().IsRowSelected(1));
  EXPECT_EQ(port.active, list);
  list->PanelActivated();
  const int inverted = CountPixels(highlight);
  EXPECT_GT(inverted, 10 * list->RowHeight());
  EXPECT_EQ(CountPixels(frameColour), 0);
  list->PanelDeactivated();
  EXPECT_EQ(CountPixels(highlight), 0);
  const int framed = CountPixels(frameColour);
  EXPECT_GT(framed, 2 * list->RowHeight());
  EXPECT_LT(framed, inverted);
}

TEST_F(EntryListPaneTest, ClicksAndKeysSelectAndTheMarkCollapses) {
  ClickAt(40, 0);  // the heading: both its lines
  EXPECT_EQ(list->Model().GetSelectedRecordCount(), 2u);
  Press(wxEVT_KEY_DOWN, WXK_DOWN, true);
  EXPECT_EQ(list->Model().Caret(), 1);
  EXPECT_EQ(list->Model().GetSelectedRecordCount(), 2u);
  Press(wxEVT_KEY_DOWN, WXK_DOWN);
  EXPECT_EQ(list->Model().Caret(), 2);
  EXPECT_EQ(list->Model().GetSelectedRecordCount(), 1u);
  // The heading's mark left of its text: bitmap 201 (a minus of 5 black pixels) while expanded,
  // 200 (a plus of 9) once collapsed.
  const wxRect mark(0, 0, 13, list->RowHeight());
  EXPECT_EQ(CountPixels(*wxBLACK, mark), 5);
  ClickAt(5, 0);  // the expand mark
  EXPECT_EQ(list->Model().RowCount(), 3u);
  EXPECT_FALSE(list->Model().Row(0).group->expanded);
  EXPECT_EQ(CountPixels(*wxBLACK, mark), 9);
  Press(wxEVT_CHAR, 'b');
  EXPECT_EQ(list->Model().Caret(), 1);
  EXPECT_GT(port.selectionChanges, 0);
  // Delete is the main window's Delete command, as the Edit menu's.
  Press(wxEVT_KEY_DOWN, WXK_DELETE);
  EXPECT_EQ(port.deletes, 1);
}

// A letter typed into the pane goes to the first line that starts with it; with Alt or Ctrl it is
// a menu's key or an accelerator, which the pane leaves to the window (Alt+F opens the File menu
// with the list in front).
TEST_F(EntryListPaneTest, ALetterTypedMovesTheCaretButWithAltOrCtrlIsLeftToTheMenus) {
  const struct {
    const char* name;
    bool alt, control;
    bool handled;
    int caret;
  } cases[] = {
      {"plain", false, false, true, 3},
      {"with Alt", true, false, false, 0},
      {"with Ctrl", false, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClickAt(40, 0);
    ASSERT_EQ(list->Model().Caret(), 0);
    EXPECT_EQ(Press(wxEVT_CHAR, 'b', false, c.alt, c.control), c.handled);
    EXPECT_EQ(list->Model().Caret(), c.caret);
  }
}

TEST_F(EntryListPaneTest, OnlyALineTooLongForThePaneHasAHoverText) {
  wxPoint point;
  wxRect rect;
  wxFont font;
  std::vector<std::u16string> texts;
  auto hoverAtRow = [&](int row) {
    point = list->ClientToScreen(wxPoint(60, row * list->RowHeight() + 3));
    return list->GetHoverInfo(point, rect, font, texts);
  };
  // A translation about twice as wide as the pane, whatever size the window manager gave it.
  const std::u16string wide(static_cast<size_t>(list->GetClientSize().x / 5), u'W');
  list->AddLookupResult(Record(u"zebra (n)", wide));
  EXPECT_FALSE(hoverAtRow(1));
  ASSERT_TRUE(hoverAtRow(6));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], wide);
  EXPECT_EQ(point, list->ClientToScreen(wxPoint(25, 6 * list->RowHeight())));
  EXPECT_EQ(list->GetHoverDelay(), 100u);
}

TEST_F(EntryListPaneTest, ScrollingFollowsTheCaretAndRoomBelowIsFilledFromAbove) {
  for (char16_t c = u'c'; c <= u'z'; ++c) list->AddLookupResult(Record(std::u16string(1, c) + u" (n)", u"x"));
  const int rows = static_cast<int>(list->Model().RowCount());
  const int shown = list->FullyVisibleRows();
  ASSERT_GT(rows, shown + 2);
  list->GoToLast();
  EXPECT_EQ(list->TopRow(), rows - shown);
  EXPECT_EQ(list->GetScrollPos(wxVERTICAL), list->TopRow());
  list->GoToFirst();
  EXPECT_EQ(list->TopRow(), 0);
  list->ScrollTo(rows);  // past the end: the last rows fill the pane
  EXPECT_EQ(list->TopRow(), rows - shown);
  // Collapsing every heading leaves room below: the rows above come back into view, with the
  // caret's row last.
  list->GoToLast();
  list->ExpandOrCollapseAll(false, false);
  const int left = static_cast<int>(list->Model().RowCount());
  EXPECT_EQ(list->Model().Caret(), left - 1);
  EXPECT_EQ(list->TopRow(), std::max(0, left - shown));
  EXPECT_EQ(list->GetScrollPos(wxVERTICAL), list->TopRow());
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
