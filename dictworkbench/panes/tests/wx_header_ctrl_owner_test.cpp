// A pane with columns under a header strip on a display: the strip built from the stored
// columns, the column menu's commands, widths dragged then kept, the scroll range and the item
// under a point.
#include "dictworkbench/panes/wx_header_ctrl_owner.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include "appframework/tests/wx_test_support.h"
#include "platform/registry/temporary_registry.h"

namespace {

class ColumnPane : public HeaderCtrlOwner {
 public:
  explicit ColumnPane(wxWindow* parent) : HeaderCtrlOwner(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 100)) {
    prefs_.SetKeyNames("Zorvander", "HeaderPaneTest", "Prefs");
    CreateHeader(200);
  }
  int changes = 0;

  std::string GetColumnKey(int column) override { return "Key" + std::to_string(column); }
  std::u16string GetColumnTitle(int column) override { return u"Column " + std::u16string(1, u'0' + column); }
  std::string GetShownSuffix() override { return "_Pane_Shown"; }
  std::string GetWidthSuffix() override { return "_Pane_Width"; }
  int GetFirstColumn() override { return 0; }
  int GetLastColumn() override { return 3; }
  RegistryInterface& GetPrefFile() override { return prefs_; }
  void WriteDefaultColumnPrefs() override {
    for (int column = 0; column <= 3; ++column) SetColumnShown(column, true);
    SetColumnWidth(0, 18);
  }
  std::u16string GetPaneTitle() override { return u"Pane"; }
  void ColumnsChanged() override { ++changes; }

 private:
  PrefFile prefs_;
};

class HeaderOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    registry_.emplace();
    frame = new wxFrame(nullptr, wxID_ANY, "Columns", wxDefaultPosition, wxSize(320, 140));
    // On a panel, so that the frame does not stretch the pane over its client area.
    pane = new ColumnPane(new wxPanel(frame));
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    wxTheApp->Yield(true);
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    pane->GetEventHandler()->ProcessEvent(event);
  }
  std::vector<int> Columns() {
    std::vector<int> columns;
    for (int position = 0; position < pane->GetHeaderCtrl()->GetItemCount(); ++position)
      columns.push_back(pane->GetHeaderCtrl()->GetItemColumn(position));
    return columns;
  }

  std::optional<zr::TemporaryRegistry> registry_;
  wxFrame* frame = nullptr;
  ColumnPane* pane = nullptr;
};

TEST_F(HeaderOwnerTest, TheMenuHidesAndShowsColumnsAndDraggedWidthsAreKept) {
  zr::ui::HeaderCtrl* header = pane->GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(Columns(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(header->GetItemWidth(0), 18);
  EXPECT_EQ(pane->GetScrollRange(wxHORIZONTAL), 18 + 300);

  // A divider dragged, then a column hidden from the menu (command 5201 + column): the dragged
  // width stays.
  header->SetItemWidth(2, 60);
  pane->SaveColumnWidths();
  Command(5203);
  EXPECT_EQ(Columns(), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(header->GetItemWidth(1), 100);
  EXPECT_EQ(pane->changes, 1);
  Command(5203);
  EXPECT_EQ(header->GetItemWidth(2), 60);

  // Every column hidden: no items and no scroll bar; the menu brings them back.
  for (int id : {5201, 5202, 5203, 5204}) Command(id);
  EXPECT_TRUE(Columns().empty());
  EXPECT_LE(pane->GetScrollRange(wxHORIZONTAL), pane->GetScrollThumb(wxHORIZONTAL));
  Command(5204);
  EXPECT_EQ(Columns(), std::vector<int>{3});
}

TEST_F(HeaderOwnerTest, TheItemUnderAPointFollowsTheScrolledStrip) {
  wxRect rect;
  std::u16string title;
  EXPECT_EQ(pane->HitTestHeader(10, rect, title), 0);
  EXPECT_EQ(title, u"Column 0");
  EXPECT_EQ(rect, wxRect(0, 0, 18, 16));
  EXPECT_EQ(pane->HitTestHeader(19, rect, title), 1);
  EXPECT_EQ(rect, wxRect(18, 0, 100, 16));
  EXPECT_EQ(pane->HitTestHeader(-1, rect, title), -1);
  // Scrolled 50 pixels: the item drawn at x = 0 is the one 50 pixels in.
  pane->GetHeaderCtrl()->ScrollTo(50);
  EXPECT_EQ(pane->HitTestHeader(0, rect, title), 1);
  EXPECT_EQ(rect, wxRect(-32, 0, 100, 16));
  EXPECT_EQ(title, u"Column 1");
}

}  // namespace
