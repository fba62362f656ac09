// Tests of thread message queues and of waits that wake on posted messages.
#include "platform/kernel/message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/threads.h"

namespace {

void EnsureQueue() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

// Runs body on a new thread that owns a message queue before the test posts to it.
class QueueThread {
 public:
  template <class Body>
  explicit QueueThread(Body body) {
    thread_ = std::thread([this, body] {
      EnsureQueue();
      id_ = GetCurrentThreadId();
      body();
    });
    while (id_.load() == 0) Sleep(1);
  }
  ~QueueThread() { thread_.join(); }
  DWORD id() const { return id_; }

 private:
  std::atomic<DWORD> id_{0};
  std::thread thread_;
};

TEST(MessageQueue, GetMessageReturnsPostedMessagesThenZeroForQuit) {
  std::atomic<int> sum{0};
  std::atomic<int> quitCode{-1};
  QueueThread worker([&] {
    MSG msg;
    BOOL result;
    while ((result = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
      if (result == -1) return;
      if (msg.message == WM_USER + 1) sum += static_cast<int>(msg.wParam) * static_cast<int>(msg.lParam);
      if (msg.message == WM_USER + 2) PostQuitMessage(static_cast<INT>(msg.wParam));
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    quitCode = static_cast<int>(msg.wParam);
  });
  EXPECT_TRUE(PostThreadMessageW(worker.id(), WM_USER + 1, 2, 3));
  EXPECT_TRUE(PostThreadMessageW(worker.id(), WM_USER + 1, 4, 5));
  EXPECT_TRUE(PostThreadMessageW(worker.id(), WM_USER + 2, 9, 0));
  for (int i = 0; i < 500 && quitCode.load() == -1; ++i) Sleep(10);
  EXPECT_EQ(sum.load(), 26);
  EXPECT_EQ(quitCode.load(), 9);
}

TEST(MessageQueue, QuitComesAfterMessagesAlreadyPosted) {
  EnsureQueue();
  PostQuitMessage(3);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER, 1, 0);
  MSG msg;
  EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // delivered once
}

TEST(MessageQueue, PeekHonoursRemoveFlagAndFilter) {
  EnsureQueue();
  DWORD self = GetCurrentThreadId();
  PostThreadMessageW(self, WM_USER + 5, 0, 0);
  PostThreadMessageW(self, WM_USER + 9, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 9);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 5);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, PostingToAThreadWithoutQueueFailsUntilItCreatesOne) {
  std::atomic<DWORD> id{0};
  std::atomic<int> step{0};
  std::atomic<UINT> received{0};
  std::thread plain([&] {
    id = GetCurrentThreadId();
    while (step.load() == 0) Sleep(1);
    zr::CreateThreadMessageQueue();
    zr::CreateThreadMessageQueue();  // a second call keeps the queue and what it holds
    step = 2;
    while (step.load() == 2) Sleep(1);
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) > 0) received = msg.message;
  });
  while (id.load() == 0) Sleep(1);
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  step = 1;
  while (step.load() != 2) Sleep(1);
  // Posted before the thread's first message call, and kept for it.
  EXPECT_TRUE(PostThreadMessageW(id, WM_USER + 7, 0, 0));
  step = 3;
  plain.join();
  EXPECT_EQ(received.load(), WM_USER + 7);
}

TEST(MessageQueue, QueueGoesWithItsThread) {
  DWORD id = 0;
  {
    QueueThread worker([] {});
    id = worker.id();
  }
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(MsgWait, WakesOnAPostedMessage) {
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EnsureQueue();
  DWORD self = GetCurrentThreadId();
  std::thread poster([&] {
    Sleep(30);
    PostThreadMessageW(self, WM_USER + 3, 0, 0);
  });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  poster.join();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3);
  CloseHandle(never);
}

// A posted message wakes its thread once the poster has let go of the kernel lock: in a long
// exchange of posts none is lost, whichever way the thread waits for them.
TEST(MessageQueue, PostsAnsweredAtOnceAreNeverLost) {
  constexpr int kRounds = 2000;
  enum class Wait { kGetMessage, kMsgWait };
  for (Wait how : {Wait::kGetMessage, Wait::kMsgWait}) {
    SCOPED_TRACE(static_cast<int>(how));
    EnsureQueue();
    const DWORD self = GetCurrentThreadId();
    std::atomic<int> missed{0};
    QueueThread other([&] {
      MSG msg;
      for (int i = 0; i < kRounds && missed.load() == 0; ++i) {
        const bool got = how == Wait::kMsgWait ? MsgWaitForMultipleObjectsEx(0, nullptr, 5000, QS_POSTMESSAGE,
                                                                             MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0 &&
                                                     PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)
                                               : GetMessageW(&msg, nullptr, 0, 0) > 0;
        if (!got) ++missed;
        PostThreadMessageW(self, WM_USER + 1, 0, 0);
      }
    });
    MSG msg;
    for (int i = 0; i < kRounds && missed.load() == 0; ++i) {
      PostThreadMessageW(other.id(), WM_USER, 0, 0);
      if (MsgWaitForMultipleObjectsEx(0, nullptr, 5000, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0 ||
          !PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ++missed;
    }
    EXPECT_EQ(missed.load(), 0);
  }
}

TEST(MsgWait, ReturnsTheSignaledObjectBeforeInput) {
  HANDLE ready = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &ready, 0, QS_ALLINPUT, 0), WAIT_OBJECT_0);
  CloseHandle(ready);
}

TEST(MsgWait, TimesOutWithoutInputAndIgnoresMasksWithoutPostedMessages) {
  EnsureQueue();
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, 0), WAIT_TIMEOUT);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_KEY, 0), WAIT_TIMEOUT);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_POSTMESSAGE, 0), WAIT_OBJECT_0);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// A message that a Peek has already seen is no longer new input, unless the wait asks for
// MWMO_INPUTAVAILABLE.
TEST(MsgWait, InputSeenByPeekIsNotNewUnlessInputAvailableIsAsked) {
  EnsureQueue();
  PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, 0), WAIT_TIMEOUT);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MsgWait, WakesOnPostQuitMessageFromItsOwnQueue) {
  EnsureQueue();
  PostQuitMessage(0);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 1000, QS_ALLINPUT, 0), WAIT_OBJECT_0);
  MSG msg;
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
}

}  // namespace
