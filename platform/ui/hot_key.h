// System-wide hot keys as the programs store them: virtual-key codes, the hot-key control's
// modifier flags and the registration's modifier flags, and the X keysym of each virtual key.
#pragma once

#include <optional>
#include <string>

#include "platform/kernel/types.h"

namespace zr::ui {

// The hot-key control's modifier flags (the high byte of its WORD value).
constexpr BYTE HOTKEYF_SHIFT = 0x01;
constexpr BYTE HOTKEYF_CONTROL = 0x02;
constexpr BYTE HOTKEYF_ALT = 0x04;

// The modifier flags of a hot-key registration.
constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;

// A chord ready for registration: MOD_* flags and a virtual-key code.
struct HotKeyChord {
  UINT modifiers = 0;
  UINT virtualKey = 0;
  friend bool operator==(const HotKeyChord&, const HotKeyChord&) = default;
};

// The hot-key control's WORD (virtual key in the low byte, HOTKEYF_* in the next) made into a
// registration's chord: Shift 1 becomes MOD_SHIFT 4, Ctrl 2 stays MOD_CONTROL 2, Alt 4 becomes
// MOD_ALT 1. 0x0651 is Ctrl+Alt+Q.
HotKeyChord ChordFromHotKeyValue(WORD value);

// The X keysym of a virtual-key code (letters as lower-case keysyms); nullopt for a code
// without one.
std::optional<unsigned long> VirtualKeyToKeysym(UINT virtualKey);

// The virtual-key code of an X keysym (either case of a letter); nullopt for a keysym that no
// virtual key stands for.
std::optional<UINT> KeysymToVirtualKey(unsigned long keysym);

// Whether the virtual key is a modifier key (Shift, Ctrl, Alt, either side), which a chord never
// ends with.
bool IsModifierKey(UINT virtualKey);

// The chord as the hot-key control shows it: "Ctrl + Alt + Q"; a value with modifiers but no
// key ends after the last "+ "; 0 is "None".
std::string HotKeyText(WORD value);

}  // namespace zr::ui
