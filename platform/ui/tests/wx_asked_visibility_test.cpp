// The visibility last asked of a frame (run under Xvfb): a map that comes after a hide is undone,
// and a request made before the undo runs is kept.
#include "platform/ui/wx_asked_visibility.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdlib>

#include "platform/ui/tests/wx_test_main.h"

namespace {

// A frame that tells its visibility object of every request, as the programs' main windows do.
class AskingFrame : public wxFrame {
 public:
  AskingFrame() : wxFrame(nullptr, wxID_ANY, "asked visibility"), visibility_(*this) {}
  bool Show(bool show = true) override {
    visibility_.Ask(show);
    return wxFrame::Show(show);
  }
  // What the toolkit does when a window manager maps the frame late: shown, with no request.
  void MapLate() { wxFrame::Show(true); }
  bool Asked() const { return visibility_.Asked(); }

 private:
  zr::ui::AskedVisibility visibility_;
};

void HandlePendingEvents() {
  for (int pass = 0; pass < 3; ++pass) {
    wxYield();
    wxTheApp->ProcessPendingEvents();
  }
}

class AskedVisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
    frame_ = new AskingFrame;
  }
  void TearDown() override {
    if (!frame_) return;  // skipped: no display, no application
    frame_->Destroy();
    HandlePendingEvents();
  }
  AskingFrame* frame_ = nullptr;
};

TEST_F(AskedVisibilityTest, ALateMapAfterAHideIsUndone) {
  EXPECT_FALSE(frame_->Asked());
  frame_->Show(true);
  frame_->Show(false);
  frame_->MapLate();
  HandlePendingEvents();
  EXPECT_FALSE(frame_->Asked());
  EXPECT_FALSE(frame_->IsShown());
}

TEST_F(AskedVisibilityTest, AShowAskedBeforeTheUndoRunsIsKept) {
  frame_->Show(false);
  frame_->MapLate();
  frame_->Show(true);
  HandlePendingEvents();
  EXPECT_TRUE(frame_->Asked());
  EXPECT_TRUE(frame_->IsShown());
}

TEST_F(AskedVisibilityTest, AHideLeavesTheFrameHiddenAndAShowShown) {
  frame_->Show(true);
  HandlePendingEvents();
  EXPECT_TRUE(frame_->Asked());
  EXPECT_TRUE(frame_->IsShown());
  frame_->Show(false);
  HandlePendingEvents();
  EXPECT_FALSE(frame_->Asked());
  EXPECT_FALSE(frame_->IsShown());
}

}  // namespace
