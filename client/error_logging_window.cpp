// The program's error window.
#include "client/error_logging_window.h"

#include <wx/textctrl.h>
#include <wx/sizer.h>

#include "client/ui_language.h"

namespace {

constexpr int kLinesId = 666;

std::string WindowTitle(const std::string& applicationName) {
  switch (CurrentUILanguage()) {
    case kUILanguageEnglish: return applicationName + " Errors";
    case kUILanguageJapanese: return "エラー：" + applicationName;
    default: return "Errores de " + applicationName;
  }
}

}  // namespace

ErrorLoggingWindow::ErrorLoggingWindow(wxWindow* owner, const std::string& applicationName,
                                       RegistryInterface& programPrefs)
    : wxFrame(owner, wxID_ANY, wxString::FromUTF8(WindowTitle(applicationName)), wxPoint(20, 20), wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT),
      prefs_(programPrefs) {
  // Long lines (a message with a deep path) wrap instead of being cut at the window's edge.
  linesView_ = new wxTextCtrl(this, kLinesId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(linesView_, 1, wxEXPAND);
  SetSizer(sizer);
  // Room for a few wrapped lines from the start: a frame of 100 pixels left its scroll bars a
  // negative height, which the toolkit complained of when the window was first shown.
  SetClientSize(FromDIP(wxSize(560, 150)));
  SetMinClientSize(FromDIP(wxSize(240, 80)));
  // Closing hides the window and forgets its lines; the window itself stays.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    Hide();
    linesView_->Clear();
    lines_.Close();
  });
}

void ErrorLoggingWindow::AddWarning(const std::string& text) {
  bool showWarnings = true;
  prefs_.GetBoolValue("ShowWarningsToo", showWarnings);
  linesView_->AppendText((linesView_->IsEmpty() ? wxString() : wxString("\n")) + wxString::FromUTF8(text));
  Show(lines_.AddWarning(text, showWarnings));
}
