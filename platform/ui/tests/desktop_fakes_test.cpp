// The stand-ins of the desktop services behave as the real services do in the desktop tests, so
// that front ends can be tested without a display.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/caret_locator.h"
#include "platform/ui/clipboard_watcher.h"
#include "platform/ui/hot_key_service.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window_stack.h"

namespace {

using namespace zr::ui;

TopLevelWindow Window(WindowId id, const char* title = "") {
  TopLevelWindow window;
  window.id = id;
  window.title = title;
  return window;
}

TEST(FakeHotKeyServiceTest, DeliversPressesOfRegisteredChordsUntilUnregistered) {
  std::vector<std::pair<int, unsigned long>> presses;
  // The handler refers to presses, which is therefore declared first and outlives the service.
  FakeHotKeyService service([&](int id, unsigned long time) { presses.push_back({id, time}); });
  const HotKeyChord chord = ChordFromHotKeyValue(0x0651);
  ASSERT_TRUE(service.Register(5006, chord.modifiers, chord.virtualKey));
  EXPECT_TRUE(service.Press(chord, 42));
  EXPECT_FALSE(service.Press({MOD_CONTROL, 'Q'}, 43)) << "another chord";
  service.Unregister(5006);
  EXPECT_FALSE(service.Press(chord, 44));
  // Unregistering an id that is already gone must do no harm.
  service.Unregister(5006);
  // The refused presses at 43 and 44 must not reach the handler; the one delivered carries its id
  // and its own time.
  EXPECT_EQ(presses, (std::vector<std::pair<int, unsigned long>>{{5006, 42}}));
}

TEST(FakeHotKeyServiceTest, AChordHeldElsewhereOrUnknownFailsToRegister) {
  FakeHotKeyService service([](int, unsigned long) {});
  // Stands for another program's grab: the chord is taken although no id of this service holds it.
  service.HoldElsewhere({MOD_CONTROL | MOD_ALT, 'Q'});
  EXPECT_FALSE(service.Register(5006, MOD_CONTROL | MOD_ALT, 'Q'));
  EXPECT_FALSE(service.Register(5006, MOD_ALT, 0xFF)) << "no such key";
  EXPECT_TRUE(service.registered().empty());
  // Alt+Q differs from the Ctrl+Alt+Q held elsewhere, as the modifiers count as part of the chord.
  // The failed attempt for the same id above does not stand in the way.
  ASSERT_TRUE(service.Register(5006, MOD_ALT, 'Q'));
  EXPECT_FALSE(service.Register(7, MOD_ALT, 'Q')) << "held by the first id";
  ASSERT_TRUE(service.Register(5006, MOD_SHIFT, 'Q')) << "an id registered again gives its old chord up";
  // The map has one chord for an id, so Shift+Q has replaced Alt+Q under 5006.
  EXPECT_EQ(service.registered().at(5006), (HotKeyChord{MOD_SHIFT, 'Q'}));
}

TEST(FakeClipboardWatcherTest, NotifiesOnStartAndEachChangeButNotSecrets) {
  FakeClipboardWatcher watcher;
  int notices = 0;
  watcher.SetText(u"before");
  ASSERT_TRUE(watcher.Start([&] { ++notices; }));
  // The text set before Start caused no notice of its own; the single one comes from Start, so a
  // front end can read what is already on the clipboard.
  EXPECT_EQ(notices, 1) << "one notice at once";
  EXPECT_EQ(watcher.ReadClipboardText(), u"before");
  watcher.SetText(u"copied");
  watcher.SetText(u"password", true);
  // One from Start and one for "copied"; the text marked secret by the second argument adds none.
  EXPECT_EQ(notices, 2);
  watcher.Stop();
  EXPECT_FALSE(watcher.IsWatching());
  watcher.SetText(u"after");
  EXPECT_EQ(notices, 2);
}

TEST(FakeTrayIconTest, ReportsClicksOnlyWhileShownAndOnlyWithATray) {
  // The smallest valid XPM: one column, one row, one colour and one character per pixel, with "."
  // defined as black.
  const std::string xpm = "1 1 1 1\n. c #000000\n.";
  FakeTrayIcon noTray(false);
  EXPECT_FALSE(noTray.IsAvailable());
  EXPECT_FALSE(noTray.Show(xpm, "Glanceword", [](unsigned) {}));
  FakeTrayIcon tray;
  std::vector<unsigned> clicks;
  // A picture that cannot be read makes Show fail even though there is a tray.
  EXPECT_FALSE(tray.Show("not a picture", "Glanceword", [](unsigned) {}));
  ASSERT_TRUE(tray.Show(xpm, "Glanceword", [&](unsigned message) { clicks.push_back(message); }));
  EXPECT_TRUE(tray.Click(kTrayLeftButtonDown));
  EXPECT_TRUE(tray.Click(kTrayRightButtonDown));
  EXPECT_TRUE(tray.PopupMenu(nullptr));
  tray.Remove();
  EXPECT_FALSE(tray.Click(kTrayLeftButtonDown));
  EXPECT_FALSE(tray.PopupMenu(nullptr));
  // Pins the numbers that handlers receive for the left and right button, in the order clicked.
  // The click after Remove returned false and left nothing here.
  EXPECT_EQ(clicks, (std::vector<unsigned>{513, 516}));
}

TEST(FakeWindowStackTest, ActivationRaisesAndActivatesOnlyWithTheUsersTime) {
  FakeWindowStack stack;
  // The list runs from the topmost window down, so "editor" starts on top.
  stack.windows = {Window(1, "editor"), Window(2, "pad"), Window(3, "terminal")};
  stack.active = 1;
  ASSERT_TRUE(stack.ActivateWindow(3, 1000));
  EXPECT_EQ(stack.ActiveWindow(), 3u);
  EXPECT_EQ(stack.ListTopFirst().front().id, 3u);
  // Time 0 means no user action stands behind the call. It still succeeds, yet the top window (2)
  // and the active one (3) now differ.
  ASSERT_TRUE(stack.ActivateWindow(2, 0));
  EXPECT_EQ(stack.ListTopFirst().front().id, 2u) << "raised";
  EXPECT_EQ(stack.ActiveWindow(), 3u) << "but not activated without a time";
  EXPECT_FALSE(stack.ActivateWindow(99, 1000));
}

TEST(FakeWindowStackTest, KeepAboveAndOwnersOnlyForKnownWindows) {
  FakeWindowStack stack;
  stack.windows = {Window(1), Window(2)};
  EXPECT_TRUE(stack.SetKeepAbove(2, true));
  // Window 2 is still second in the list: keeping it above sets its flag without raising it.
  EXPECT_TRUE(stack.ListTopFirst()[1].above);
  EXPECT_FALSE(stack.SetKeepAbove(9, true));
  EXPECT_TRUE(stack.SetTransientFor(2, 1));
  EXPECT_EQ(stack.transientFor, 1u);
  EXPECT_FALSE(stack.SetTransientFor(2, 77)) << "an owner that is no top-level window counts as none";
  // The failed call also clears the owner set before, from 1 to 0, rather than keeping the old
  // one.
  EXPECT_EQ(stack.transientFor, 0u);
  // Owner 0 asks for no owner and succeeds, unlike the unknown 77, though both leave none.
  EXPECT_TRUE(stack.SetTransientFor(2, 0));
}

TEST(FakeCaretLocatorTest, AnswersTheCaretItWasGiven) {
  FakeCaretLocator locator;
  // Until a caret is given the locator answers with none, the same as for a window without one.
  EXPECT_FALSE(locator.LocateCaret());
  locator.caret = RECT{10, 20, 12, 38};
  EXPECT_EQ(locator.LocateCaret(), (RECT{10, 20, 12, 38}));
}

}  // namespace
