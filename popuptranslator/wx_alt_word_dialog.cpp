// The alternate chooser on wxWidgets.
#include "popuptranslator/wx_alt_word_dialog.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "appframework/ui_texts.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/wx_dialog_template.h"
#include "popuptranslator/keyglint_menus.h"

namespace keyglint {

namespace {

// Shows a modal list of alternate words near a given point and records which row was taken and by
// which key. The dialog's constructor fills the list, measures each row in the list's font, sizes
// and places the window from those measurements, and preselects the current word. Choose then runs
// the modal loop, which ends through Take with a choice or through Escape or loss of activation
// without one.
constexpr int kListId = 1001;

wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

}  // namespace

ListBox_Led::ListBox_Led(wxWindow* parent, wxWindowID id)
    : wxVListBox(parent, id, wxDefaultPosition, wxSize(100, 100), wxBORDER_SIMPLE | wxVSCROLL | wxALWAYS_SHOW_SB) {
  SetListFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

void ListBox_Led::SetListFont(const wxFont& font) {
  SetFont(font);
  // Rows are measured anew in the new font.
  const int selection = GetSelection();
  SetItemCount(texts_.size());
  SetSelection(selection);
  Refresh();
}

void ListBox_Led::Append(const std::vector<std::u16string>& texts) {
  texts_.insert(texts_.end(), texts.begin(), texts.end());
  SetItemCount(texts_.size());
  Refresh();
}

void ListBox_Led::ClearItems() {
  texts_.clear();
  SetItemCount(0);
  Refresh();
}

// Measures in the list's current font, so a text with line breaks yields a taller row. The cast is
// there because wxClientDC wants a non-const window.
ChooserTextSize ListBox_Led::Measure(size_t index) const {
  wxClientDC dc(const_cast<ListBox_Led*>(this));
  dc.SetFont(GetFont());
  wxCoord width = 0, height = 0;
  dc.GetMultiLineTextExtent(FromUtf16(texts_[index]), &width, &height);
  return {width, height};
}

wxCoord ListBox_Led::OnMeasureItem(size_t index) const { return Measure(index).height + kChooserRowPadding; }

void ListBox_Led::OnDrawItem(wxDC& dc, const wxRect& rect, size_t index) const {
  dc.SetFont(GetFont());
  dc.SetTextForeground(
      wxSystemSettings::GetColour(IsSelected(index) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
  // 3 pixels off the top, as the row's height keeps 5 below.
  dc.DrawText(FromUtf16(texts_[index]), rect.x + 2, rect.y + 3);
}

AltWordDialog::AltWordDialog(wxWindow* owner, const std::vector<std::u16string>& alternates,
                             const std::u16string& currentWord, const wxFont& font, wxPoint at)
    : wxDialog(owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE),
      list_(new ListBox_Led(this, kListId)) {
  // Dialog 101 gives the list its place; the chooser then fits its rows, smaller or larger than
  // the template's first size.
  EnsureKeyglintResources();
  if (zr::ui::LoadDialogTemplate(this, MakeResourceName(kAltWordDialog))) {
    zr::ui::AttachTemplateControl(this, list_);
    // A minimum size left over from the template would keep the window from shrinking to a short
    // list.
    SetMinClientSize(wxDefaultSize);
    SetMinSize(wxDefaultSize);
    if (wxSizer* sizer = GetSizer()) sizer->SetMinSize(wxSize(0, 0));
  }
  // The font has to be set before the measuring loop below, since Measure reads it from the list.
  list_->SetListFont(font);
  list_->ClearItems();
  list_->Append(alternates);

  std::vector<ChooserTextSize> sizes;
  for (size_t i = 0; i < list_->Count(); ++i) sizes.push_back(list_->Measure(i));
  int display = wxDisplay::GetFromPoint(at);
  // A point on no display falls back to display 0.
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : static_cast<unsigned>(display)).GetClientArea();
  const wxSize border = list_->GetWindowBorderSize();
  // wxRect's right and bottom are inclusive: an area 1920 wide starting at 0 has GetRight() 1919,
  // and the added 1 gives the edge 1920.
  RECT placed = PlaceAlternateChooser(
      sizes, at.x, at.y, {area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1}, border.y);
  // The scroll bar is always there; the texts keep their width beside it, and the list's line
  // goes round both.
  const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
  // GetMetric answers -1 for an unknown metric, which must not narrow the window. A placed width
  // of 120, a scroll bar of 17 and a border of 2 give 139.
  const wxSize size = wxSize(placed.Width() + std::max(scrollBar, 0), placed.Height()) + border;
  SetClientSize(size);
  Move(placed.left, placed.top);
  Layout();  // the list's place follows the dialog
  list_->SetSize(0, 0, size.x, size.y);

  // With duplicate texts the first match is selected.
  for (size_t i = 0; i < list_->Count(); ++i) {
    if (list_->Text(i) != currentWord) continue;
    list_->SetSelection(static_cast<int>(i));
    break;
  }

  list_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
      case WXK_LEFT:
      case WXK_RIGHT: Take(event.GetKeyCode()); return;
      case WXK_RETURN:
      case WXK_NUMPAD_ENTER: Take(0); return;
      case WXK_ESCAPE: EndModal(wxID_CANCEL); return;
      // Other keys, such as Up and Down, go on to the list's own handling.
      default: event.Skip();
    }
  });
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Take(0); });
  // A click elsewhere takes the focus away: the list closes without a choice.
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    event.Skip();
    // Deactivation counts only after the dialog has once been active, and EndModal is valid only
    // while the modal loop runs.
    if (event.GetActive())
      wasActive_ = true;
    else if (wasActive_ && IsModal())
      EndModal(wxID_CANCEL);
  });
}

// Stores the result before ending the loop, with 0 as the key for Enter or a double click. With no
// row selected, chosen_ becomes wxNOT_FOUND.
void AltWordDialog::Take(int exitKey) {
  exitKey_ = exitKey;
  chosen_ = list_->GetSelection();
  EndModal(wxID_OK);
}

bool AltWordDialog::Choose() {
  // The key handler is bound to the list, not the dialog, so the list needs the focus.
  list_->SetFocus();
  return ShowModal() == wxID_OK;
}

}  // namespace keyglint
