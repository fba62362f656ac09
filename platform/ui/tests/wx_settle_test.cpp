// The window tests' wait (run under Xvfb): what another thread hands the user-interface thread is
// handled as soon as it comes, not after a pause of the wait's own.
#include "platform/ui/tests/wx_settle.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Another thread hands the user-interface thread work, each piece once the one before has run
// (as an engine's callbacks come one after another). A wait that paused 10 ms on each pass
// needs at least 10 s for 1,000 of them, however idle the machine; one that wakes on what comes
// takes a fraction of a second, and stays below that floor on a heavily loaded one.
TEST(SettleWait, WorkHandedOverFromAnotherThreadRunsAsItComes) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  constexpr int kHandOvers = 1000;
  std::atomic<int> ran{0};
  std::atomic<bool> stop{false};
  std::thread other([&] {
    for (int handed = 0; handed < kHandOvers && !stop; ++handed) {
      wxTheApp->CallAfter([&ran] { ++ran; });
      while (ran.load() == handed && !stop) std::this_thread::yield();
    }
  });
  const bool all = zr::ui::PumpUntil([&] { return ran.load() == kHandOvers; }, std::chrono::milliseconds(9000));
  stop = true;
  other.join();
  EXPECT_TRUE(all) << ran.load() << " of " << kHandOvers << " pieces of work ran in 9 s";
}

}  // namespace
