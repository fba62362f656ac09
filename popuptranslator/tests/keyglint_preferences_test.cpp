// Keyglint's preference key on a private registry: defaults of a fresh user, the start-up switch
// and the hot key.
#include "popuptranslator/keyglint_preferences.h"

#include <gtest/gtest.h>

#include "platform/registry/temporary_registry.h"

namespace keyglint {

namespace {

// The registry is declared before the preferences, so it is built first and destroyed last; the
// preferences object lives wholly within its lifetime.
class KeyglintPreferencesTest : public ::testing::Test {
 protected:
  zr::TemporaryRegistry registry_;
  KeyglintPrefFile prefs_;
};

}  // namespace

TEST(StartupParameterTest, RecognisedAfterSlashOrHyphenOrBareInAnyCase) {
  for (const char* parameter : {"Startup", "/Startup", "-Startup", "/STARTUP", "-startup", "sTaRtUp"})
    EXPECT_TRUE(IsStartupParameter(parameter)) << parameter;
  // At most one leading mark is taken off and the rest must match to the end: "//Startup" still
  // has a slash left and "Startup " a blank, so neither counts.
  for (const char* parameter : {"", "/", "Startups", "/Start", "//Startup", "Startup ", "RegServer"})
    EXPECT_FALSE(IsStartupParameter(parameter)) << parameter;
}

TEST_F(KeyglintPreferencesTest, FreshUserGetsCtrlAltTAndNothingIsWritten) {
  const zr::ui::HotKeyChord chord = ReadHotKeyChord(prefs_);
  EXPECT_EQ(chord, (zr::ui::HotKeyChord{zr::ui::MOD_CONTROL | zr::ui::MOD_ALT, 'T'}));
  DWORD value = 0;
  // Reading the chord must answer with the default without storing it, so both values are still
  // missing after the read.
  EXPECT_FALSE(prefs_.GetDWORDValue("HotKey", value));
  EXPECT_FALSE(prefs_.GetDWORDValue("UseHotKey", value));
  EXPECT_FALSE(ReadStoredWindowPlace(prefs_).present);
}

TEST_F(KeyglintPreferencesTest, StoredHotKeyAndItsSwitch) {
  // The low byte 0x51 is the letter 'Q' and the high byte 0x03 carries the two modifiers, which
  // the reader turns into MOD_ flags.
  prefs_.SetDWORDValue("HotKey", 0x0351);  // Ctrl+Shift+Q
  EXPECT_EQ(ReadHotKeyChord(prefs_), (zr::ui::HotKeyChord{zr::ui::MOD_CONTROL | zr::ui::MOD_SHIFT, 'Q'}));
  prefs_.SetDWORDValue("UseHotKey", 0);
  // Switched off, the hot key reads as an empty chord although its stored value is still there.
  EXPECT_EQ(ReadHotKeyChord(prefs_), (zr::ui::HotKeyChord{0, 0}));
  // A value of the wrong type counts as missing.
  prefs_.SetDWORDValue("UseHotKey", 1);
  prefs_.SetStringValue("HotKey", "1620");
  EXPECT_EQ(ReadHotKeyChord(prefs_), (zr::ui::HotKeyChord{zr::ui::MOD_CONTROL | zr::ui::MOD_ALT, 'T'}));
}

TEST_F(KeyglintPreferencesTest, MissingBooleanIsWrittenBackOnlyWhenAsked) {
  EXPECT_TRUE(ReadBoolOrDefault(prefs_, "TaskBarIcon", true));
  bool stored = false;
  EXPECT_FALSE(prefs_.GetBoolValue("TaskBarIcon", stored));
  // Unlike the call above, this one stores the default it returns, which the next read finds.
  EXPECT_TRUE(ReadBoolWritingDefault(prefs_, "WindowPinned", true));
  ASSERT_TRUE(prefs_.GetBoolValue("WindowPinned", stored));
  EXPECT_TRUE(stored);
  prefs_.SetBoolValue("WindowPinned", false);
  // The stored false wins over the default of true.
  EXPECT_FALSE(ReadBoolWritingDefault(prefs_, "WindowPinned", true));
}

TEST_F(KeyglintPreferencesTest, WindowPlaceRoundTripsWithoutHeight) {
  // The arguments are left, top and width, in that order.
  SaveWindowPlace(prefs_, 120, 80, 260);
  const StoredWindowPlace place = ReadStoredWindowPlace(prefs_);
  EXPECT_TRUE(place.present);
  EXPECT_EQ(place.left, 120);
  EXPECT_EQ(place.top, 80);
  EXPECT_EQ(place.width, 260);
  // Only the top decides whether a place is stored; the others fall back to their defaults.
  prefs_.DeleteValue("MainWindowLeft");
  prefs_.DeleteValue("MainWindowWidth");
  EXPECT_EQ(ReadStoredWindowPlace(prefs_).left, kDefaultWindowLeft);
  EXPECT_EQ(ReadStoredWindowPlace(prefs_).width, kDefaultWindowWidth);
}

}  // namespace keyglint
