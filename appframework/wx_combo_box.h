// The combo box: a single-line text field (child 1), an arrow button (child 2) that drops a list
// of the items, and a sunken frame; the parent hears of a chosen item (wxEVT_COMBOBOX) and of
// typing (wxEVT_TEXT).
#pragma once

#include <string>

#include <wx/panel.h>

#include "appframework/combo_box_rules.h"
#include "appframework/wx_big_list_box.h"
#include "platform/ui/log_font.h"

class ComboBox_Led;
class EditText_Led;
class wxDC;
class wxPopupTransientWindow;

constexpr int kComboTextFieldId = 1;
constexpr int kComboButtonId = 2;

// The dropped list: a single-line big list box of the items, whose item under the pointer
// becomes its current and selected item. Tab (with Shift, backwards) moves the focus on from the
// combo box to the next control of its dialog.
class PopupListBox : public TextBigListBox {
 public:
  PopupListBox(wxWindow* parent, ComboBox_Led* combo, MFCBigListBoxOwner* owner);
};

// The arrow button: draws the picture of bitmap 9991, or 9994 while the combo box is disabled,
// and drops the list when pressed.
class PopupMenuButton : public wxWindow {
 public:
  PopupMenuButton(ComboBox_Led* combo, wxWindowID id);
  // The picture the button shows now.
  wxBitmap Picture() const;
  // Tab passes over it, as over a button without a tab stop.
  bool AcceptsFocusFromKeyboard() const override { return false; }

 private:
  ComboBox_Led* combo_;
};

class ComboBox_Led : public wxPanel, private MFCBigListBoxOwner {
 public:
  // `kindStyle` holds the combo-box kind bits (kComboKindBits): a box of a kind has a read-only
  // text field unless editableText is set, and the arrow keys drop its list.
  ComboBox_Led(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long kindStyle = 0);

  void AppendItem(const std::u16string& text) { items_.AppendItem(text); }
  int GetCount() const { return items_.GetCount(); }
  std::u16string GetItemText(int index) const { return items_.GetItemText(index); }
  int GetCurSel() const { return items_.GetCurSel(); }
  void SetCurSel(int index);
  void SetCurSelAndNotify(int index);
  std::u16string GetText() const;
  EditText_Led* TextField() const { return field_; }

  // The workbench's additions. Lets the text field of a box of a combo-box kind take typing.
  void SetTextEditable(bool editable);
  // SetCurSel with the first item from `start` equal to the text, or -1 (emptying the field).
  void SelectItemByText(int start, const std::u16string& text);
  // Selects the item equal to the text, if any, and shows the text in the field.
  void SetText(const std::u16string& text);
  // Puts the text first in the list unless it is there, keeping the first `maxCount` (-1: all).
  void AddToHistory(const std::u16string& text, int maxCount) { items_.AddToHistory(text, maxCount); }
  // Removes the items from `index` on; a selection among them becomes -1, the field keeps its text.
  void RemoveItemsFrom(int index) { items_.RemoveItemsFrom(index); }
  // Removes every item, empties the field and the selection.
  void RemoveAllItems();

  // The width that fits the text and, with `withItems`, the widest item (FitComboWidth, in the
  // list's font, without a maximum).
  int FitWidth(bool withItems);

  // Shows text and items in the font of the language at most 9 points large (a new box takes the
  // interface language's).
  void SetLanguage(const std::u16string& language);

  // Drops the list of the items (nothing without items), the item equal to the text current; it
  // is hidden again when an item is chosen (click, Enter) or the list loses the focus.
  void ShowPopupList();
  PopupListBox* PopupList() const { return list_; }
  PopupMenuButton* Button() const { return button_; }

  // The focus moves on from the box to the next control of its parent (the previous one when
  // `backward`), the dropped list hidden; the move is posted, so it happens after the current
  // event.
  void MoveFocusOn(bool backward);
  // Disabling the box while its text field has the focus gives the focus to the box itself; the
  // field is read-only and the arrow greyed while the box is disabled.
  bool Enable(bool enable = true) override;
  // The sunken frame of the box's client area (blue with the focus).
  void PaintFrame(wxDC& dc, bool focused);

  // Lets a box of a combo-box kind keep an editable text field (applied at the next resize or
  // enabling, or by UpdateReadOnly).
  bool editableText = false;
  // The field's read-only state, and its background: its own colour while editable, white while
  // read-only, the scroll bar's colour while the box is disabled.
  void UpdateReadOnly();
  // The dropped list lies with its current item over the box (else below the box).
  bool listOverBox = false;
  // The dropped list is kept inside the box's top-level window as well as on the work area.
  bool listInsideTopLevel = false;

 private:
  // The dropped list's choice: the list goes and the item is selected, the parent told.
  void ItemChosen(MFCBigListBox& list, int index) override;
  void Place();
  void OnTextChanged();
  // Arrow keys in a box of a combo-box kind whose list is not shown drop the list and move in it.
  bool DropListForKey(wxKeyEvent& event);

  ComboBoxItems items_;
  EditText_Led* field_;
  PopupMenuButton* button_;
  wxPopupTransientWindow* popup_ = nullptr;
  PopupListBox* list_ = nullptr;
  bool settingText_ = false;
  long kindStyle_;
  wxColour fieldBackground_;  // the field's own background colour
  LOGFONTA listFont_;
};
