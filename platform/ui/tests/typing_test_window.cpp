// A small GTK window for the typing tests: a text field with the focus that takes each key press
// late (the program sleeps the given milliseconds on every press, as a program under load would,
// and, when asked, the stall milliseconds on the first, as a program that hangs for a while); it prints "READY" once
// shown, and "TEXT <text>" (line breaks as "\n") once no key came for two seconds, then ends.
//
//   typing_test_window DELAY_MS [STALL_MS]
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>

namespace {

class TypingWindowApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc != 2 && argc != 3) return false;
    delay_ = std::atoi(argv[1].c_str());
    if (argc == 3) stall_ = std::atoi(argv[2].c_str());
    frame_ = new wxFrame(nullptr, wxID_ANY, "Typing test", wxPoint(120, 140), wxSize(420, 200));
    field_ = new wxTextCtrl(frame_, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    field_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
      wxMilliSleep(delay_ + stall_);
      stall_ = 0;
      quiet_.StartOnce(2000);
      event.Skip();
    });
    frame_->Show();
    frame_->Raise();
    field_->SetFocus();
    ready_.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
      std::printf("READY\n");
      std::fflush(stdout);
    });
    ready_.StartOnce(700);
    quiet_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Report(); });
    // A test that types nothing still gets an answer.
    quiet_.StartOnce(60000);
    return true;
  }

 private:
  void Report() {
    wxString text = field_->GetValue();
    text.Replace("\n", "\\n");
    std::printf("TEXT %s\n", text.utf8_str().data());
    std::fflush(stdout);
    frame_->Destroy();
  }

  int delay_ = 0;
  int stall_ = 0;
  wxFrame* frame_ = nullptr;
  wxTextCtrl* field_ = nullptr;
  wxTimer ready_;
  wxTimer quiet_;
};

}  // namespace

wxIMPLEMENT_APP(TypingWindowApp);
