// Another program's text field for the desktop walks: one window titled "Text field" with a
// multi-line GTK text field that has the focus and holds the given text. It prints "READY" once
// shown, then one line "FIELD <text>" for each change of the field's text (line breaks as "\n"),
// so that a walk reads back what a program put into it.
//
//   text_field_window [TEXT]
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <cstdio>

namespace {

void Print(const char* prefix, wxString text) {
  text.Replace("\n", "\\n");
  std::printf("%s%s\n", prefix, text.utf8_str().data());
  std::fflush(stdout);
}

class TextFieldApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Text field", wxPoint(200, 160), wxSize(480, 260));
    auto* field = new wxTextCtrl(frame, wxID_ANY, argc > 1 ? argv[1] : wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE);
    field->Bind(wxEVT_TEXT, [field](wxCommandEvent&) { Print("FIELD ", field->GetValue()); });
    frame->Show();
    field->SetFocus();
    field->SetInsertionPointEnd();
    CallAfter([] { Print("READY", ""); });
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(TextFieldApp);
