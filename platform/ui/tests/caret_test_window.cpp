// A small GTK window for the caret tests: a text field holding two lines with its caret at the
// given offset; once shown it prints, by its own metrics, where the character at the caret is on
// the screen: "left top height".
//
//   caret_test_window OFFSET
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>

namespace {

class CaretWindowApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc != 2) return false;
    offset_ = std::atol(argv[1].c_str());
    frame_ = new wxFrame(nullptr, wxID_ANY, "Caret test", wxPoint(120, 140), wxSize(420, 200));
    field_ = new wxTextCtrl(frame_, wxID_ANY, "first line\nthe second line", wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE);
    frame_->Show();
    field_->SetFocus();
    field_->SetInsertionPoint(offset_);
    // Reported once the window is placed and laid out.
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Report(); });
    timer_.StartOnce(700);
    return true;
  }

 private:
  void Report() {
    const wxPoint inField = field_->PositionToCoords(offset_);
    const wxPoint onScreen = field_->ClientToScreen(inField);
    std::printf("%d %d %d\n", onScreen.x, onScreen.y, field_->GetCharHeight());
    std::fflush(stdout);
  }

  long offset_ = 0;
  wxFrame* frame_ = nullptr;
  wxTextCtrl* field_ = nullptr;
  wxTimer timer_;
};

}  // namespace

wxIMPLEMENT_APP(CaretWindowApp);
