// The header strip on a display (run under Xvfb): items with their column numbers and smallest
// width, the strip's place while scrolled, and a divider dragged by the mouse.
#include "platform/ui/wx_header_ctrl.h"
#include "platform/ui/tests/wx_settle.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace std::chrono_literals;

class HeaderCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  }
};

TEST_F(HeaderCtrlTest, ItemsKeepTheirColumnsAndNeverGetNarrowerThanEight) {
  // Never shown: this test asks the strip for its numbers and needs no drawing or mouse. The frame
  // deletes the header as its child.
  wxFrame frame(nullptr, wxID_ANY, "header");
  auto* header = new zr::ui::HeaderCtrl(&frame, 200);
  EXPECT_EQ(header->GetSize(), wxSize(5000, 16));
  header->AppendItem(1, 18, u"");
  // The width of 3 is raised when the item is added, so the stored width and the total below count
  // 8 for it.
  header->AppendItem(3, 3, u"Path");
  header->AppendItem(4, 120, u"Größe");
  ASSERT_EQ(header->GetItemCount(), 3);
  // Items are asked for by position from 0, and the answer is the column number given to
  // AppendItem: position 1 holds column 3. Position 3 is one past the last item and gives -1.
  EXPECT_EQ(header->GetItemColumn(1), 3);
  EXPECT_EQ(header->GetItemColumn(3), -1);
  EXPECT_EQ(header->GetItemWidth(1), 8);
  EXPECT_EQ(header->GetItemTitle(2), u"Größe");
  EXPECT_EQ(header->TotalWidth(), 18 + 8 + 120);
  header->SetItemWidth(0, -4);
  EXPECT_EQ(header->GetItemWidth(0), 8);
  EXPECT_EQ(header->GetItemColumn(0), 1) << "a new width keeps the column";
  // Scrolling moves the whole strip within its parent: 40 to the right in the content puts the
  // window at x = -40, with its size unchanged.
  header->ScrollTo(40);
  EXPECT_EQ(header->Scroll(), 40);
  EXPECT_EQ(header->GetPosition(), wxPoint(-40, 0));
  EXPECT_EQ(header->GetSize(), wxSize(5000, 16));
  header->DeleteAllItems();
  EXPECT_EQ(header->GetItemCount(), 0);
  EXPECT_EQ(header->GetItemColumn(0), -1);
}

TEST_F(HeaderCtrlTest, ADividerDraggedBelowEightStopsAtEight) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "header", wxPoint(50, 50), wxSize(500, 120));
  auto* header = new zr::ui::HeaderCtrl(frame, 200);
  header->AppendItem(1, 100, u"Name");
  header->AppendItem(2, 100, u"Path");
  std::vector<int> tracked;
  int endWidth = -1, endPosition = -1;
  frame->Bind(wxEVT_HEADER_RESIZING, [&](wxHeaderCtrlEvent& event) { tracked.push_back(event.GetWidth()); });
  frame->Bind(wxEVT_HEADER_END_RESIZE, [&](wxHeaderCtrlEvent& event) {
    endWidth = event.GetWidth();
    // For this event GetColumn() carries the item's position, 0 for the first item, and not its
    // column number, which is 1.
    endPosition = event.GetColumn();
  });
  frame->Show();
  frame->Raise();
  // Screen coordinates and the pointer are of use once the window is mapped and in its final
  // place, so the mouse waits for the first drawing.
  ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(header), 5s, "the header drawn"));

  wxUIActionSimulator mouse;
  // The first item is 100 wide and covers x 0 to 99, so 99 is its last pixel, beside the divider;
  // y = 8 is half the strip's height of 16.
  const wxPoint divider = header->ClientToScreen(wxPoint(99, 8));
  mouse.MouseMove(divider);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return wxGetMousePosition() == divider; }, 5s, "the pointer on the divider"));
  mouse.MouseDown();
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return header->HasCapture(); }, 5s, "the drag to start"));
  // Seven steps, from 80 down to -40. The last three are at or beyond the item's left edge, where
  // the width would be below 8 without the limit.
  for (int x = 80; x >= -40; x -= 20) {
    // Counted before the move, so the wait can't miss an event that comes quickly. Waiting at each
    // step also keeps several moves from being merged into one.
    const size_t heard = tracked.size();
    mouse.MouseMove(header->ClientToScreen(wxPoint(x, 8)));
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return tracked.size() > heard; }, 5s, "the parent to hear the step"));
  }
  mouse.MouseUp();
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return endWidth != -1; }, 5s, "the end of the drag"));

  ASSERT_FALSE(tracked.empty()) << "the parent hears each step of the drag";
  for (int width : tracked) EXPECT_GE(width, 8);
  EXPECT_EQ(endPosition, 0);
  EXPECT_EQ(endWidth, 8);
  EXPECT_EQ(header->GetItemWidth(0), 8);
  // The neighbour keeps its width: the drag changes the item left of the divider and moves the
  // next one.
  EXPECT_EQ(header->GetItemWidth(1), 100);
  frame->Destroy();
  // Destroy() deletes a top-level window later, from the event loop. The handlers hold references
  // to locals of this test, so the window has to go before they do.
  zr::ui::SettleUntil([&] { return !wxTopLevelWindows.Find(frame); }, 5s, "the window to go");
}

}  // namespace
