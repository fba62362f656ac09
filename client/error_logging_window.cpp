// The program's error window.
#include "client/error_logging_window.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

#include "client/ui_language.h"

namespace {

constexpr int kListId = 666;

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
    : wxFrame(owner, wxID_ANY, wxString::FromUTF8(WindowTitle(applicationName)), wxPoint(20, 20), wxSize(500, 100),
              wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT),
      prefs_(programPrefs) {
  list_ = new wxListBox(this, kListId, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_HSCROLL | wxLB_ALWAYS_SB);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(list_, 1, wxEXPAND);
  SetSizer(sizer);
  // Closing hides the window and forgets its lines; the window itself stays.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    Hide();
    list_->Clear();
    lines_.Close();
  });
}

void ErrorLoggingWindow::AddWarning(const std::string& text) {
  bool showWarnings = true;
  prefs_.GetBoolValue("ShowWarningsToo", showWarnings);
  list_->Append(wxString::FromUTF8(text));
  Show(lines_.AddWarning(text, showWarnings));
}
