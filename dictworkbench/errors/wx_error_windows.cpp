// The Errors window, its list and detail field, and the error pane.
#include "dictworkbench/errors/wx_error_windows.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>

#include "appframework/wx_language_fonts.h"
#include "client/text_utils.h"
#include "platform/kernel/code_pages.h"
#include "client/ui_language.h"

namespace workbench {

namespace {

// Shows the error log in a tool frame that stacks an owner-drawn list over a read-only detail
// field and two buttons, and adds a separate read-only pane that can measure its own text. Rows
// and selection belong to errors_. The frame passes clicks, selections and closing on to it, and
// errors_ gets the frame back as its view. The list keeps no copy of the rows and reads them from
// errors_ while painting, so RelayoutList has to run after the rows change.
constexpr int kEditButton = 1234;
constexpr int kClearButton = 1235;

wxString Wide(const std::u16string& text) { return wxString::FromUTF8(MultiByteFromWide(text, CP_UTF8)); }

wxString UIText(const char* english, const char* japanese, const char* spanish) {
  return wxString::FromUTF8(PickByUILanguage<const char*>(CurrentUILanguage(), english, japanese, spanish));
}

// Looks the font up on every call, so a change of interface language shows at the next paint.
wxFont InterfaceFont() {
  return FontOfLogFont(GetLanguageLogFont(WideFromMultiByte(UILanguageName(CurrentUILanguage()), CP_UTF8), true));
}

}  // namespace

ErrorListView::ErrorListView(wxWindow* parent, WxErrorLoggingWindow& window)
    : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL), window_(window) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

void ErrorListView::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  const std::vector<LoggedError>& rows = window_.Errors().Errors();
  // The control's count changes only in RelayoutList, so a paint before that may ask for a row
  // already gone.
  if (n >= rows.size()) return;
  wxFont font = InterfaceFont();
  // Severity 3 and above is bold; 2 stays plain.
  if (rows[n].severity > 2) font.SetWeight(wxFONTWEIGHT_BOLD);
  dc.SetFont(font);
  dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                     : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  // An inactive row draws blank but keeps its place, so list indexes and indexes into the rows
  // stay equal.
  dc.DrawText(rows[n].active ? Wide(rows[n].listText) : wxString(), rect.x + 2, rect.y + 1);
}

// Every row gets the height of one fixed sample plus 2 pixels, which leaves room for the 1-pixel
// offset in OnDrawItem: text 16 high gives rows of 18.
wxCoord ErrorListView::OnMeasureItem(size_t) const {
  wxClientDC dc(const_cast<ErrorListView*>(this));
  dc.SetFont(InterfaceFont());
  return dc.GetTextExtent("hi mom").y + 2;
}

ErrorField::ErrorField(wxWindow* parent) : EditText_Led(parent, wxID_ANY, false) { SetReadOnly(true); }

// errors_ is built before the child windows exist, so its constructor must not call view methods
// that use them.
WxErrorLoggingWindow::WxErrorLoggingWindow(wxWindow* mainWindow, ErrorWindowOwner& owner)
    : wxFrame(
          mainWindow, wxID_ANY, UIText("Errors", "エラー", "Errores"), wxDefaultPosition, wxSize(300, 200),
          wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER | wxSYSTEM_MENU | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT),
      errors_(owner, *this) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  list_ = new ErrorListView(this, *this);
  // Proportion 1 gives the list the spare height; the field, at 0, keeps the minimum height that
  // CollapseDetail and LayOutPanes set.
  sizer->Add(list_, 1, wxEXPAND);
  field_ = new ErrorField(this);
  sizer->Add(field_, 0, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  edit_ = new wxButton(this, kEditButton, UIText("Edit", "編集", "Edición"), wxDefaultPosition, wxSize(100, -1));
  clear_ = new wxButton(this, kClearButton, UIText("Clear", "クリア", "Borrar"), wxDefaultPosition, wxSize(100, -1));
  buttons->Add(edit_, 0, wxRIGHT, 20);
  buttons->Add(clear_, 0);
  sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 2);
  SetSizer(sizer);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        if (errors_.CanEditCurrent()) errors_.EditCurrent();
      },
      kEditButton);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { errors_.ClearSelected(); }, kClearButton);
  Bind(
      wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(errors_.CanEditCurrent()); }, kEditButton);
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { errors_.SelectRow(event.GetSelection()); });
  // The row is selected first, so that the edit check and the edit concern the row that was
  // double-clicked.
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) {
    errors_.SelectRow(event.GetSelection());
    if (errors_.CanEditCurrent()) errors_.EditCurrent();
  });
  // The default handler would destroy the frame, so a close that can be refused is vetoed and
  // turned into errors_.Close().
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (event.CanVeto()) {
      event.Veto();
      errors_.Close();
    } else {
      event.Skip();
    }
  });
  LayOutPanes(false);
  CentreOnParent();
}

WxErrorLoggingWindow::~WxErrorLoggingWindow() = default;

void WxErrorLoggingWindow::SetFieldLanguage() {
  field_->SetLanguage(WideFromMultiByte(UILanguageName(CurrentUILanguage()), CP_UTF8));
}

// Centres only when going from hidden to shown; a repeated call leaves the window where the user
// moved it.
void WxErrorLoggingWindow::ShowWindow(bool show) {
  if (show && !IsShown()) CentreOnParent();
  Show(show);
}

void WxErrorLoggingWindow::ShowDetailText(const std::u16string& text) { field_->SetFieldText(text); }

// The Edit state set here lasts until the next update event, which takes it from CanEditCurrent
// again.
void WxErrorLoggingWindow::EnableButtons(bool edit, bool clear) {
  edit_->Enable(edit);
  clear_->Enable(clear);
}

void WxErrorLoggingWindow::SetClearLabel(const std::u16string& label) { clear_->SetLabel(Wide(label)); }

// Does no layout itself; the new height counts from the next Layout, and LayOutPanes(true) undoes
// it.
void WxErrorLoggingWindow::CollapseDetail() {
  detailCollapsed_ = true;
  field_->SetMinSize(wxSize(-1, 0));
}

void WxErrorLoggingWindow::LayOutPanes(bool hasRows) {
  if (hasRows && detailCollapsed_) {
    detailCollapsed_ = false;
    field_->SetMinSize(wxSize(-1, ErrorField::DefaultHeight()));
  }
  // Sizers give hidden windows no room, so Layout has to follow these calls.
  list_->Show(hasRows);
  edit_->Show(hasRows);
  clear_->Show(hasRows);
  Layout();
}

void WxErrorLoggingWindow::RelayoutList() {
  const int rows = static_cast<int>(errors_.Errors().size());
  // The count goes first because SetSelection accepts only indexes below it.
  list_->SetItemCount(rows);
  const int selection = errors_.Selection();
  if (selection >= 0 && selection < rows)
    list_->SetSelection(selection);
  else
    list_->SetSelection(wxNOT_FOUND);
  list_->RefreshAll();
}

// Tests the lower end alone, with one row of slack: rows above the visible ones count as in view.
bool WxErrorLoggingWindow::RowInView(size_t index) {
  return index <= list_->GetVisibleRowsEnd() + 1 || list_->GetItemCount() == 0;
}

WxErrorPane::WxErrorPane(wxWindow* parent) : EditText_Led(parent, wxID_ANY, false) {
  SetReadOnly(true);
  Hide();
}

void WxErrorPane::SetPaneText(const std::u16string& text) { SetFieldText(text); }

int WxErrorPane::MeasureTextHeight(int width) {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int lineHeight = dc.GetCharHeight();
  int lines = 0;
  wxStringTokenizer paragraphs(Wide(GetFieldText()), "\n", wxTOKEN_RET_EMPTY_ALL);
  while (paragraphs.HasMoreTokens()) {
    const int extent = dc.GetTextExtent(paragraphs.GetNextToken()).x;
    // Rounds up, with at least one line per paragraph: at width 200 an extent of 450 gives 3 and
    // an empty paragraph 1. Word breaks are not considered, so this is an estimate.
    lines += std::max(1, (extent + std::max(width, 1) - 1) / std::max(width, 1));
  }
  return lines * lineHeight;
}

}  // namespace workbench
