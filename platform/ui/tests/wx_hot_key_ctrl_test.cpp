// The hot-key control on a desktop of its own: a chord pressed with xdotool is recorded, shown,
// dumped and pictured.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"
#include "platform/ui/wx_hot_key_ctrl.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "platform/ui/window_dump.h"

namespace {

using namespace zr::ui;

class HotKeyCtrlTest : public desktop_test::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A skip or a fatal failure in the base's SetUp returns from that function alone, so it has to
    // be asked for here. `frame` then stays null, which TearDown checks.
    if (IsSkipped() || HasFatalFailure()) return;
    frame = new wxFrame(nullptr, wxID_ANY, "Hot key");
    auto* panel = new wxPanel(frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(panel, wxID_ANY, "Hot key:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 8);
    control = new HotKeyCtrl(panel, 1102, wxDefaultPosition, wxSize(180, -1));
    sizer->Add(control, 1, wxALIGN_CENTER_VERTICAL | wxALL, 8);
    panel->SetSizerAndFit(sizer);
    frame->SetClientSize(panel->GetSize());
    ASSERT_TRUE(ShowActive(frame));
    control->SetFocus();
    // xdotool's keys go to whatever has the keyboard focus, so no test may press one before the
    // control really has it.
    ASSERT_TRUE(PumpUntil([&] { return control->HasFocus(); }));
  }
  void TearDown() override {
    if (frame) frame->Destroy();
  }
  // Presses the chord and waits until the control's text is `text`.
  bool Press(const char* chord, const char* text) {
    EXPECT_EQ(desktop_test::Run({"xdotool", "key", "--clearmodifiers", chord}), 0);
    // The key comes back through the X server as an event, after xdotool has ended, so the text is
    // awaited and not read at once.
    const bool shown = PumpUntil([&] { return control->GetValue() == wxString::FromUTF8(text); });
    if (!shown) ADD_FAILURE() << chord << " shows \"" << control->GetValue() << "\"";
    return shown;
  }
  // The frame owns the panel and the panel the control, so destroying the frame is enough for all
  // three.
  wxFrame* frame = nullptr;
  HotKeyCtrl* control = nullptr;
};

TEST_F(HotKeyCtrlTest, RecordsTheChordPressedAndShowsIt) {
  EXPECT_EQ(control->GetValue(), "None");
  int changes = 0;
  control->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changes; });
  ASSERT_TRUE(Press("ctrl+alt+q", "Ctrl + Alt + Q"));
  // 0x06 in the high byte is Ctrl (2) plus Alt (4), 0x51 in the low byte the key Q. Three keys
  // went down, yet the change is reported once, for the finished chord.
  EXPECT_EQ(control->GetHotKey(), 0x0651);
  EXPECT_EQ(changes, 1);
  const std::string dump = DumpWindowJson(frame);
  EXPECT_NE(dump.find(R"("id": 1102, "class": "HotKeyCtrl")"), std::string::npos) << dump;
  EXPECT_NE(dump.find(R"("text": "Ctrl + Alt + Q")"), std::string::npos) << dump;
  // The picture and the printed dump are made when the variable names a folder; the checks of the
  // dump above run either way.
  if (const char* folder = std::getenv("ZR_SCREENSHOTS")) {
    EXPECT_TRUE(SaveWindowScreenshot(frame, std::string(folder) + "/hot_key_ctrl.png"));
    std::cout << dump << "\n";
  }
  ASSERT_TRUE(Press("shift+F5", "Shift + F5"));
  // 0x01 is Shift and 0x74 is F5.
  EXPECT_EQ(control->GetHotKey(), 0x0174);
  // BackSpace without modifiers isn't recorded as a chord: it clears the control back to 0.
  ASSERT_TRUE(Press("BackSpace", "None"));
  EXPECT_EQ(control->GetHotKey(), 0);
  ASSERT_TRUE(Press("q", "Q")) << "a key without modifiers is a chord too";
  // A chord set by the program is shown at once, without an event to wait for: 0x04 is Alt, 0x41
  // is A.
  control->SetHotKey(0x0441);
  EXPECT_EQ(control->GetValue(), "Alt + A");
}

}  // namespace
