// Tests of thread creation, suspension, exit codes and thread ids.
#include "platform/kernel/threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel/errors.h"
#include "platform/kernel/synchronization.h"

namespace {

// Starts threads on small functions, follows them through waits on their handles and reads their
// exit codes once they have ended. A thread function gets its input through one pointer: a number
// cast into it, an event, or an atomic to write to. Whatever the pointer refers to must outlive
// its use by the thread, so the tests wait for the thread or its event before they clean up.
DWORD ReturnParameter(LPVOID parameter) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter)); }

// Keeps the thread alive until the event is set, so that a test can look at it while it runs. The
// 7 is a code the test can recognise.
DWORD WaitForEvent(LPVOID event) {
  WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
  return 7;
}

DWORD StoreThreadId(LPVOID out) {
  *static_cast<std::atomic<DWORD>*>(out) = GetCurrentThreadId();
  return 0;
}

TEST(Thread, ExitCodeIsStillActiveUntilTheThreadEnds) {
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, WaitForEvent, release, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  // The thread cannot have ended, since its event is not set yet.
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  SetEvent(release);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signaled
  CloseHandle(thread);
  CloseHandle(release);
}

TEST(Thread, SuspendedThreadRunsOnlyAfterResume) {
  std::atomic<DWORD> ranOn{0};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 64 * 1024, StoreThreadId, &ranOn, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetThreadId(thread), id);
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
  // Zero can stand for "has not run" because the thread's id was checked to be nonzero.
  EXPECT_EQ(ranOn.load(), 0u);
  // The result is the suspend count before the call: 1 for a thread created suspended, and 0 in
  // the later call, when nothing is left to resume.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(ranOn.load(), id);
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
}

TEST(Thread, WaitAllOnSeveralThreadsGivesEachExitCode) {
  HANDLE threads[3];
  for (uintptr_t i = 0; i < 3; ++i) {
    // The numbers 40 to 42 travel in the pointer itself, so no storage has to outlive the loop.
    // Different codes tie each handle to its own thread.
    threads[i] = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(i + 40), 0, nullptr);
    ASSERT_NE(threads[i], nullptr);
  }
  EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, 5000), WAIT_OBJECT_0);
  for (DWORD i = 0; i < 3; ++i) {
    DWORD code = 0;
    GetExitCodeThread(threads[i], &code);
    EXPECT_EQ(code, 40 + i);
    CloseHandle(threads[i]);
  }
}

TEST(Thread, HandleClosedEarlyLetsTheThreadFinish) {
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID event) -> DWORD {
        Sleep(20);
        SetEvent(static_cast<HANDLE>(event));
        return 0;
      },
      done, 0, nullptr);
  // Closing the handle gives up access to the thread but does not stop it, so the event has to
  // report that it ran on.
  ASSERT_TRUE(CloseHandle(thread));
  EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
  CloseHandle(done);
}

TEST(Thread, CallsOnBadHandlesFail) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD code;
  SetLastError(0);
  EXPECT_FALSE(GetExitCodeThread(event, &code));  // an event is not a thread
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Failure is -1 as a DWORD, since 0 is a valid suspend count.
  EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1));
  CloseHandle(event);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(ThreadIds, DifferBetweenThreadsAndProcessIdIsPid) {
  std::atomic<DWORD> other{0};
  HANDLE thread = CreateThread(nullptr, 0, StoreThreadId, &other, 0, nullptr);
  // The wait makes sure the id has been stored before it is read.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_NE(other.load(), 0u);
  EXPECT_NE(other.load(), GetCurrentThreadId());
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

}  // namespace
