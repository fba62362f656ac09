// The combo box.
#include "appframework/wx_combo_box.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/popupwin.h>

#include "appframework/wx_text_field.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/geometry.h"

namespace {

constexpr int kArrowWidth = 16;

wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

}  // namespace

PopupListBox::PopupListBox(wxWindow* parent, MFCBigListBoxOwner* owner)
    : TextBigListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, owner, wxBORDER_NONE) {
  Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    const int index = ItemFromPoint(event.GetX(), event.GetY());
    if (index != -1) SetCaretItem(index, true, true);
    event.Skip();
  });
}

ComboBox_Led::ComboBox_Led(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, id, position, size, wxBORDER_SUNKEN) {
  field_ = new EditText_Led(this, kComboTextFieldId, true);
  button_ =
      new wxButton(this, kComboButtonId, wxString::FromUTF8("▾"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowPopupList(); });
  field_->Bind(wxEVT_STC_CHANGE, [this](wxStyledTextEvent& event) {
    event.Skip();
    if (!settingText_) OnTextChanged();
  });
  // Enter keeps the typed text, leaves no item selected and tells the parent every time.
  field_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
      SetCurSelAndNotify(-2);
    else
      event.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Place();
    event.Skip();
  });
  Place();
}

void ComboBox_Led::Place() {
  wxSize client = GetClientSize();
  field_->SetSize(0, 0, std::max(client.x - kArrowWidth, 1), client.y);
  button_->SetSize(client.x - kArrowWidth, 0, kArrowWidth, client.y);
}

std::u16string ComboBox_Led::GetText() const { return field_->GetFieldText(); }

void ComboBox_Led::SetCurSel(int index) {
  if (std::optional<std::u16string> text = items_.SetCurSel(index)) {
    settingText_ = true;
    field_->SetFieldText(*text);
    field_->SelectAll();
    settingText_ = false;
  }
}

void ComboBox_Led::SetCurSelAndNotify(int index) {
  bool notify = false;
  if (std::optional<std::u16string> text = items_.SetCurSelAndNotify(index, notify)) {
    settingText_ = true;
    field_->SetFieldText(*text);
    field_->SelectAll();
    settingText_ = false;
  }
  if (!notify) return;
  wxCommandEvent chosen(wxEVT_COMBOBOX, GetId());
  chosen.SetEventObject(this);
  chosen.SetInt(items_.GetCurSel());
  ProcessWindowEvent(chosen);
}

void ComboBox_Led::OnTextChanged() {
  items_.TextChanged(GetText());
  wxCommandEvent changed(wxEVT_TEXT, GetId());
  changed.SetEventObject(this);
  ProcessWindowEvent(changed);
}

void ComboBox_Led::ItemChosen(MFCBigListBox&, int index) {
  popup_->Dismiss();
  SetCurSelAndNotify(index);
}

void ComboBox_Led::ShowPopupList() {
  if (items_.GetCount() == 0) return;
  if (!popup_) {
    popup_ = new wxPopupTransientWindow(this, wxBORDER_SIMPLE);
    list_ = new PopupListBox(popup_, this);
  }
  std::vector<std::u16string> texts;
  for (int i = 0; i < items_.GetCount(); ++i) texts.push_back(items_.GetItemText(i));
  list_->SetTexts(std::move(texts));
  int current = items_.FindStringExact(0, GetText());
  list_->SetCaretItem(current, false, true);

  wxRect box = GetScreenRect();
  int itemHeight = list_->GetItemHeight(0);
  DroppedList place = DropListPlace(items_.GetCount(), itemHeight, box.GetBottom() + 1, false, current);
  wxClientDC dc(list_);
  dc.SetFont(list_->ListFont());
  int width = box.width;
  for (int i = 0; i < items_.GetCount(); ++i)
    width = std::max(width, dc.GetTextExtent(FromUtf16(items_.GetItemText(i))).x + 6);
  wxRect rect(box.x, place.top, width, place.height);
  int display = wxDisplay::GetFromWindow(this);
  wxRect work = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  RECT fitted{rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1};
  zr::ui::FitRectInRect(fitted, work.x, work.y, work.GetRight() + 1, work.GetBottom() + 1);
  popup_->SetSize(fitted.left, fitted.top, fitted.Width(), fitted.Height());
  list_->SetSize(0, 0, fitted.Width(), fitted.Height());
  list_->MakeCaretVisible();
  popup_->Popup(list_);
}
