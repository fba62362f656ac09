// The text field that tells its parent, as a standard edit control does, when it gains or loses
// the keyboard focus and when the user changes its text.
#pragma once

#include <wx/event.h>

#include "appframework/wx_text_field.h"

// The notification sent to the field's parent: GetId() is the field's id, GetInt() the code,
// GetEventObject() the field.
wxDECLARE_EVENT(EVT_EDIT_NOTIFY, wxCommandEvent);
inline constexpr int kEditSetFocus = 0x0100;
inline constexpr int kEditKillFocus = 0x0200;
inline constexpr int kEditChange = 0x0300;

class EditText_LedNotifying : public EditText_Led {
 public:
  EditText_LedNotifying(wxWindow* parent, wxWindowID id, bool singleLine);
  // Text the program sets is no change of the user's: no notification.
  void SetFieldText(const std::u16string& text);

 protected:
  // Whether the change under way is the program's own SetFieldText.
  bool SettingText() const { return settingText_; }

 private:
  void Notify(int code);

  bool settingText_ = false;
};
