// Hot keys on a desktop of their own: presses made with xdotool reach the handler once each,
// whatever the lock keys; a chord another client holds fails to register.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"
#include "platform/ui/x11_hot_key_service.h"

#include <vector>

namespace {

using namespace zr::ui;

class X11HotKeyServiceTest : public desktop_test::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    service = std::make_unique<X11HotKeyService>(connection, [this](int id, unsigned long time) {
      presses.push_back({id, time});
    });
  }
  // Presses the chords one after another and waits for the count of presses to reach `count`.
  bool PressAndWait(std::vector<std::string> chords, size_t count) {
    chords.insert(chords.begin(), {"xdotool", "key"});
    EXPECT_EQ(desktop_test::Run(chords), 0);
    return PumpUntil([&] { return presses.size() >= count; });
  }
  std::unique_ptr<X11HotKeyService> service;
  std::vector<std::pair<int, unsigned long>> presses;
};

TEST_F(X11HotKeyServiceTest, APressReachesTheHandlerOnceAlsoWithNumLockOn) {
  const HotKeyChord chord = ChordFromHotKeyValue(0x0651);
  ASSERT_TRUE(service->Register(5006, chord.modifiers, chord.virtualKey));
  ASSERT_TRUE(PressAndWait({"ctrl+alt+q"}, 1));
  EXPECT_EQ(presses[0].first, 5006);
  EXPECT_NE(presses[0].second, 0u) << "the press's time comes along";
  ASSERT_EQ(desktop_test::Run({"xdotool", "key", "Num_Lock"}), 0);
  ASSERT_TRUE(PressAndWait({"ctrl+alt+q"}, 2));
  ASSERT_EQ(desktop_test::Run({"xdotool", "key", "Num_Lock", "Caps_Lock"}), 0);
  ASSERT_TRUE(PressAndWait({"ctrl+alt+q"}, 3));
  ASSERT_EQ(desktop_test::Run({"xdotool", "key", "Caps_Lock"}), 0);
  // Another chord of the same key is not ours; the next press of ours comes after it.
  ASSERT_TRUE(PressAndWait({"ctrl+q", "ctrl+alt+q"}, 4));
  EXPECT_EQ(presses.size(), 4u);
  EXPECT_GE(presses[3].second, presses[0].second);
}

TEST_F(X11HotKeyServiceTest, AChordAnotherClientHoldsFailsAndTheHolderKeepsIt) {
  ASSERT_TRUE(service->Register(5006, MOD_CONTROL | MOD_ALT, 'Q'));
  auto otherConnection = X11Connection::Open();
  int otherPresses = 0;
  X11HotKeyService other(otherConnection, [&](int, unsigned long) { ++otherPresses; });
  EXPECT_FALSE(other.Register(1, MOD_CONTROL | MOD_ALT, 'Q')) << "BadAccess";
  EXPECT_TRUE(other.Register(2, MOD_CONTROL | MOD_ALT, 'W')) << "the failed attempt left the other client usable";
  ASSERT_TRUE(PressAndWait({"ctrl+alt+q"}, 1));
  EXPECT_EQ(presses[0].first, 5006);
  EXPECT_EQ(otherPresses, 0);
  EXPECT_FALSE(service->Register(7, MOD_CONTROL | MOD_ALT, 'Q')) << "held by our own id 5006";
  EXPECT_FALSE(service->Register(8, MOD_ALT, 0xFF)) << "no such key";
}

TEST_F(X11HotKeyServiceTest, UnregisteringStopsDeliveryAndFreesTheChord) {
  ASSERT_TRUE(service->Register(5006, MOD_CONTROL | MOD_ALT, 'Q'));
  ASSERT_TRUE(service->Register(9, MOD_CONTROL | MOD_ALT, 'W'));
  service->Unregister(5006);
  // Events keep their order: had the first press come, it would be here before the second.
  ASSERT_TRUE(PressAndWait({"ctrl+alt+q", "ctrl+alt+w"}, 1));
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].first, 9);
  auto otherConnection = X11Connection::Open();
  X11HotKeyService other(otherConnection, [](int, unsigned long) {});
  EXPECT_TRUE(other.Register(1, MOD_CONTROL | MOD_ALT, 'Q')) << "free for others again";
  EXPECT_TRUE(service->Register(5006, MOD_SHIFT | MOD_CONTROL, 0x70)) << "Shift+Ctrl+F1";
  ASSERT_TRUE(PressAndWait({"shift+ctrl+F1"}, 2));
  EXPECT_EQ(presses[1].first, 5006);
}

}  // namespace
