// The hot-key control: key presses made into chords, shown by the hot-key tables' names.
#include "platform/ui/wx_hot_key_ctrl.h"

#include "platform/ui/hot_key.h"

namespace zr::ui {
namespace {

BYTE FlagsOf(const wxKeyEvent& event) {
  BYTE flags = 0;
  if (event.ShiftDown()) flags |= HOTKEYF_SHIFT;
  if (event.ControlDown()) flags |= HOTKEYF_CONTROL;
  if (event.AltDown()) flags |= HOTKEYF_ALT;
  return flags;
}

// The virtual key of the pressed key: by its keysym (on GTK the raw key code), else by the
// toolkit's code for letters and digits.
std::optional<UINT> VirtualKeyOf(const wxKeyEvent& event) {
  if (auto vk = KeysymToVirtualKey(event.GetRawKeyCode())) return vk;
  const int code = event.GetKeyCode();
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return static_cast<UINT>(code);
  return std::nullopt;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(HotKeyCtrl, wxTextCtrl);

HotKeyCtrl::HotKeyCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size) {
  Create(parent, id, position, size);
}

bool HotKeyCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size) {
  if (!wxTextCtrl::Create(parent, id, wxString::FromUTF8(HotKeyText(0)), position, size, wxTE_READONLY | wxWANTS_CHARS))
    return false;
  Bind(wxEVT_KEY_DOWN, &HotKeyCtrl::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &HotKeyCtrl::OnKeyUp, this);
  // The text is the control's own: nothing typed or pasted goes in.
  Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
  return true;
}

void HotKeyCtrl::SetHotKey(WORD value) {
  value_ = value;
  SetValue(wxString::FromUTF8(HotKeyText(value)));
}

void HotKeyCtrl::OnKeyDown(wxKeyEvent& event) {
  const BYTE flags = FlagsOf(event);
  const auto vk = VirtualKeyOf(event);
  if (!vk) return;
  if (flags == 0 && *vk == 0x09) {  // Tab alone moves on to the next control
    event.Skip();
    return;
  }
  if (flags == 0 && (*vk == 0x08 || *vk == 0x2E)) {  // Backspace or Delete alone clears
    SetHotKey(0);
    return;
  }
  if (IsModifierKey(*vk)) {
    // Only modifiers so far: they show, the value waits for a key.
    ChangeValue(wxString::FromUTF8(flags ? HotKeyText(static_cast<WORD>(flags << 8)) : HotKeyText(value_)));
    return;
  }
  SetHotKey(static_cast<WORD>((flags << 8) | *vk));
}

void HotKeyCtrl::OnKeyUp(wxKeyEvent& event) {
  const auto vk = VirtualKeyOf(event);
  // Modifiers let go before a key came: the value shows again.
  if (vk && IsModifierKey(*vk) && FlagsOf(event) == 0) ChangeValue(wxString::FromUTF8(HotKeyText(value_)));
}

}  // namespace zr::ui
