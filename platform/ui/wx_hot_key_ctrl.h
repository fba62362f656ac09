// The hot-key control ("msctls_hotkey32"): a box that records the chord the user presses and
// shows it as text; its value is a WORD with the virtual key in the low byte and the modifier
// flags (HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4) in the high byte.
#pragma once

#include <wx/textctrl.h>

#include "platform/kernel/types.h"

namespace zr::ui {

class HotKeyCtrl : public wxTextCtrl {
 public:
  HotKeyCtrl() = default;
  HotKeyCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  WORD GetHotKey() const { return value_; }
  // Sets the value and shows it; a change sends wxEVT_TEXT as the user's own does.
  void SetHotKey(WORD value);

 private:
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);

  WORD value_ = 0;
  wxDECLARE_DYNAMIC_CLASS(HotKeyCtrl);
};

}  // namespace zr::ui
