// The user-interface thread's waits on a display (run under Xvfb): events of the toolkit and of
// other threads are served while the wait runs, a set handle ends it and its signal is never
// lost, the caller's stop and the loop's quit end it, without a loop the thread's queue wakes
// it, and a quiet idle input lets the loop sleep.
#include "platform/ui/wx_event_wait.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/kernel/idle_input.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"
#include "platform/ui/wx_apartment_loop.h"

namespace {

class EventWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
    for (HANDLE& event : events_) event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // A wait that nothing ends would hang the run: the last event is set after 20 s at the latest.
    watchdog_ = std::thread([this] {
      for (int waited = 0; waited < 2000 && !done_; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      SetEvent(events_[2]);
    });
  }
  void TearDown() override {
    if (!watchdog_.joinable()) return;
    done_ = true;
    watchdog_.join();
    for (HANDLE event : events_) CloseHandle(event);
  }

  // Runs the body inside a running event loop of its own, as the program's idle work runs.
  void InsideLoop(const std::function<void()>& body) {
    wxEventLoop loop;
    wxTheApp->CallAfter([&] {
      body();
      loop.ScheduleExit();
    });
    loop.Run();
  }

  HANDLE events_[3] = {};
  std::atomic<bool> done_{false};
  std::thread watchdog_;
};

TEST_F(EventWaitTest, EventsOfTheToolkitAndOfOtherThreadsAreServedDuringTheWait) {
  DWORD timerResult = WAIT_FAILED, queuedResult = WAIT_FAILED;
  InsideLoop([&] {
    // A timer of the toolkit sets the second handle: only a wait running the loop sees it.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { SetEvent(events_[1]); });
    timer.StartOnce(50);
    timerResult = zr::ui::WaitPumpingEvents(3, events_);
    // An event another thread queues for the application sets the first.
    std::thread other([&] { wxTheApp->CallAfter([&] { SetEvent(events_[0]); }); });
    queuedResult = zr::ui::WaitPumpingEvents(3, events_);
    other.join();
  });
  EXPECT_EQ(timerResult, WAIT_OBJECT_0 + 1);
  EXPECT_EQ(queuedResult, WAIT_OBJECT_0);
}

TEST_F(EventWaitTest, AHandleSetElsewhereEndsTheWaitOnceAndItsSignalIsTaken) {
  DWORD result = WAIT_FAILED, after = WAIT_FAILED;
  InsideLoop([&] {
    std::thread setter([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      SetEvent(events_[1]);
    });
    result = zr::ui::WaitPumpingEvents(2, events_);
    setter.join();
    after = WaitForSingleObject(events_[1], 0);
  });
  EXPECT_EQ(result, WAIT_OBJECT_0 + 1);
  EXPECT_EQ(after, static_cast<DWORD>(WAIT_TIMEOUT)) << "an auto-reset signal is taken by the wait, once";
  // Set before the wait: answered at once, without a loop turn.
  SetEvent(events_[0]);
  EXPECT_EQ(zr::ui::WaitPumpingEvents(2, events_), WAIT_OBJECT_0);
}

TEST_F(EventWaitTest, TheCallersStopAndTheLoopsQuitEndTheWait) {
  DWORD stopped = WAIT_FAILED, quit = WAIT_FAILED;
  InsideLoop([&] {
    bool stopAsked = false;
    std::thread other([&] { wxTheApp->CallAfter([&] { stopAsked = true; }); });
    stopped = zr::ui::WaitPumpingEvents(2, events_, [&] { return stopAsked; });
    other.join();
  });
  {
    wxEventLoop loop;
    wxTheApp->CallAfter([&] {
      wxTheApp->CallAfter([&] { loop.ScheduleExit(); });
      quit = zr::ui::WaitPumpingEvents(2, events_);
    });
    loop.Run();
  }
  EXPECT_EQ(stopped, zr::ui::kWaitEndedByCaller);
  EXPECT_EQ(quit, zr::ui::kWaitEndedByQuit);
  EXPECT_EQ(WaitForSingleObject(events_[2], 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended before the watchdog";
}

TEST_F(EventWaitTest, WithoutALoopTheThreadsQueueWakesTheWait) {
  ASSERT_EQ(wxEventLoopBase::GetActive(), nullptr);
  const DWORD self = GetCurrentThreadId();
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before the post
  bool served = false;
  wxTheApp->CallAfter([&] { served = true; });
  std::thread other([&] {
    PostThreadMessageW(self, WM_NULL, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SetEvent(events_[1]);
  });
  EXPECT_EQ(zr::ui::WaitPumpingEvents(2, events_, [&] { return false; }), WAIT_OBJECT_0 + 1);
  other.join();
  EXPECT_TRUE(served) << "the application's queued events are served at the queue's wake";
  // A quit of the thread's queue ends the wait and stays for the caller's loop.
  PostQuitMessage(3);
  EXPECT_EQ(zr::ui::WaitPumpingEvents(2, events_), zr::ui::kWaitEndedByQuit);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

// An idle input whose descriptor has nothing to read.
class QuietIdleInput : public zr::IdleInput {
 public:
  QuietIdleInput() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~QuietIdleInput() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int Begin() override {
    ++begun;
    return fds_[0];
  }
  bool Take() override { return true; }
  void Finish() override {}
  std::atomic<int> begun{0};

 private:
  int fds_[2];
};

// The loop waits on the apartment's idle input while it sleeps. It registered the descriptor
// anew and dropped it on every pass, and each change woke its poll at once: a wait for the engine
// spun the processor (52,069 system calls in 5 s). A quiet input now lets the loop sleep until
// something else happens, here a timer a third of a second away.
TEST_F(EventWaitTest, AQuietIdleInputLetsTheLoopSleep) {
  zr::IdleInput* previous = zr::CurrentIdleInput();
  QuietIdleInput input;
  zr::SetIdleInput(&input);
  {
    zr::ui::WxApartmentLoop apartment;
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.ScheduleExit(); });
    timer.StartOnce(300);
    loop.Run();
  }
  zr::SetIdleInput(previous);
  EXPECT_GT(input.begun.load(), 0) << "the input was waited on";
  EXPECT_LT(input.begun.load(), 20) << "passes of the loop while nothing happened";
}

TEST_F(EventWaitTest, ABadHandleListFails) {
  HANDLE many[MAXIMUM_WAIT_OBJECTS] = {};
  EXPECT_EQ(zr::ui::WaitPumpingEvents(MAXIMUM_WAIT_OBJECTS, many), static_cast<DWORD>(WAIT_FAILED));
  EXPECT_EQ(zr::ui::WaitPumpingEvents(2, nullptr), static_cast<DWORD>(WAIT_FAILED));
}

}  // namespace
