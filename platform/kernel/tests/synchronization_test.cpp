// Tests of events, the wait functions, critical sections, interlocked counters and tick counts.
#include "platform/kernel/synchronization.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"

namespace {

// An event handle closed at the end of the test.
class Event {
 public:
  // The event has no name, and a failed creation is not reported here, so a test that depends on
  // it can check get() for null.
  Event(bool manualReset, bool initial) : handle_(CreateEventW(nullptr, manualReset, initial, nullptr)) {}
  ~Event() { CloseHandle(handle_); }
  HANDLE get() const { return handle_; }

 private:
  // Owned by this object and closed in its destructor. Threads that wait on it are joined before
  // the object leaves scope.
  HANDLE handle_;
};

TEST(Event, ManualResetStaysSignaledUntilReset) {
  Event event(true, false);
  ASSERT_NE(event.get(), nullptr);
  // A timeout of zero polls the state without blocking.
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
  SetEvent(event.get());
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
  // The second success shows that a wait does not use up a manual-reset signal.
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
  ResetEvent(event.get());
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(Event, AutoResetIsTakenByOneWait) {
  Event event(false, true);
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(Event, AutoResetWakesExactlyOneOfSeveralWaiters) {
  Event event(false, false);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&] {
      // The limit of two seconds lets join return even if a wake is lost; the count then comes out
      // too low.
      if (WaitForSingleObject(event.get(), 2000) == WAIT_OBJECT_0) ++woken;
    });
  }
  Sleep(100);  // let all four block
  SetEvent(event.get());
  // Gives a second waiter, woken by mistake, time to show up in the count before it is read.
  Sleep(200);
  EXPECT_EQ(woken.load(), 1);
  // The three waiters left need one signal apiece. The pause lets a waiter take the signal before
  // the next set, since setting an event that is already signaled adds nothing and two sets would
  // count as one.
  for (int i = 0; i < 3; ++i) SetEvent(event.get()), Sleep(20);
  for (std::thread& t : waiters) t.join();
  EXPECT_EQ(woken.load(), 4);
}

TEST(Event, PulseReleasesCurrentWaitersAndLeavesItReset) {
  Event event(true, false);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      if (WaitForSingleObject(event.get(), 2000) == WAIT_OBJECT_0) ++woken;
    });
  }
  Sleep(100);
  // A pulse reaches threads that are already blocked, which is why the sleep comes first. A thread
  // that arrived later would find the event reset and time out.
  PulseEvent(event.get());
  for (std::thread& t : waiters) t.join();
  EXPECT_EQ(woken.load(), 3);
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(Event, NamedEventsAreRefused) {
  SetLastError(0);
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"Global\\x"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(WaitForMultipleObjects, AnyReturnsTheLowestSignaledIndex) {
  Event a(true, false), b(true, true), c(true, true);
  HANDLE handles[] = {a.get(), b.get(), c.get()};
  // Both b and c are signaled, so index 1 shows that the lower one wins over 2.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
}

TEST(WaitForMultipleObjects, AnyTimesOut) {
  Event a(true, false), b(false, false);
  HANDLE handles[] = {a.get(), b.get()};
  DWORD start = GetTickCount();
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 50), WAIT_TIMEOUT);
  // The unsigned difference stays right if the tick count wraps during the wait. Accepting 45 for
  // a wait of 50 leaves room for clock rounding.
  EXPECT_GE(GetTickCount() - start, 45u);
}

TEST(WaitForMultipleObjects, AnyWakesWhenAnotherThreadSignals) {
  Event a(true, false), b(false, false);
  HANDLE handles[] = {a.get(), b.get()};
  std::thread setter([&] {
    Sleep(30);
    SetEvent(b.get());
  });
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 5000), WAIT_OBJECT_0 + 1);
  setter.join();
  EXPECT_EQ(WaitForSingleObject(b.get(), 0), WAIT_TIMEOUT);  // the wait took the auto-reset signal
}

// Wait-all takes nothing until all are signaled: an auto-reset event set early keeps its signal
// when the wait times out.
TEST(WaitForMultipleObjects, AllTimesOutWithoutTakingPartialSignals) {
  Event manual(true, false), automatic(false, true);
  HANDLE handles[] = {manual.get(), automatic.get()};
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 30), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(automatic.get(), 0), WAIT_OBJECT_0);
}

TEST(WaitForMultipleObjects, AllCompletesWhenTheLastIsSignaledAndTakesAll) {
  Event manual(true, true), automatic(false, false);
  HANDLE handles[] = {manual.get(), automatic.get()};
  std::thread setter([&] {
    Sleep(30);
    SetEvent(automatic.get());
  });
  // A completed wait-all gives plain WAIT_OBJECT_0, not the index of the event that came last.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 5000), WAIT_OBJECT_0);
  setter.join();
  // The finished wait took the auto-reset signal, while the manual-reset event stays signaled.
  EXPECT_EQ(WaitForSingleObject(automatic.get(), 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(manual.get(), 0), WAIT_OBJECT_0);
}

TEST(WaitForMultipleObjects, BadArgumentsFail) {
  Event a(true, true);
  // Keeps the value of a handle that is already closed, so the call must reject it although it is
  // not null.
  HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  CloseHandle(closed);
  // One slot above the limit, all filled with a valid handle, so the oversized row can fail on its
  // count alone.
  HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
  for (HANDLE& h : many) h = a.get();
  struct Case {
    DWORD count;
    const HANDLE* handles;
    DWORD error;
  } cases[] = {
      {0, many, ERROR_INVALID_PARAMETER},
      {MAXIMUM_WAIT_OBJECTS + 1, many, ERROR_INVALID_PARAMETER},
      {1, nullptr, ERROR_INVALID_PARAMETER},
      {1, &closed, ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The limit itself is allowed, and so is a repeated handle. The event is manual-reset and
  // signaled, so one signal satisfies all the slots at once.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, many, TRUE, 0), WAIT_OBJECT_0);
}

// A handle closed by another thread while a wait uses it: the wait goes on safely and still
// sees the event, since it holds its own reference.
TEST(Handles, CloseDuringAWaitIsSafe) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::thread closer([&] {
    Sleep(30);
    CloseHandle(event);
  });
  // The close at about 30 ms falls inside the 100 ms wait. Nothing sets the event, so a timeout is
  // the right result and a failure would mean the wait lost its object.
  EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_TIMEOUT);
  closer.join();
  SetLastError(0);
  EXPECT_FALSE(SetEvent(event));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseHandle(event));
}

// Waiters are woken once the waker has let go of the kernel lock: no wake may be lost, whether
// the woken thread waits again at once (ping-pong), many wait on one event, or the woken thread
// ends right after its wait.
TEST(Event, WakesAreNeverLostAfterTheLockIsLetGo) {
  constexpr int kRounds = 3000;
  // The two auto-reset events pass the turn back and forth: ping starts the other thread, pong
  // answers. Neither is set again before its last signal has been taken, so a lost wake shows up
  // as a timeout.
  Event ping(false, false), pong(false, false);
  std::atomic<int> missed{0};
  std::thread other([&] {
    for (int i = 0; i < kRounds; ++i) {
      // A miss is counted but the loop goes on and still answers, so both sides finish their
      // rounds and join returns.
      if (WaitForSingleObject(ping.get(), 5000) != WAIT_OBJECT_0) ++missed;
      SetEvent(pong.get());
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    SetEvent(ping.get());
    if (WaitForSingleObject(pong.get(), 5000) != WAIT_OBJECT_0) ++missed;
  }
  other.join();
  EXPECT_EQ(missed.load(), 0);
}

TEST(Event, OneSetWakesMoreWaitersThanTheLockKeeps) {
  for (int waiters : {1, 4, 5, 12}) {
    SCOPED_TRACE(waiters);
    Event go(true, false);
    std::atomic<int> woken{0}, blocked{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < waiters; ++i) {
      threads.emplace_back([&] {
        // Counted before the wait starts, so a full count proves that the threads run, not that
        // they are blocked. The sleep after the loop covers that gap.
        ++blocked;
        if (WaitForSingleObject(go.get(), 5000) == WAIT_OBJECT_0) ++woken;
      });
    }
    while (blocked.load() < waiters) Sleep(1);
    Sleep(50);  // let all of them block
    const DWORD start = GetTickCount();
    SetEvent(go.get());
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(woken.load(), waiters);
    // Far below the 5000 ms wait limit, so a waiter freed late does not pass as woken by the set.
    EXPECT_LT(GetTickCount() - start, 2000u);
  }
}

TEST(Event, AThreadThatEndsRightAfterItsWaitIsSafe) {
  for (int i = 0; i < 200; ++i) {
    Event go(false, false);
    std::thread waiter([&] { EXPECT_EQ(WaitForSingleObject(go.get(), 5000), WAIT_OBJECT_0); });
    // Odd rounds give the waiter time to block, while even rounds may set the event first. The
    // signal is kept until a wait takes it, so both orders must succeed.
    if (i % 2) Sleep(1);
    SetEvent(go.get());
    waiter.join();
  }
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // The owner may enter again, which raises the count to 2 and calls for two leaves below.
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  EXPECT_EQ(section.RecursionCount, 2);
  BOOL otherGotIt = TRUE;
  // The attempt needs another thread, as the owner would succeed. Joining in the same statement
  // ends the write before the result is read.
  std::thread([&] { otherGotIt = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGotIt);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread([&] {
    otherGotIt = TryEnterCriticalSection(&section);
    // The thread that entered must also leave, or the section would still be held when it is
    // deleted.
    if (otherGotIt) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherGotIt);
  DeleteCriticalSection(&section);
}

TEST(CriticalSection, GuardsACounterAcrossThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        // The guard lives for one pass of the loop. The counter is a plain int, so a failure to
        // exclude other threads could lose additions and end below 4 * 10000.
        zr::CriticalSectionGuard guard(section);
        ++counter;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
  DeleteCriticalSection(&section);
}

TEST(Interlocked, OperationsReturnWindowsValuesAndAreAtomic) {
  LONG value = 5;
  // Increment and decrement return the new value, while the exchanges below return the old one.
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9);  // no match: unchanged
  EXPECT_EQ(value, 9);
  // The new value comes before the value compared with. A result equal to the latter, here 9,
  // tells the caller that the swap took place.
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
  EXPECT_EQ(value, 1);
  LONG counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 100000; ++i) InterlockedIncrement(&counter);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 400000);
}

TEST(TickCount, IsTheLow32BitsOfTheMonotonicCount) {
  ULONGLONG wide = GetTickCount64();
  DWORD narrow = GetTickCount();
  // The narrow count is read second, so the difference is the few milliseconds between the reads.
  // Subtracting as DWORD keeps it right if the low 32 bits wrap in between.
  EXPECT_LE(static_cast<DWORD>(narrow - static_cast<DWORD>(wide)), 5u);
  Sleep(20);
  EXPECT_GE(GetTickCount64() - wide, 20u);
}

}  // namespace
