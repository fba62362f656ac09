// Per-thread message queues, created on a thread's first message call and dropped when it ends.
#include "platform/kernel/message_queue.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/kernel/errors.h"
#include "platform/kernel/idle_input.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/wait.h"

namespace {

// A thread's posted messages and its wake state. Every member is guarded by the kernel lock.
// As a kernel object it takes part in its owner's message waits, signaled when queued input
// matches the wait's mask (only its owner waits on it, so the mask is stored here).
class MessageQueue : public zr::KernelObject {
 public:
  bool IsWaitable() const override { return true; }
  bool IsSignaled() const override {
    bool posted = (waitMask & QS_POSTMESSAGE) != 0;
    bool allPosted = (waitMask & QS_ALLPOSTMESSAGE) != 0;
    if (inputAvailable && (posted || allPosted) && (!messages.empty() || quitPending)) return true;
    return (posted && newPost) || (allPosted && newAllPost);
  }

  void Post(const MSG& message) {
    messages.push_back(message);
    Posted();
  }

  void Posted() {
    newPost = true;
    newAllPost = true;
    zr::WakeAfterUnlock(arrived);
    WakeWaiters();
  }

  // Takes (or with remove false copies) the first message in the filter; WM_QUIT comes only when
  // no other message waits. Clears the wake state as Windows does on every Get/Peek call.
  bool Take(MSG* out, UINT filterMin, UINT filterMax, bool remove) {
    bool unfiltered = filterMin == 0 && filterMax == 0;
    newPost = false;
    if (unfiltered) newAllPost = false;
    for (auto it = messages.begin(); it != messages.end(); ++it) {
      if (unfiltered || it->message == WM_QUIT || (it->message >= filterMin && it->message <= filterMax)) {
        *out = *it;
        if (remove) messages.erase(it);
        return true;
      }
    }
    if (!quitPending) return false;
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, GetTickCount(), POINT{0, 0}};
    if (remove) quitPending = false;
    return true;
  }

  std::deque<MSG> messages;
  bool quitPending = false;
  INT quitCode = 0;
  bool newPost = false;     // QS_POSTMESSAGE: cleared by every Get/Peek
  bool newAllPost = false;  // QS_ALLPOSTMESSAGE: cleared by unfiltered Get/Peek
  DWORD waitMask = 0;       // of the owner's current message wait
  bool inputAvailable = false;
  // GetMessage waits here; shared, so that a wake sent after the lock is let go outlives the queue.
  std::shared_ptr<std::condition_variable> arrived = std::make_shared<std::condition_variable>();
};

std::unordered_map<DWORD, std::shared_ptr<MessageQueue>>& Queues() {
  static auto* queues = new std::unordered_map<DWORD, std::shared_ptr<MessageQueue>>;  // outlives threads
  return *queues;
}

void DropQueue(void*);

// Each thread's queue hangs on a thread-specific slot rather than on a thread_local object: a
// slot's destructor runs after every thread_local object of the thread is gone, so a destructor
// that still posts or waits for messages finds its queue alive. The main thread's slot is never
// cleared, so its queue lasts through static destruction.
pthread_key_t QueueSlot() {
  static const pthread_key_t slot = [] {
    pthread_key_t made;
    if (int error = pthread_key_create(&made, DropQueue); error != 0) {
      std::fprintf(stderr, "no thread-specific slot for message queues: %s\n", std::strerror(error));
      std::abort();
    }
    return made;
  }();
  return slot;
}

// Removes the queue of the thread that is ending (the slot's destructor runs on that thread).
void DropQueue(void*) {
  std::shared_ptr<MessageQueue> dropped;  // goes after the lock is let go
  zr::KernelLock lock;
  auto it = Queues().find(GetCurrentThreadId());
  if (it == Queues().end()) return;
  dropped = std::move(it->second);
  Queues().erase(it);
}

// The calling thread's queue, created on first use. Call with the kernel lock held.
MessageQueue& OwnQueue() {
  if (auto* queue = static_cast<MessageQueue*>(pthread_getspecific(QueueSlot()))) return *queue;
  auto queue = std::make_shared<MessageQueue>();
  pthread_setspecific(QueueSlot(), queue.get());
  Queues()[GetCurrentThreadId()] = queue;
  return *queue;
}

std::atomic<zr::IdleInput*> g_idleInput{nullptr};

bool ThreadMessagesOnly(HWND hwnd) { return hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1); }

}  // namespace

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  zr::KernelLock lock;
  auto it = Queues().find(threadId);
  if (it == Queues().end()) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  it->second->Post(MSG{nullptr, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
  return TRUE;
}

void zr::CreateThreadMessageQueue() {
  zr::KernelLock lock;
  OwnQueue();
}

void PostQuitMessage(INT exitCode) {
  zr::KernelLock lock;
  MessageQueue& queue = OwnQueue();
  queue.quitPending = true;
  queue.quitCode = exitCode;
  queue.Posted();
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr || !ThreadMessagesOnly(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::unique_lock<std::mutex> lock(zr::KernelMutex());
  MessageQueue& queue = OwnQueue();
  while (!queue.Take(msg, filterMin, filterMax, true)) queue.arrived->wait(lock);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  zr::KernelLock lock;
  MessageQueue& queue = OwnQueue();
  if (!ThreadMessagesOnly(hwnd)) return FALSE;
  return queue.Take(msg, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags) {
  std::vector<std::shared_ptr<zr::KernelObject>> held;  // outlives the lock below
  std::vector<zr::KernelObject*> waited;
  if (!zr::ResolveWaitHandles(count, handles, 1, held, waited)) return WAIT_FAILED;
  std::unique_lock<std::mutex> lock(zr::KernelMutex());
  MessageQueue& queue = OwnQueue();
  queue.waitMask = wakeMask;
  queue.inputAvailable = (flags & MWMO_INPUTAVAILABLE) != 0;
  waited.push_back(&queue);
  const bool waitAll = (flags & MWMO_WAITALL) != 0;
  zr::IdleInput* input = g_idleInput.load(std::memory_order_acquire);
  DWORD result = input ? zr::WaitForObjectsReading(lock, waited, waitAll, milliseconds, *input)
                       : zr::WaitForObjects(lock, waited, waitAll, milliseconds);
  queue.waitMask = 0;
  queue.inputAvailable = false;
  return result;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

void zr::SetIdleInput(IdleInput* input) { g_idleInput.store(input, std::memory_order_release); }

zr::IdleInput* zr::CurrentIdleInput() { return g_idleInput.load(std::memory_order_acquire); }
