// Following the mouse on a display (run under Xvfb): the movements reported while the button is
// held, and each way the loop ends (the button going up, Escape).
#include "platform/ui/wx_track_mouse.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/tests/wx_timed_steps.h"

namespace {

using namespace std::chrono_literals;

TEST(TrackMouseTest, ReportsMovesUntilTheButtonGoesUpOrEscape) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "track", wxPoint(40, 40), wxSize(300, 200));
  auto* area = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  frame->Show();
  frame->Raise();
  area->SetFocus();
  // Placed by the window manager and active, with the focus in the area.
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return frame->IsActive() && wxWindow::FindFocus() == area; }, 5s,
                                  "the window active with the focus in the area"));
  ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(area), 5s, "the window drawn"));
  wxUIActionSimulator input;

  // Each case presses at a place of its own: a second press soon at the same place would be a
  // double click.
  const struct {
    zr::ui::TrackEnd end;
    wxPoint at;
  } cases[] = {{zr::ui::TrackEnd::ButtonUp, {20, 20}}, {zr::ui::TrackEnd::Escape, {120, 60}}};
  for (const auto& c : cases) {
    const wxPoint start = area->ClientToScreen(c.at);
    std::optional<zr::ui::TrackEnd> ended;
    std::vector<wxPoint> moves;
    auto onDown = [&](wxMouseEvent&) {
      ended = zr::ui::TrackMouse(area, [&](const wxPoint& screen) { moves.push_back(screen); });
    };
    area->Bind(wxEVT_LEFT_DOWN, onDown);
    wxPoint seen;
    auto onMotion = [&](wxMouseEvent& event) {
      seen = area->ClientToScreen(event.GetPosition());
      event.Skip();
    };
    area->Bind(wxEVT_MOTION, onMotion);
    input.MouseMove(start);
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return seen == start; }, 5s, "the area to see the pointer at the start"));
    area->Unbind(wxEVT_MOTION, onMotion);
    RunSteps({[&] { input.MouseMove(start + wxPoint(30, 10)); },
              [&] {
                if (c.end == zr::ui::TrackEnd::ButtonUp)
                  input.MouseUp();
                else
                  input.Char(WXK_ESCAPE);
              }});
    input.MouseDown();
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return ended.has_value(); }, 5s, "the tracking to end"));
    area->Unbind(wxEVT_LEFT_DOWN, onDown);
    ASSERT_TRUE(ended.has_value()) << static_cast<int>(c.end);
    EXPECT_EQ(*ended, c.end);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), start + wxPoint(30, 10));
    EXPECT_FALSE(area->HasCapture());
    if (c.end == zr::ui::TrackEnd::Escape) input.MouseUp();
    ASSERT_TRUE(zr::ui::SettleUntil([] { return !wxGetMouseState().LeftIsDown(); }, 5s, "the button up"));
  }
  frame->Destroy();
  zr::ui::SettleUntil([&] { return !wxTopLevelWindows.Find(frame); }, 5s, "the window to go");
}

}  // namespace
