// The proxy's wait and lock objects: a wait serves the waiting thread's apartment and messages, a
// set event ends it once, a scoped lock gives back only what it took.
#include "webproxy/wait_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/threads.h"

namespace {

TEST(WaitableEventTest, ALockTakesTheSignalOfAnAutoResetEventOnce) {
  WaitableEvent event(false, false);
  EXPECT_FALSE(event.Lock(0)) << "an event not set";
  ASSERT_TRUE(event.SetEvent());
  EXPECT_TRUE(event.Lock(0));
  EXPECT_FALSE(event.Lock(0)) << "the signal was taken";

  WaitableEvent manual(true, true);
  EXPECT_TRUE(manual.Lock(0));
  EXPECT_TRUE(manual.Lock(0)) << "a manual-reset event stays set";
  ASSERT_TRUE(manual.ResetEvent());
  EXPECT_FALSE(manual.Lock(0));
}

// A call that another thread makes into the waiting thread's apartment runs inside the wait: here
// it is what ends the wait, which without it would run out of time.
TEST(WaitableEventTest, TheWaitingThreadServesItsApartmentMeanwhile) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  WaitableEvent event(false, true);
  const DWORD waiting = GetCurrentThreadId();
  std::atomic<DWORD> ranOn{0};
  std::thread caller([&] {
    zr::RunInApartment(waiting, [&] {
      ranOn = GetCurrentThreadId();
      event.SetEvent();
      return S_OK;
    });
  });
  EXPECT_TRUE(event.Lock(30000));
  caller.join();
  EXPECT_EQ(ranOn.load(), waiting);

  CoUninitialize();
}

TEST(WaitableEventTest, AWaitEndsWithoutTheEventWhenTheTimeRunsOut) {
  WaitableEvent event(false, false);
  // A message of no apartment does not end the wait either.
  PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
  EXPECT_FALSE(event.Lock(50));
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "the message was served by the wait";
}

TEST(ScopedLockTest, GivesBackOnlyWhatItTook) {
  WaitableEvent event(false, false);
  {
    ScopedLock lock(event, false);
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_TRUE(lock.Unlock()) << "nothing taken, nothing to give back";
    event.SetEvent();
    EXPECT_TRUE(lock.Lock(0));
    EXPECT_TRUE(lock.Unlock());
  }
  EXPECT_FALSE(event.Lock(0)) << "unlocking an event does not set it";

  // A critical section taken by a scoped lock is left when the lock goes: another thread enters it.
  CriticalSectionObject section;
  { ScopedLock held(section); }
  std::atomic<bool> entered{false};
  std::thread other([&] {
    section.Lock();
    entered = true;
    section.Unlock();
  });
  other.join();
  EXPECT_TRUE(entered);
}

}  // namespace
