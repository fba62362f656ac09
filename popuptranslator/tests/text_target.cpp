// A program for the desktop test to type into: one window with a text field that has the focus;
// each change of the field's text is printed as one line "FIELD <text>" (line breaks as "\n"), and
// the field's taking and losing the keyboard focus as "FOCUS in" and "FOCUS out".
#include <cstdio>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace keyglint {

namespace {

class TargetApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Keyglint target", wxPoint(100, 100), wxSize(500, 300));
    auto* field = new wxTextCtrl(frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    field->Bind(wxEVT_TEXT, [field](wxCommandEvent&) {
      wxString text = field->GetValue();
      text.Replace("\n", "\\n");
      std::printf("FIELD %s\n", text.utf8_str().data());
      std::fflush(stdout);
    });
    field->Bind(wxEVT_SET_FOCUS, [](wxFocusEvent& event) {
      std::printf("FOCUS in\n");
      std::fflush(stdout);
      event.Skip();
    });
    field->Bind(wxEVT_KILL_FOCUS, [](wxFocusEvent& event) {
      std::printf("FOCUS out\n");
      std::fflush(stdout);
      event.Skip();
    });
    frame->Show();
    field->SetFocus();
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TargetApp);

}  // namespace keyglint

int main(int argc, char** argv) { return wxEntry(argc, argv); }
