// The hover pop-up on a display (run under Xvfb): its size from its lines, its place inside the
// work area, the focus it never takes and the clicks it lets through.
#include "platform/ui/wx_hover_popup.h"
#include "platform/ui/tests/wx_settle.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace std::chrono_literals;

class HoverPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  }
};

// Plain arithmetic on rectangles, so it uses TEST without the fixture and runs without a display
// too.
TEST(FitIntoAreaTest, MovedAndCutIntoTheArea) {
  // A rectangle's right edge is x + width - 1. In the second case that is 250 + 100 - 1 = 349, 40
  // beyond 309, so x becomes 210. One that is too large is first cut to 300 by 200, after which
  // the area's own corner is the one place left for it.
  const wxRect area(10, 20, 300, 200);  // right 309, bottom 219
  const struct {
    wxRect rect, fitted;
  } cases[] = {
      {{50, 50, 100, 40}, {50, 50, 100, 40}},      // inside: unchanged
      {{250, 50, 100, 40}, {210, 50, 100, 40}},    // out at the right: moved left
      {{50, 200, 100, 40}, {50, 180, 100, 40}},    // out at the bottom: moved up
      {{0, 5, 100, 40}, {10, 20, 100, 40}},        // out at the left and top: moved right and down
      {{100, 100, 400, 300}, {10, 20, 300, 200}},  // larger than the area: cut to it
      {{210, 180, 100, 40}, {210, 180, 100, 40}},  // up to the last pixel of the area: inside
      {{211, 181, 100, 40}, {210, 180, 100, 40}},  // one pixel beyond it
  };
  for (const auto& c : cases) EXPECT_EQ(zr::ui::FitIntoArea(c.rect, area), c.fitted) << c.rect.x << "," << c.rect.y;
}

TEST_F(HoverPopupTest, LongLinesWrapAtBlanksAndShortOnesStayWhole) {
  // Used for measuring, never for drawing. Widths depend on the font, so the wrapping and the
  // checks share this one.
  wxMemoryDC dc;
  dc.SetFont(*wxNORMAL_FONT);
  const wxString word = "translation";
  wxString text;
  for (int i = 0; i < 200; ++i) text += word + " ";
  const std::vector<wxString> lines = zr::ui::WrapText(dc, text, 1000);
  ASSERT_GT(lines.size(), 1u);
  wxString joined;
  for (const wxString& line : lines) {
    EXPECT_LE(dc.GetTextExtent(line).x, 1000);
    // Puts back one blank for each line, in place of the one dropped at the break. The last line
    // has no break after it and keeps the blank the text ends with, hence the one extra blank in
    // the comparison below.
    joined += line + " ";
  }
  EXPECT_EQ(joined, text + " ") << "only the blanks at the breaks go";
  // Text that fits isn't touched: the double blank and the one at the end stay.
  EXPECT_EQ(zr::ui::WrapText(dc, "two  blanks ", 1000), std::vector<wxString>{"two  blanks "});
  // A word wider than the box stands alone.
  const std::vector<wxString> alone = zr::ui::WrapText(dc, "a " + wxString('x', 400) + " b", 100);
  // The 400 letters are far wider than 100 pixels and have no blank to break at, so they overflow
  // the box rather than being cut or lost.
  EXPECT_EQ(alone, (std::vector<wxString>{"a", wxString('x', 400), "b"}));
}

TEST_F(HoverPopupTest, SizedByItsLinesAndKeptInTheWorkArea) {
  wxFrame frame(nullptr, wxID_ANY, "owner");
  auto* popup = new zr::ui::HoverPopup(&frame);
  // Without lines the margin goes too: the size is 0 by 0, not 6 by 6.
  popup->SetLines({}, *wxNORMAL_FONT);
  EXPECT_EQ(popup->GetClientSize(), wxSize(0, 0));

  popup->SetLines({u"one line", u"a somewhat longer line"}, *wxNORMAL_FONT);
  wxMemoryDC dc;
  dc.SetFont(*wxNORMAL_FONT);
  const wxSize one = dc.GetTextExtent("one line"), longer = dc.GetTextExtent("a somewhat longer line");
  // As wide as the widest line and as high as the lines together, plus 6 pixels in each direction.
  EXPECT_EQ(popup->GetClientSize(), wxSize(longer.x + 6, one.y + longer.y + 6));

  const wxRect area = wxDisplay(0u).GetClientArea();
  // Five pixels from the work area's lower right corner there is no room for the text, so the
  // pop-up has to be moved both ways.
  popup->ShowAt(wxPoint(area.GetRight() - 5, area.GetBottom() - 5));
  EXPECT_TRUE(popup->IsShown());
  EXPECT_TRUE(area.Contains(popup->GetScreenRect())) << "moved left and up into the work area";
  popup->Destroy();
}

TEST_F(HoverPopupTest, NeverTakesTheFocusAndLetsClicksThrough) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "beneath", wxPoint(40, 40), wxSize(400, 300));
  auto* text = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(400, 300), wxTE_MULTILINE);
  int clicks = 0;
  text->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
    ++clicks;
    // Skipping lets the text box handle the click as usual after it has been counted.
    event.Skip();
  });
  frame->Show();
  frame->Raise();
  text->SetFocus();
  // The focus has to be in the text before the pop-up appears, or finding it there afterwards
  // would prove nothing.
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return frame->IsShownOnScreen() && wxWindow::FindFocus() == text; }, 3s,
                                  "the window beneath with the focus in its text"));

  auto* popup = new zr::ui::HoverPopup(frame);
  int popupClicks = 0;
  // Counts clicks that stop at the pop-up, which would be missing from the text box beneath.
  popup->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++popupClicks; });
  popup->SetLines({u"over the text", u"second line"}, *wxNORMAL_FONT);
  // ShowAt takes screen coordinates, and this point is well inside the text box, so the box lies
  // under the pop-up.
  const wxPoint at = text->ClientToScreen(wxPoint(100, 100));
  popup->ShowAt(at);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return popup->IsShownOnScreen(); }, 3s, "the pop-up shown"));
  ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(popup), 3s, "the pop-up drawn"));
  EXPECT_EQ(wxWindow::FindFocus(), text) << "showing the pop-up leaves the focus where it was";

  wxUIActionSimulator mouse;
  // A little inside the pop-up's corner, so the click falls on it and not beside it.
  mouse.MouseMove(at + wxPoint(10, 8));
  mouse.MouseClick();
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return clicks == 1; }, 3s, "the click to reach the window beneath"));
  // Checked after the click has reached the text box; before that, a count of 0 might just mean
  // that the click was still on its way.
  EXPECT_EQ(popupClicks, 0);
  EXPECT_EQ(wxWindow::FindFocus(), text);
  popup->Destroy();
  frame->Destroy();
  // Waits until the frame is really deleted, since its handlers refer to the counters of this
  // test.
  zr::ui::SettleUntil([&] { return !wxTopLevelWindows.Find(frame); }, 3s, "the window to go");
}

}  // namespace
