// The virtual-key table of hot keys: codes, X keysyms and the names the hot-key control shows.
#include "platform/ui/hot_key.h"

#include <X11/keysym.h>

#include <array>
#include <cstdio>

namespace zr::ui {
namespace {

// Translates between virtual-key codes, X keysyms and display names. Keys in regular runs
// (letters, digits, function keys, keypad digits) are computed by offset, and the rest are looked
// up in two tables, one for ordinary keys and one for modifiers. Each lookup tries the runs first
// and the tables after them. The modifier table is separate because IsModifierKey tests membership
// in it and because several of its codes share a keysym, so it cannot simply be read backwards.
struct KeyRow {
  UINT virtualKey;
  unsigned long keysym;
  const char* name;
};

// Keys beyond the letters, digits, function keys and keypad digits, which follow a pattern.
constexpr std::array kKeys = {
    KeyRow{0x08, XK_BackSpace, "Backspace"},
    KeyRow{0x09, XK_Tab, "Tab"},
    KeyRow{0x0D, XK_Return, "Enter"},
    KeyRow{0x13, XK_Pause, "Pause"},
    KeyRow{0x1B, XK_Escape, "Esc"},
    KeyRow{0x20, XK_space, "Space"},
    KeyRow{0x21, XK_Prior, "Page Up"},
    KeyRow{0x22, XK_Next, "Page Down"},
    KeyRow{0x23, XK_End, "End"},
    KeyRow{0x24, XK_Home, "Home"},
    KeyRow{0x25, XK_Left, "Left"},
    KeyRow{0x26, XK_Up, "Up"},
    KeyRow{0x27, XK_Right, "Right"},
    KeyRow{0x28, XK_Down, "Down"},
    KeyRow{0x2C, XK_Print, "Print Screen"},
    KeyRow{0x2D, XK_Insert, "Insert"},
    KeyRow{0x2E, XK_Delete, "Delete"},
    KeyRow{0x6A, XK_KP_Multiply, "Num *"},
    KeyRow{0x6B, XK_KP_Add, "Num +"},
    KeyRow{0x6D, XK_KP_Subtract, "Num -"},
    KeyRow{0x6E, XK_KP_Decimal, "Num Del"},
    KeyRow{0x6F, XK_KP_Divide, "Num /"},
    KeyRow{0x91, XK_Scroll_Lock, "Scroll Lock"},
    KeyRow{0xBA, XK_semicolon, ";"},
    KeyRow{0xBB, XK_equal, "="},
    KeyRow{0xBC, XK_comma, ","},
    KeyRow{0xBD, XK_minus, "-"},
    KeyRow{0xBE, XK_period, "."},
    KeyRow{0xBF, XK_slash, "/"},
    KeyRow{0xC0, XK_grave, "`"},
    KeyRow{0xDB, XK_bracketleft, "["},
    KeyRow{0xDC, XK_backslash, "\\"},
    KeyRow{0xDD, XK_bracketright, "]"},
    KeyRow{0xDE, XK_apostrophe, "'"},
};

// Modifier keys: Shift, Ctrl, Alt and their left and right forms, and the Windows keys.
constexpr std::array kModifierKeys = {
    KeyRow{0x10, XK_Shift_L, "Shift"}, KeyRow{0x11, XK_Control_L, "Ctrl"}, KeyRow{0x12, XK_Alt_L, "Alt"},
    KeyRow{0x5B, XK_Super_L, "Win"},   KeyRow{0x5C, XK_Super_R, "Win"},    KeyRow{0xA0, XK_Shift_L, "Shift"},
    KeyRow{0xA1, XK_Shift_R, "Shift"}, KeyRow{0xA2, XK_Control_L, "Ctrl"}, KeyRow{0xA3, XK_Control_R, "Ctrl"},
    KeyRow{0xA4, XK_Alt_L, "Alt"},     KeyRow{0xA5, XK_Alt_R, "Alt"},
};

constexpr UINT kFirstFunctionKey = 0x70;  // VK_F1 .. VK_F24
// Both directions and the text use this count as an exclusive bound: the last code is 0x70 + 23 =
// 0x87.
constexpr UINT kFunctionKeys = 24;
constexpr UINT kFirstKeypadDigit = 0x60;  // VK_NUMPAD0 .. VK_NUMPAD9

}  // namespace

// The two flag sets number their bits differently, so each flag is tested and set on its own
// instead of being copied. For 0x0651 the high byte 0x06 holds control and alt, giving modifiers 2
// | 1 = 3, and the low byte gives key 0x51. Other bits of the high byte are dropped, and MOD_WIN
// is never set here.
HotKeyChord ChordFromHotKeyValue(WORD value) {
  const BYTE flags = static_cast<BYTE>(value >> 8);
  HotKeyChord chord;
  chord.virtualKey = value & 0xFF;
  if (flags & HOTKEYF_SHIFT) chord.modifiers |= MOD_SHIFT;
  if (flags & HOTKEYF_CONTROL) chord.modifiers |= MOD_CONTROL;
  if (flags & HOTKEYF_ALT) chord.modifiers |= MOD_ALT;
  return chord;
}

std::optional<unsigned long> VirtualKeyToKeysym(UINT vk) {
  // Letter and digit codes equal their ASCII characters, so the offset from 'A' carries over to
  // the keysym: 'Q' is 16 past 'A' and yields XK_a + 16, XK_q.
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= kFirstFunctionKey && vk < kFirstFunctionKey + kFunctionKeys) return XK_F1 + (vk - kFirstFunctionKey);
  if (vk >= kFirstKeypadDigit && vk <= kFirstKeypadDigit + 9) return XK_KP_0 + (vk - kFirstKeypadDigit);
  for (const KeyRow& row : kKeys)
    if (row.virtualKey == vk) return row.keysym;
  // A generic code and its left form give the same keysym: 0x10 and 0xA0 both yield XK_Shift_L.
  for (const KeyRow& row : kModifierKeys)
    if (row.virtualKey == vk) return row.keysym;
  return std::nullopt;
}

// Not an exact inverse of VirtualKeyToKeysym: 0xA1 becomes XK_Shift_R there, and that comes back
// as the generic 0x10. Code comparing keys after a round trip must expect the side of Shift, Ctrl
// and Alt to be lost; the two Win keys stay distinct.
std::optional<UINT> KeysymToVirtualKey(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  // Upper-case keysyms, as Shift or Caps Lock produce them, fold onto the same code as the
  // lower-case ones.
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
  if (keysym >= XK_F1 && keysym < XK_F1 + kFunctionKeys) return static_cast<UINT>(kFirstFunctionKey + (keysym - XK_F1));
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(kFirstKeypadDigit + (keysym - XK_KP_0));
  for (const KeyRow& row : kKeys)
    if (row.keysym == keysym) return row.virtualKey;
  // The generic codes for the modifiers (VK_SHIFT, VK_CONTROL, VK_MENU), as key-down messages
  // carry them.
  switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R: return 0x10;
    case XK_Control_L:
    case XK_Control_R: return 0x11;
    case XK_Alt_L:
    case XK_Alt_R:
    // Meta counts as Alt, since some keyboard layouts put Meta on the Alt keys.
    case XK_Meta_L:
    case XK_Meta_R: return 0x12;
    case XK_Super_L: return 0x5B;
    case XK_Super_R: return 0x5C;
    default: return std::nullopt;
  }
}

// Also true for the Win keys 0x5B and 0x5C, which are rows of the same table.
bool IsModifierKey(UINT vk) {
  for (const KeyRow& row : kModifierKeys)
    if (row.virtualKey == vk) return true;
  return false;
}

std::string HotKeyText(WORD value) {
  // Only a value that is zero as a whole is "None"; modifiers without a key go on and keep their
  // trailing "+ ".
  if (value == 0) return "None";
  const BYTE flags = static_cast<BYTE>(value >> 8);
  std::string text;
  // The order of these tests fixes the order shown: Ctrl, Shift, Alt, whatever the bit values are.
  if (flags & HOTKEYF_CONTROL) text += "Ctrl + ";
  if (flags & HOTKEYF_SHIFT) text += "Shift + ";
  if (flags & HOTKEYF_ALT) text += "Alt + ";
  const UINT vk = value & 0xFF;
  if (vk == 0) return text;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return text + static_cast<char>(vk);
  // Function keys count from 1 and keypad digits from 0, hence the + 1 here alone: 0x0270 reads
  // "Ctrl + F1", while 0x0060 reads "Num 0".
  if (vk >= kFirstFunctionKey && vk < kFirstFunctionKey + kFunctionKeys)
    return text + "F" + std::to_string(vk - kFirstFunctionKey + 1);
  if (vk >= kFirstKeypadDigit && vk <= kFirstKeypadDigit + 9)
    return text + "Num " + std::to_string(vk - kFirstKeypadDigit);
  for (const KeyRow& row : kKeys)
    if (row.virtualKey == vk) return text + row.name;
  for (const KeyRow& row : kModifierKeys)
    if (row.virtualKey == vk) return text + row.name;
  // A code with no name is shown in hexadecimal, 0x07 as "#07". The code is at most 0xFF, so the
  // text needs four bytes with its NUL.
  char code[8];
  std::snprintf(code, sizeof code, "#%02X", vk);
  return text + code;
}

}  // namespace zr::ui
