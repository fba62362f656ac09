// The text field that tells its parent of focus changes and of the user's changes.
#include "appframework/wx_notifying_text_field.h"

wxDEFINE_EVENT(EVT_EDIT_NOTIFY, wxCommandEvent);

EditText_LedNotifying::EditText_LedNotifying(wxWindow* parent, wxWindowID id, bool singleLine)
    : EditText_Led(parent, id, singleLine) {
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    Notify(kEditSetFocus);
  });
  // The parent hears of the loss before the field's own handling, so that the field that gains
  // the focus next is heard of after it.
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    Notify(kEditKillFocus);
    event.Skip();
  });
  // Every change of the text that the program did not make itself (typed characters, cut, paste,
  // clear, drops, undo and redo), as the control makes it.
  Bind(wxEVT_STC_MODIFIED, [this](wxStyledTextEvent& event) {
    event.Skip();
    if (!settingText_ && (event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)))
      Notify(kEditChange);
  });
}

void EditText_LedNotifying::SetFieldText(const std::u16string& text) {
  settingText_ = true;
  EditText_Led::SetFieldText(text);
  settingText_ = false;
}

void EditText_LedNotifying::Notify(int code) {
  wxWindow* parent = GetParent();
  if (!parent) return;
  wxCommandEvent notice(EVT_EDIT_NOTIFY, GetId());
  notice.SetInt(code);
  notice.SetEventObject(this);
  parent->GetEventHandler()->ProcessEvent(notice);
}
