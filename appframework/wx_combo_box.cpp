// The combo box.
#include "appframework/wx_combo_box.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/settings.h>

#include "appframework/wx_language_fonts.h"
#include "appframework/wx_offscreen_drawing.h"
#include "appframework/wx_text_field.h"
#include "client/ui_language.h"
#include "platform/ui/wx_xpm.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/geometry.h"

namespace {

// Joins a text field, an arrow button and a popup list into one control, with the item list in
// items_ deciding which item is selected and what text the field must show. Typing reaches
// OnTextChanged, while a choice from the list arrives through ItemChosen and SetCurSelAndNotify,
// and both end in an event sent from the box. The flag settingText_ is raised around the code's
// own writes to the field, so that they are not taken for typing. The popup is built when the list
// is first dropped and reused afterwards.
wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

}  // namespace

// The list gets no border of its own, since the popup around it has one. Moving the pointer moves
// the caret and selection without choosing; the choice reaches the owner separately. Both handlers
// skip what they do not consume, so the list's own handling goes on.
PopupListBox::PopupListBox(wxWindow* parent, ComboBox_Led* combo, MFCBigListBoxOwner* owner)
    : TextBigListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, owner, wxBORDER_NONE) {
  Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    const int index = ItemFromPoint(event.GetX(), event.GetY());
    if (index != -1) SetCaretItem(index, true, true);
    event.Skip();
  });
  Bind(wxEVT_CHAR, [combo](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_TAB)
      combo->MoveFocusOn(event.ShiftDown());
    else
      event.Skip();
  });
}

namespace {

// Returns an invalid bitmap when the program's table has no such picture, so callers test IsOk
// before drawing.
wxBitmap LoadBitmapResource(int number) {
  const std::string* xpm = zr::ui::ResourceTable::Program().Find("BITMAP", zr::ui::NumberedResourceName(number));
  return xpm ? zr::ui::BitmapFromXpmText(*xpm) : wxBitmap();
}

// The right and bottom edges lie just outside the rectangle: x 10 with width 5 gives left 10 and
// right 15.
RECT RectOf(const wxRect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

// Red is in the high byte of the three: 0x0A246A gives 10, 36, 106.
wxColour ColourOf(uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

PopupMenuButton::PopupMenuButton(ComboBox_Led* combo, wxWindowID id)
    : wxWindow(combo, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), combo_(combo) {
  // The program's table gets the pictures with the first button; later buttons find them there.
  static const bool added = (AddComboArrowPictures(zr::ui::ResourceTable::Program()), true);
  (void)added;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    wxBitmap picture = Picture();
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0);
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { combo_->ShowPopupList(); });
}

// The picture is looked up at each call, so a repaint after enabling or disabling is enough to
// change it.
wxBitmap PopupMenuButton::Picture() const {
  return LoadBitmapResource(combo_->IsEnabled() ? kComboArrowBitmap : kComboArrowDisabledBitmap);
}

ComboBox_Led::ComboBox_Led(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long kindStyle)
    : wxPanel(parent, id, position, size, wxBORDER_NONE | wxTAB_TRAVERSAL), kindStyle_(kindStyle) {
  field_ = new EditText_Led(this, kComboTextFieldId, true);
  // Must be read before Place runs below, because UpdateReadOnly may replace the field's
  // background and needs this colour to restore it.
  fieldBackground_ = field_->StyleGetBackground(wxSTC_STYLE_DEFAULT);
  button_ = new PopupMenuButton(this, kComboButtonId);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_WINDOW : wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    // The focused frame is drawn only when the panel itself has the focus; a focused text field
    // does not count here.
    PaintFrame(dc, FindFocus() == this);
  });
  for (const wxEventTypeTag<wxFocusEvent>& type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
    Bind(type, [this](wxFocusEvent& event) {
      Refresh();
      event.Skip();
    });
  // The field shows its selection only while it has the focus, as a system edit field does: an
  // unfocused box with a chosen item shows the item, not a highlight.
  field_->HideSelection(true);
  field_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    field_->HideSelection(false);
    event.Skip();
  });
  field_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    field_->HideSelection(true);
    event.Skip();
  });
  field_->Bind(wxEVT_STC_CHANGE, [this](wxStyledTextEvent& event) {
    event.Skip();
    // Changes made by the box's own setters are ignored here; otherwise each would send a typing
    // event and disturb the selection just made.
    if (!settingText_) OnTextChanged();
  });
  // Enter keeps the typed text, leaves no item selected and tells the parent every time; Tab
  // moves the focus on as in the dropped list (the field would refuse it as a character).
  field_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
      SetCurSelAndNotify(-2);
    else if (event.GetKeyCode() == WXK_TAB)
      MoveFocusOn(event.ShiftDown());
    else if (!DropListForKey(event))
      event.Skip();
  });
  // Serves the arrow keys while the panel itself, not the field, has the focus.
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (!DropListForKey(event)) event.Skip();
  });
  // Escape is not typed into the field (nor refused as a character).
  field_->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE) event.Skip();
  });
  // A click on a read-only field drops the list.
  field_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    if (field_->GetReadOnly())
      ShowPopupList();
    else
      event.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Place();
    event.Skip();
  });
  Place();
  SetLanguage(zr::Utf8ToUtf16(UILanguageName(CurrentUILanguage())));
}

// The language goes to the field first, because the font adjusted below is the default one the
// field then reports. The result is kept in listFont_ so that a list created later gets it too; a
// list that already exists is changed at once.
void ComboBox_Led::SetLanguage(const std::u16string& language) {
  field_->SetLanguage(language);
  LOGFONTA font = field_->DefaultLogFont();
  font.lfHeight = zr::ui::HeightOfPointSize(ComboPointSize(GetLogFontPointSize(font)), ScreenLogPixelsY());
  field_->SetDefaultLogFont(font);
  listFont_ = font;
  if (list_) list_->SetListFont(FontOfLogFont(listFont_));
}

int ComboBox_Led::FitWidth(bool withItems) {
  wxClientDC dc(this);
  dc.SetFont(FontOfLogFont(listFont_));
  std::vector<int> itemWidths;
  // Without withItems the loop ends before its first pass, and only the current text is measured.
  for (int i = 0; withItems && i < items_.GetCount(); ++i)
    itemWidths.push_back(dc.GetTextExtent(FromUtf16(items_.GetItemText(i))).x);
  return FitComboWidth(dc.GetTextExtent(FromUtf16(GetText())).x, itemWidths, 0);
}

// Returns true when the key is used up, and callers skip the event only on false. With the list
// already shown it returns false.
bool ComboBox_Led::DropListForKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key != WXK_LEFT && key != WXK_UP && key != WXK_RIGHT && key != WXK_DOWN) return false;
  if ((kindStyle_ & kComboKindBits) == 0 || (popup_ && popup_->IsShown())) return false;
  ShowPopupList();
  if (list_) {
    // The key that dropped the list is repeated to it as a new event carrying just the key code,
    // so the first press already moves the caret. list_ is still null if there were no items to
    // drop.
    wxKeyEvent passed(wxEVT_KEY_DOWN);
    passed.m_keyCode = key;
    passed.SetEventObject(list_);
    list_->GetEventHandler()->ProcessEvent(passed);
  }
  return true;
}

void ComboBox_Led::UpdateReadOnly() {
  const bool readOnly = ComboFieldReadOnly(kindStyle_, editableText, IsEnabled());
  // The state and colours are set only where they differ, as this runs at every resize.
  if (field_->GetReadOnly() != readOnly) field_->SetReadOnly(readOnly);
  wxColour fill = fieldBackground_;
  switch (ComboFieldBackground(readOnly, IsEnabled())) {
    case ComboFieldFill::kOwn: break;
    case ComboFieldFill::kWhite: fill = *wxWHITE; break;
    case ComboFieldFill::kScrollBar: fill = wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR); break;
  }
  // The default style and the style of plain text (a new default font copies the default style
  // to every style).
  for (int style : {wxSTC_STYLE_DEFAULT, 0}) {
    if (field_->StyleGetBackground(style) != fill) field_->StyleSetBackground(style, fill);
  }
  field_->Refresh();
}

// Lays out both children for the current width and enabled state. It is called again on resizing
// and enabling because the field's rectangle depends on both.
void ComboBox_Led::Place() {
  UpdateReadOnly();
  const int width = GetClientSize().x;
  for (auto [child, rect] : {std::pair<wxWindow*, RECT>{field_, ComboShownTextFieldRect(width, IsEnabled())},
                             std::pair<wxWindow*, RECT>{button_, ComboButtonRect(width)}}) {
    // A very narrow box could yield a zero or negative extent, so each is raised to at least 1.
    wxRect place(rect.left, rect.top, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    if (child->GetRect() != place) child->SetSize(place);
  }
}

void ComboBox_Led::PaintFrame(wxDC& dc, bool focused) {
  const wxSize client = GetClientSize();
  // Each line as a one-pixel rectangle: filled rectangles meet the pixel grid exactly, where a
  // smoothing context would blur the ends of lines.
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (const FrameLine& line : ComboFrameLines(client.x, client.y, focused)) {
    dc.SetBrush(wxBrush(ColourOf(line.rgb)));
    // The end coordinate is excluded, and a zero extent becomes one pixel: from (0, 0) to (10, 0)
    // gives a rectangle 10 wide and 1 high.
    dc.DrawRectangle(line.x1, line.y1, std::max(line.x2 - line.x1, 1), std::max(line.y2 - line.y1, 1));
  }
}

bool ComboBox_Led::Enable(bool enable) {
  // The focus is moved before the panel is disabled, while it can still accept it.
  if (!enable && FindFocus() == field_) SetFocus();
  const bool changed = wxPanel::Enable(enable);
  // Runs after the state has changed, since the field's rectangle, read-only state and colour all
  // follow IsEnabled.
  Place();
  button_->Refresh();
  Refresh();
  return changed;
}

void ComboBox_Led::MoveFocusOn(bool backward) {
  if (popup_) popup_->Dismiss();
  wxNavigationKeyEvent move;
  move.SetDirection(!backward);
  move.SetWindowChange(false);
  move.SetFromTab(true);
  move.SetCurrentFocus(this);
  move.SetEventObject(this);
  // The queue takes ownership of the event it is given, so it gets a heap copy; the local one ends
  // with this method.
  if (wxWindow* parent = GetParent()) parent->GetEventHandler()->QueueEvent(move.Clone());
}

std::u16string ComboBox_Led::GetText() const { return field_->GetFieldText(); }

void ComboBox_Led::SetCurSel(int index) {
  // Without a returned text the field is left alone. Otherwise the text is replaced and
  // highlighted with no event to the parent.
  if (std::optional<std::u16string> text = items_.SetCurSel(index)) {
    settingText_ = true;
    field_->SetFieldText(*text);
    field_->SelectAll();
    settingText_ = false;
  }
}

void ComboBox_Led::SetTextEditable(bool editable) {
  if (editable == editableText) return;
  editableText = editable;
  UpdateReadOnly();
}

void ComboBox_Led::SelectItemByText(int start, const std::u16string& text) {
  SetCurSel(items_.FindStringExact(start, text));
}

void ComboBox_Led::SetText(const std::u16string& text) {
  // Selecting comes first because a text matching no item empties the field; writing the text
  // afterwards keeps it. With items "a" and "b", setting "c" leaves no selection but shows "c".
  SelectItemByText(0, text);
  settingText_ = true;
  field_->SetFieldText(text);
  settingText_ = false;
}

void ComboBox_Led::RemoveAllItems() {
  items_.RemoveAllItems();
  settingText_ = true;
  field_->SetFieldText(u"");
  settingText_ = false;
}

// The item list decides separately whether the field needs a new text and whether the parent is
// told, so either can happen without the other.
void ComboBox_Led::SetCurSelAndNotify(int index) {
  bool notify = false;
  if (std::optional<std::u16string> text = items_.SetCurSelAndNotify(index, notify)) {
    settingText_ = true;
    field_->SetFieldText(*text);
    field_->SelectAll();
    settingText_ = false;
  }
  if (!notify) return;
  // Sent last, with settingText_ lowered again, so a handler reads the new text and selection and
  // may change the box itself. The event's integer is the selection now held, not the index passed
  // in.
  wxCommandEvent chosen(wxEVT_COMBOBOX, GetId());
  chosen.SetEventObject(this);
  chosen.SetInt(items_.GetCurSel());
  ProcessWindowEvent(chosen);
}

void ComboBox_Led::OnTextChanged() {
  // The items learn of the new text before the parent does, so a handler asking for the selection
  // gets the updated one.
  items_.TextChanged(GetText());
  wxCommandEvent changed(wxEVT_TEXT, GetId());
  changed.SetEventObject(this);
  ProcessWindowEvent(changed);
}

void ComboBox_Led::ItemChosen(MFCBigListBox&, int index) {
  // popup_ is set here, because the list that reports the choice is created together with it.
  // Hiding it first means the parent's handler does not run with the list still up.
  popup_->Dismiss();
  SetCurSelAndNotify(index);
}

void ComboBox_Led::ShowPopupList() {
  if (items_.GetCount() == 0) return;
  // A list still shown is placed anew: the toolkit cannot show a shown pop-up once more.
  if (popup_ && popup_->IsShown()) popup_->Dismiss();
  if (!popup_) {
    popup_ = new wxPopupTransientWindow(this, wxBORDER_SIMPLE);
    list_ = new PopupListBox(popup_, this, this);
    list_->SetListFont(FontOfLogFont(listFont_));
  }
  std::vector<std::u16string> texts;
  for (int i = 0; i < items_.GetCount(); ++i) texts.push_back(items_.GetItemText(i));
  // Texts are copied anew at each drop, so items added or removed since the last one are taken
  // into account.
  list_->SetTexts(std::move(texts));
  // This is -1 when the field's text equals no item.
  int current = items_.FindStringExact(0, GetText());
  list_->SetCaretItem(current, false, true);

  wxRect box = GetScreenRect();
  RECT topLevel{};
  if (wxWindow* window = wxGetTopLevelParent(this)) topLevel = RectOf(window->GetScreenRect());
  int itemHeight = list_->GetItemHeight(0);
  // wxRect's bottom is its last row inside, so one is added: a box at y 100 with height 20 has
  // bottom 119, and the row below it is 120.
  DroppedList place = DropListPlace(items_.GetCount(), itemHeight, box.GetBottom() + 1, listOverBox, current);
  wxClientDC dc(list_);
  dc.SetFont(list_->ListFont());
  int width = box.width;
  std::vector<std::u16string> shown;
  list_->GetItemTexts(shown, 0, list_->GetItemCount() - 1);
  // The list is at least as wide as the box, and wider for long items: a 150-pixel text in a
  // 120-pixel box gives 156. The margin of 6 covers the 2-pixel inset at which items are drawn.
  for (const std::u16string& text : shown) width = std::max(width, dc.GetTextExtent(FromUtf16(text)).x + 6);
  // A box on no display is fitted to display 0, as wxNOT_FOUND is no valid index.
  int display = wxDisplay::GetFromWindow(this);
  RECT fitted = DroppedListRect(RectOf(box), width, place,
                                RectOf(wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea()),
                                listInsideTopLevel ? &topLevel : nullptr);
  popup_->SetSize(fitted.left, fitted.top, fitted.Width(), fitted.Height());
  list_->SetSize(0, 0, fitted.Width(), fitted.Height());
  // Scrolling waits until the list has its final size, because what is visible depends on its
  // height.
  list_->MakeCaretVisible();
  // Passing the list gives it the focus, so keys go to it while it is shown.
  popup_->Popup(list_);
}
