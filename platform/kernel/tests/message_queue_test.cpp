// Tests of thread message queues and of waits that wake on posted messages.
#include "platform/kernel/message_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/idle_input.h"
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

// An idle input over a pipe: each byte written to it tells Take what the input was ('p': a call
// for the thread, which posts itself a message; 'n': something for another thread; 'd': part of
// a frame, which the thread leaves to another). Counts the calls of each function.
class PipeInput final : public zr::IdleInput {
 public:
  PipeInput() { EXPECT_EQ(::pipe(fds_), 0); }
  ~PipeInput() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int Begin() override {
    ++begins;
    return offered ? fds_[0] : -1;
  }
  bool Take() override {
    ++takes;
    char what = 0;
    EXPECT_EQ(::read(fds_[0], &what, 1), 1);
    if (what == 'p') PostThreadMessageW(GetCurrentThreadId(), WM_USER + 9, 0, 0);
    return what != 'd';
  }
  void Finish() override { ++finishes; }
  void Send(char what) { EXPECT_EQ(::write(fds_[1], &what, 1), 1); }

  bool offered = true;
  std::atomic<int> begins{0}, takes{0}, finishes{0};

 private:
  int fds_[2] = {-1, -1};
};

// Installs an idle input for the test's duration.
class InstalledInput {
 public:
  explicit InstalledInput(zr::IdleInput* input) { zr::SetIdleInput(input); }
  ~InstalledInput() { zr::SetIdleInput(nullptr); }
  InstalledInput(const InstalledInput&) = delete;
  InstalledInput& operator=(const InstalledInput&) = delete;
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

// Posts itself a message and takes it back, as a destructor that still runs a message loop
// while its thread or the program ends does; true when the message came back.
bool MessageComesBack() {
  if (!PostThreadMessageW(GetCurrentThreadId(), WM_USER + 4, 7, 0)) return false;
  MSG msg;
  const DWORD waited = MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLPOSTMESSAGE);
  return waited == WAIT_OBJECT_0 && GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message == WM_USER + 4 &&
         msg.wParam == 7;
}

std::atomic<int> g_lateResult{0};  // 1: the late message came back, 2: it did not

// Made on a thread before its queue, so that it is destroyed after the thread's other
// thread-local objects.
struct LateMessageUser {
  ~LateMessageUser() { g_lateResult = MessageComesBack() ? 1 : 2; }
};

TEST(MessageQueue, QueueLastsThroughItsThreadsEnd) {
  g_lateResult = 0;
  DWORD id = 0;
  std::thread worker([&id] {
    thread_local LateMessageUser late;
    (void)&late;
    EnsureQueue();
    id = GetCurrentThreadId();
    EXPECT_TRUE(MessageComesBack());
  });
  worker.join();
  EXPECT_EQ(g_lateResult.load(), 1);
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));  // gone once the thread has ended
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(MessageQueue, MainThreadsQueueLastsThroughStaticDestruction) {
  auto run = [] {
    EnsureQueue();
    if (!MessageComesBack()) std::_Exit(5);
    static struct AtTeardown {
      ~AtTeardown() { std::_Exit(MessageComesBack() ? 0 : 3); }
    } atTeardown;
    std::exit(4);  // runs the destructors of thread-local objects, then of statics
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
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
// exchange of posts none is lost, whichever way the thread waits for them (also while the message
// waits hold an idle input).
TEST(MessageQueue, PostsAnsweredAtOnceAreNeverLost) {
  constexpr int kRounds = 2000;
  enum class Wait { kGetMessage, kMsgWait, kMsgWaitHoldingInput };
  for (Wait how : {Wait::kGetMessage, Wait::kMsgWait, Wait::kMsgWaitHoldingInput}) {
    SCOPED_TRACE(static_cast<int>(how));
    PipeInput input;
    std::optional<InstalledInput> installed;
    if (how == Wait::kMsgWaitHoldingInput) installed.emplace(&input);
    EnsureQueue();
    const DWORD self = GetCurrentThreadId();
    std::atomic<int> missed{0};
    QueueThread other([&] {
      MSG msg;
      for (int i = 0; i < kRounds && missed.load() == 0; ++i) {
        const bool got = how != Wait::kGetMessage ? MsgWaitForMultipleObjectsEx(0, nullptr, 5000, QS_POSTMESSAGE,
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
    if (installed) {
      EXPECT_GT(input.begins.load(), 0) << "the waits held the input";
      EXPECT_EQ(input.finishes.load(), input.begins.load());
    }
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

// A thread that waits while it holds its idle input is woken by whatever ends its wait: another
// thread's post or signal, or its own post made as it takes the input; input that is not for it
// keeps it waiting (and reading), and input it declines leaves it waiting on its queue only.
TEST(MsgWait, IdleInputIsReadWhileWaitingAndNoOtherWakeIsLost) {
  struct Case {
    const char* name;
    bool offered;
    const char* input;  // what comes on the input, in order, before any other thread acts
    bool otherPosts;    // then another thread posts a message
    bool otherSignals;  // or sets the waited handle
    DWORD milliseconds;
    DWORD expected;
    int takes;
    bool readAgain;  // the input was offered again after a take
  } cases[] = {
      {"another thread posts", true, "", true, false, 5000, WAIT_OBJECT_0 + 1, 0, false},
      {"another thread sets the handle", true, "", false, true, 5000, WAIT_OBJECT_0, 0, false},
      {"the input brings a call for the thread", true, "p", false, false, 5000, WAIT_OBJECT_0 + 1, 1, false},
      {"the input brings others' frames, then a post", true, "nn", true, false, 5000, WAIT_OBJECT_0 + 1, 2, true},
      {"the input is declined, then a post", true, "dn", true, false, 5000, WAIT_OBJECT_0 + 1, 1, false},
      {"no input is offered", false, "", true, false, 5000, WAIT_OBJECT_0 + 1, 0, false},
      {"nothing comes in time", true, "", false, false, 60, static_cast<DWORD>(WAIT_TIMEOUT), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PipeInput input;
    input.offered = c.offered;
    InstalledInput installed(&input);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> result{0};
    std::atomic<bool> done{false};
    QueueThread waiter([&] {
      result = MsgWaitForMultipleObjectsEx(1, &event, c.milliseconds, QS_ALLINPUT, 0);
      done = true;
    });
    for (const char* what = c.input; *what; ++what) {
      Sleep(20);  // the waiter polls the input by now
      input.Send(*what);
    }
    Sleep(20);
    if (c.otherPosts) PostThreadMessageW(waiter.id(), WM_USER + 4, 0, 0);
    if (c.otherSignals) SetEvent(event);
    while (!done.load()) Sleep(1);
    EXPECT_EQ(result.load(), c.expected);
    EXPECT_EQ(input.takes.load(), c.takes);
    EXPECT_EQ(input.finishes.load(), c.offered ? input.begins.load() : 0) << "every hold is let go";
    if (c.readAgain) {
      EXPECT_GT(input.begins.load(), c.takes);
    }
    if (std::string(c.input).find('d') != std::string::npos) {
      EXPECT_EQ(input.begins.load(), 1) << "declined once";
    }
    CloseHandle(event);
  }
}

namespace {

// The eventfd objects the process has open, by descriptor.
std::set<int> OpenEventFds() {
  std::set<int> fds;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).string() == "anon_inode:[eventfd]")
      fds.insert(std::stoi(entry.path().filename().string()));
  }
  return fds;
}

std::atomic<int> g_lateWakeFd{-1};      // the descriptor a thread's reading waits woke on
std::atomic<ssize_t> g_leftInPipe{-1};  // what the late wait left of the 8 bytes written

// Made before the thread's first reading wait, so that it is destroyed after the wait's own
// objects: a pipe takes the descriptor their wake file had, 8 bytes go into it, and a reading
// wait follows. The wait must leave the pipe alone.
struct LateReadingWait {
  ~LateReadingWait() {
    int fds[2];
    if (::pipe(fds) != 0 || g_lateWakeFd < 0) return;
    ::dup2(fds[0], g_lateWakeFd);
    const uint64_t eight = 8;
    if (::write(fds[1], &eight, sizeof eight) != sizeof eight) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLPOSTMESSAGE);
    ::fcntl(g_lateWakeFd, F_SETFL, O_NONBLOCK);
    uint64_t read = 0;
    g_leftInPipe = ::read(g_lateWakeFd, &read, sizeof read);
    ::close(g_lateWakeFd);
    ::close(fds[0]);
    ::close(fds[1]);
  }
};

TEST(MsgWait, AReadingWaitWhileItsThreadEndsTouchesNoOtherFile) {
  PipeInput input;
  InstalledInput installed(&input);
  g_lateWakeFd = -1;
  g_leftInPipe = -1;
  std::thread worker([] {
    thread_local LateReadingWait late;
    (void)&late;
    EnsureQueue();
    const std::set<int> before = OpenEventFds();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLPOSTMESSAGE);
    for (int fd : OpenEventFds())
      if (!before.count(fd)) g_lateWakeFd = fd;
  });
  worker.join();
  ASSERT_GE(g_lateWakeFd.load(), 0) << "the reading wait made its wake file";
  EXPECT_EQ(g_leftInPipe.load(), 8);
}

}  // namespace
