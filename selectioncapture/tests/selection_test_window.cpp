// A small GTK window for the capture tests: a text field holding the text given, with the title
// given, which copies like any GTK program (Ctrl+C copies its selection, selecting owns PRIMARY).
//
//   selection_test_window TITLE TEXT
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {

class TestWindowApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc != 3) return false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, argv[1], wxPoint(100, 100), wxSize(420, 120));
    auto* field = new wxTextCtrl(frame, wxID_ANY, argv[2]);
    frame->Show();
    field->SetFocus();
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(TestWindowApp);
