// Option sheets and pages on wxWidgets.
#include "appframework/wx_property_sheet.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "appframework/application_info.h"
#include "appframework/program_icons.h"
#include "appframework/property_sheet_state.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_app_base.h"
#include "platform/ui/wx_xpm.h"
#include "platform/ui/wx_own_label_button.h"

namespace {

// Runs a tabbed options dialog whose pages come to life one at a time. DoModal picks the first
// page and activates it; after that a change of page, by tab or by SelectPage, asks the old page
// through Deactivate and then calls Activate on the new one. pages_ runs parallel to the
// notebook's tabs, so one index serves both. A page with reloadOnActivation saves when left and
// loads again when entered; the others save on OK alone.
constexpr UIText kOK{"OK", "OK", "Aceptar"};
constexpr UIText kCancel{"Cancel", "キャンセル", "Cancelar"};

// Right and bottom lie one past the last pixel: x 10 and width 100 give left 10 and right 110.
RECT ToRect(const wxRect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

}  // namespace

PropertyPageBase::PropertyPageBase(wxWindow* sheetBook, const std::string& title, wxSize templateDlu)
    : wxPanel(sheetBook), title_(title) {
  SetMinSize(ConvertDialogToPixels(templateDlu));
}

void PropertyPageBase::Activate() {
  if (!created_) {
    created_ = true;
    CreateControls();
    LoadPageSettings();
  } else if (reloadOnActivation) {
    LoadPageSettings();
  }
  UpdatePageControls();
}

bool PropertyPageBase::Deactivate() {
  // Validation comes first, so a page that refuses to be left has saved nothing.
  if (!ValidatePage()) return false;
  if (reloadOnActivation) SavePageSettings();
  return true;
}

PropertySheetBase::PropertySheetBase(wxWindow* parent, const std::string& caption, int startPage, int iconResource)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      startPage_(startPage) {
  book_ = new wxNotebook(this, wxID_ANY);
  book_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &PropertySheetBase::OnPageChanging, this);
  book_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    // The selection is -1 when no page is chosen, which must not be used as an index.
    if (event.GetSelection() >= 0) pages_[event.GetSelection()]->Activate();
  });
  auto* buttons = buttons_ = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = zr::ui::MakeOwnLabelButton(this, wxID_OK, wxString::FromUTF8(kOK.Pick()));
  auto* cancel = zr::ui::MakeOwnLabelButton(this, wxID_CANCEL, wxString::FromUTF8(kCancel.Pick()));
  buttons->Add(ok, 0, wxRIGHT, 6);
  buttons->Add(cancel, 0);
  ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); });
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressCancel(); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { PressCancel(); });
  // Keys reach the sheet before the focused control, whichever page holds it.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
      ShowHelp();
    else
      event.Skip();
  });
  Bind(wxEVT_HELP, [this](wxHelpEvent&) { ShowHelp(); });
  if (const std::string* icon = FindProgramIcon(zr::ui::ResourceTable::Program(), iconResource)) {
    wxIcon shown;
    shown.CopyFromBitmap(zr::ui::BitmapFromXpmText(*icon));
    if (shown.IsOk()) SetIcon(shown);
  }
  SetDefaultItem(ok);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(book_, 1, wxEXPAND | wxALL, 6);
  all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
  SetSizer(all);
}

wxWindow* PropertySheetBase::Book() { return book_; }

wxButton* PropertySheetBase::AddSheetButton(int id, const std::string& label) {
  auto* button = zr::ui::MakeOwnLabelButton(this, id, wxString::FromUTF8(label));
  buttons_->Add(button, 0, wxLEFT, 6);
  return button;
}

void PropertySheetBase::AddPage(PropertyPageBase* page) {
  // Into pages_ first: the book may report a page change while it adds the tab, and the handler
  // looks the page up by index.
  pages_.push_back(page);
  book_->AddPage(page, wxString::FromUTF8(page->Title()), false);
}

int PropertySheetBase::ActivePageIndex() const { return book_->GetSelection(); }

void PropertySheetBase::OnPageChanging(wxBookCtrlEvent& event) {
  int old = event.GetOldSelection();
  if (old >= 0 && !pages_[old]->Deactivate()) event.Veto();
}

bool PropertySheetBase::SelectPage(int index) {
  int active = ActivePageIndex();
  if (index == active) return true;
  if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
  if (active >= 0 && !pages_[active]->Deactivate()) return false;
  // ChangeSelection sends no events (a programmatic change is not vetoed on every toolkit):
  // the new page is activated here.
  book_->ChangeSelection(index);
  pages_[index]->Activate();
  return true;
}

std::string PropertySheetBase::GetPrefsProductName() {
  ApplicationInfo* info = CurrentApplicationInfo();
  return info ? info->GetApplicationName() : std::string();
}

void PropertySheetBase::SaveActivePage() {
  ApplicationInfo* info = CurrentApplicationInfo();
  SheetPageMemory(GetPrefsProductName(), info ? info->GetProductName() : std::string())
      .SaveActivePage(static_cast<int>(pages_.size()), ActivePageIndex());
}

void PropertySheetBase::RestoreActivePage() {
  ApplicationInfo* info = CurrentApplicationInfo();
  auto stored = SheetPageMemory(GetPrefsProductName(), info ? info->GetProductName() : std::string())
                    .RestoreActivePage(static_cast<int>(pages_.size()));
  // With start page 2 and page 1 remembered, the sheet opens on 1, or on 2 when startPageFirst_ is
  // set. With nothing remembered the start page counts, and an index out of range, such as -1,
  // becomes 0.
  int page = (startPageFirst_ && startPage_ >= 0) || !stored ? startPage_ : *stored;
  if (page < 0 || page >= static_cast<int>(pages_.size())) page = 0;
  // ChangeSelection sends no events: the page is activated here, once.
  book_->ChangeSelection(page);
  pages_[page]->Activate();
}

void PropertySheetBase::PositionRelativeToParent() {
  wxWindow* owner = GetParent();
  if (!owner) return;
  int display = wxDisplay::GetFromWindow(this);
  // A sheet that is on no known display is placed by the work area of display 0.
  wxRect work = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  RECT placed = PositionBelowOwner(ToRect(GetScreenRect()), ToRect(owner->GetScreenRect()), ToRect(work));
  SetSize(placed.left, placed.top, placed.Width(), placed.Height());
}

int PropertySheetBase::DoModal() {
  if (pages_.empty()) return wxID_CANCEL;
  // The order matters: activating the page makes its controls, Fit then sizes the sheet, and the
  // placement works from that size.
  RestoreActivePage();
  Fit();
  PositionRelativeToParent();
  return ShowModal();
}

void PropertySheetBase::PressOK() {
  BeforeOKHook();
  // Done before the page is asked, so its number goes to the page memory even when the page
  // refuses and the sheet stays open.
  SaveActivePage();
  int active = ActivePageIndex();
  if (active >= 0 && !pages_[active]->Deactivate()) return;
  // Pages never shown have no controls or loaded settings to save. An active page with
  // reloadOnActivation has just saved in Deactivate and saves again here.
  for (PropertyPageBase* page : pages_)
    if (page->Created()) page->Apply();
  AfterOKHook();
  EndModal(wxID_OK);
}

// No page is asked or applied, so a page cannot refuse Cancel; what a page saved when it was left
// is not taken back here.
void PropertySheetBase::PressCancel() {
  SaveActivePage();
  EndModal(wxID_CANCEL);
}

void PropertySheetBase::ShowHelp() {
  wxCommandEvent help(wxEVT_MENU, wxID_HELP);
  help.SetEventObject(this);
  // ProcessEvent answers false when no handler took the command, and then the help is opened
  // directly.
  if (!wxTheApp || !wxTheApp->ProcessEvent(help)) OpenProgramHelp();
}
