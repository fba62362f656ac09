// The combo box: a single-line text field (child 1), an arrow button (child 2) that drops a list
// of the items, and a sunken frame; the parent hears of a chosen item (wxEVT_COMBOBOX) and of
// typing (wxEVT_TEXT).
#pragma once

#include <string>

#include <wx/panel.h>

#include "appframework/combo_box_rules.h"
#include "appframework/wx_big_list_box.h"

class EditText_Led;
class wxButton;
class wxPopupTransientWindow;

constexpr int kComboTextFieldId = 1;
constexpr int kComboButtonId = 2;

// The dropped list: a single-line big list box of the items, whose item under the pointer
// becomes its current and selected item.
class PopupListBox : public TextBigListBox {
 public:
  PopupListBox(wxWindow* parent, MFCBigListBoxOwner* owner);
};

class ComboBox_Led : public wxPanel, private MFCBigListBoxOwner {
 public:
  ComboBox_Led(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

  void AppendItem(const std::u16string& text) { items_.AppendItem(text); }
  int GetCount() const { return items_.GetCount(); }
  std::u16string GetItemText(int index) const { return items_.GetItemText(index); }
  int GetCurSel() const { return items_.GetCurSel(); }
  void SetCurSel(int index);
  void SetCurSelAndNotify(int index);
  std::u16string GetText() const;
  EditText_Led* TextField() const { return field_; }

  // Drops the list of the items (nothing without items), the item equal to the text current; it
  // is hidden again when an item is chosen (click, Enter) or the list loses the focus.
  void ShowPopupList();
  PopupListBox* PopupList() const { return list_; }

 private:
  // The dropped list's choice: the list goes and the item is selected, the parent told.
  void ItemChosen(MFCBigListBox& list, int index) override;
  void Place();
  void OnTextChanged();

  ComboBoxItems items_;
  EditText_Led* field_;
  wxButton* button_;
  wxPopupTransientWindow* popup_ = nullptr;
  PopupListBox* list_ = nullptr;
  bool settingText_ = false;
};
