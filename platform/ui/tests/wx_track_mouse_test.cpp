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

#include "platform/ui/tests/wx_timed_steps.h"

namespace {

TEST(TrackMouseTest, ReportsMovesUntilTheButtonGoesUpOrEscape) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "track", wxPoint(40, 40), wxSize(300, 200));
  auto* area = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  frame->Show();
  frame->Raise();
  area->SetFocus();
  Settle(300);
  const wxPoint start = area->ClientToScreen(wxPoint(20, 20));
  wxUIActionSimulator input;

  const struct { zr::ui::TrackEnd end; } cases[] = {{zr::ui::TrackEnd::ButtonUp}, {zr::ui::TrackEnd::Escape}};
  for (const auto& c : cases) {
    std::optional<zr::ui::TrackEnd> ended;
    std::vector<wxPoint> moves;
    auto onDown = [&](wxMouseEvent&) {
      ended = zr::ui::TrackMouse(area, [&](const wxPoint& screen) { moves.push_back(screen); });
    };
    area->Bind(wxEVT_LEFT_DOWN, onDown);
    input.MouseMove(start);
    Settle(50);
    RunSteps({[&] { input.MouseMove(start + wxPoint(30, 10)); },
              [&] {
                if (c.end == zr::ui::TrackEnd::ButtonUp)
                  input.MouseUp();
                else
                  input.Char(WXK_ESCAPE);
              }});
    input.MouseDown();
    Settle(800);
    area->Unbind(wxEVT_LEFT_DOWN, onDown);
    ASSERT_TRUE(ended.has_value()) << static_cast<int>(c.end);
    EXPECT_EQ(*ended, c.end);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), start + wxPoint(30, 10));
    EXPECT_FALSE(area->HasCapture());
    if (c.end == zr::ui::TrackEnd::Escape) input.MouseUp();
    Settle(50);
  }
  frame->Destroy();
  Settle(50);
}

}  // namespace
