// The hot-key tables: stored values to registration chords, virtual keys to keysyms and back,
// and the texts of the hot-key control.
#include "platform/ui/hot_key.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using namespace zr::ui;

// The high byte holds the control's flags and the low byte the virtual key: 0x0651 is Ctrl 2 plus
// Alt 4 with 0x51, 'Q'. Shift and Alt have swapped bits in the two forms, so the flags cannot be
// copied as they are. 0xF8 has none of the three low bits set, which leaves the bare key.
TEST(HotKeyTest, StoredValuesBecomeRegistrationChords) {
  struct Case {
    WORD value;
    HotKeyChord chord;
  } cases[] = {
      {0x0651, {MOD_CONTROL | MOD_ALT, 'Q'}},  // the default, Ctrl+Alt+Q
      {0x0141, {MOD_SHIFT, 'A'}},              // Shift 1 becomes MOD_SHIFT 4
      {0x0441, {MOD_ALT, 'A'}},                // Alt 4 becomes MOD_ALT 1
      {0x0270, {MOD_CONTROL, 0x70}},           // Ctrl stays 2
      {0x0751, {MOD_SHIFT | MOD_CONTROL | MOD_ALT, 'Q'}},
      {0x0051, {0, 'Q'}},
      {0xF851, {0, 'Q'}},  // flags the control does not set are dropped
  };
  for (const Case& c : cases) EXPECT_EQ(ChordFromHotKeyValue(c.value), c.chord) << std::hex << c.value;
}

TEST(HotKeyTest, VirtualKeysMapToKeysymsAndBack) {
  struct Case {
    UINT vk;
    unsigned long keysym;
  } cases[] = {
      {'Q', XK_q},
      {'A', XK_a},
      {'Z', XK_z},
      {'0', XK_0},
      {'9', XK_9},
      {0x70, XK_F1},
      {0x87, XK_F24},
      {0x60, XK_KP_0},
      {0x69, XK_KP_9},
      {0x20, XK_space},
      {0x0D, XK_Return},
      {0x2E, XK_Delete},
      {0x25, XK_Left},
      {0xBA, XK_semicolon},
      {0xDE, XK_apostrophe},
      {0x6B, XK_KP_Add},
      {0x91, XK_Scroll_Lock},
  };
  // Each pair is checked both ways, so only pairs that map one to one belong in the table.
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyToKeysym(c.vk), c.keysym) << std::hex << c.vk;
    EXPECT_EQ(KeysymToVirtualKey(c.keysym), c.vk) << std::hex << c.keysym;
  }
  // These hold in one direction only: 'Q' gives XK_q, and the left or right modifier gives the key
  // code without a side.
  EXPECT_EQ(KeysymToVirtualKey(XK_Q), UINT('Q')) << "upper-case keysyms too";
  EXPECT_EQ(KeysymToVirtualKey(XK_Control_R), UINT(0x11));
  EXPECT_EQ(KeysymToVirtualKey(XK_Alt_L), UINT(0x12));
  // 0x88 lies just past F24 at 0x87, and 0x1234 does not fit in a byte. No mapping is reported as
  // 0.
  for (UINT unknown : {0u, 0x07u, 0x88u, 0xFFu, 0x1234u}) EXPECT_FALSE(VirtualKeyToKeysym(unknown)) << unknown;
  EXPECT_FALSE(KeysymToVirtualKey(XK_Hangul));
  EXPECT_FALSE(KeysymToVirtualKey(0));
}

TEST(HotKeyTest, ModifierKeysAreKnownAsSuch) {
  for (UINT vk : {0x10u, 0x11u, 0x12u, 0xA0u, 0xA5u, 0x5Bu}) EXPECT_TRUE(IsModifierKey(vk)) << vk;
  for (UINT vk : {UINT('Q'), 0x70u, 0x20u}) EXPECT_FALSE(IsModifierKey(vk)) << vk;
}

// Modifiers are written in the order Ctrl, Shift, Alt. Flags without a key keep the trailing plus,
// while the value 0 reads "None". A key without a name is shown by its number, as 0x07 in "#07".
TEST(HotKeyTest, TextsReadAsTheControlShowsThem) {
  struct Case {
    WORD value;
    const char* text;
  } cases[] = {
      {0, "None"},
      {0x0651, "Ctrl + Alt + Q"},
      {0x0170, "Shift + F1"},
      {0x0760, "Ctrl + Shift + Alt + Num 0"},
      {0x0600, "Ctrl + Alt + "},
      {0x0020, "Space"},
      {0x04DC, "Alt + \\"},
      {0x0207, "Ctrl + #07"},
  };
  for (const Case& c : cases) EXPECT_EQ(HotKeyText(c.value), c.text) << std::hex << c.value;
}

}  // namespace
