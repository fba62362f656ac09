// Alerts as dialogs on a display (run under Xvfb): an alert whose owner window goes while it
// waits, and one whose owner stays.
#include "platform/ui/wx_alert_sink.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <cstdlib>

namespace {

zr::ui::AlertContent OkAlert() {
  zr::ui::AlertContent alert;
  alert.caption = "Caption";
  alert.text = "Text";
  alert.buttons = {{1, "OK"}};
  return alert;
}

class WxAlertSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  }
};

// The program lets the alert's owner go while the alert waits (as an automation client's window
// goes when its client lets go of it): the alert ends as closed, the window goes, nothing else
// goes with it.
TEST_F(WxAlertSinkTest, AnAlertWhoseOwnerIsDestroyedEndsAsClosed) {
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
  owner->Show();
  bool ownerGone = false;
  owner->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetWindow() == owner) ownerGone = true;
  });
  zr::ui::WxAlertSink sink(owner);
  sink.whenShown = [owner](wxDialog& alert) {
    EXPECT_EQ(alert.GetParent(), owner);
    owner->Destroy();
  };
  EXPECT_EQ(sink.Show(OkAlert()), 2);
  EXPECT_TRUE(ownerGone);
}

// An owner that stays hears nothing of the alert once it is over: destroying it afterwards
// touches no alert.
TEST_F(WxAlertSinkTest, AnOwnerThatStaysIsLeftAsItWas) {
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
  owner->Show();
  zr::ui::WxAlertSink sink(owner);
  sink.whenShown = [](wxDialog& alert) { alert.EndModal(1); };
  EXPECT_EQ(sink.Show(OkAlert()), 1);
  EXPECT_TRUE(owner->GetChildren().empty());
  delete owner;
}

// A program started hidden has no window on the screen for its alert to stand on: that alert is
// kept above other programs' windows; an alert over a shown owner stays an ordinary dialog of it.
TEST_F(WxAlertSinkTest, AnAlertOverAHiddenOwnerIsKeptAboveOtherWindows) {
  for (bool ownerShown : {false, true}) {
    SCOPED_TRACE(ownerShown ? "owner shown" : "owner hidden");
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show(ownerShown);
    zr::ui::WxAlertSink sink(owner);
    bool above = false;
    sink.whenShown = [&above](wxDialog& alert) {
      above = alert.HasFlag(wxSTAY_ON_TOP);
      alert.EndModal(1);
    };
    EXPECT_EQ(sink.Show(OkAlert()), 1);
    EXPECT_EQ(above, !ownerShown);
    delete owner;
  }
}

}  // namespace
