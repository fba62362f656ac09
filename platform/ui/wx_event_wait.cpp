// The user-interface thread's waits that keep its windows and apartment served.
#include "platform/ui/wx_event_wait.h"

#include <atomic>
#include <thread>
#include <vector>

#include <glib.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include "platform/kernel/message_queue.h"
#include "platform/kernel/synchronization.h"
#include "platform/ui/thread_messages.h"

namespace zr::ui {

namespace {

// Which handle is set, without waiting: its WAIT_OBJECT_0 + i, else WAIT_TIMEOUT.
DWORD PollHandles(DWORD count, const HANDLE* handles) {
  if (count == 0) return WAIT_TIMEOUT;
  return WaitForMultipleObjects(count, handles, FALSE, 0);
}

// The wait without an event loop: the thread's queue wakes it; the toolkit's queued events are
// served at each wake.
DWORD WaitOnQueue(DWORD count, const HANDLE* handles, const std::function<bool()>& stop) {
  for (;;) {
    const DWORD result = MsgWaitForMultipleObjectsEx(count, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (result < WAIT_OBJECT_0 + count) return result;
    if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count) return result;
    if (result != WAIT_OBJECT_0 + count) return WAIT_FAILED;
    if (!DispatchThreadMessages()) return kWaitEndedByQuit;
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    if (stop && stop()) return kWaitEndedByCaller;
  }
}

// Waits on the handles on a thread of its own and wakes the event loop when one is set. Its
// result is the wait's: a signal it takes is never lost.
class HandleWatcher {
 public:
  HandleWatcher(DWORD count, const HANDLE* handles)
      : cancel_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), handles_(handles, handles + count) {
    handles_.push_back(cancel_);
    thread_ = std::thread([this] {
      const DWORD result =
          WaitForMultipleObjects(static_cast<DWORD>(handles_.size()), handles_.data(), FALSE, INFINITE);
      const DWORD last = static_cast<DWORD>(handles_.size() - 1);
      if (result == WAIT_OBJECT_0 + last) return;
      result_.store(result);
      // Wakes whichever loop runs, a nested one too (safe from any thread).
      if (wxTheApp) wxTheApp->WakeUpIdle();
    });
  }
  ~HandleWatcher() {
    Finish();
    CloseHandle(cancel_);
  }
  HandleWatcher(const HandleWatcher&) = delete;
  HandleWatcher& operator=(const HandleWatcher&) = delete;

  // The watcher's result once a handle was set (or its wait failed), else WAIT_TIMEOUT.
  DWORD Result() const { return result_.load(); }
  // Calls the watcher off and answers its final result.
  DWORD Finish() {
    if (thread_.joinable()) {
      SetEvent(cancel_);
      thread_.join();
    }
    return result_.load();
  }

 private:
  HANDLE cancel_;
  std::vector<HANDLE> handles_;
  std::atomic<DWORD> result_{WAIT_TIMEOUT};
  std::thread thread_;
};

// Whether a loop runs (Run was called and has not returned) rather than only being made active, as
// tests make loops; the toolkit answers it only to its loops, so it is asked as one.
class LoopState : public wxEventLoopBase {
 public:
  static bool InsideRun(const wxEventLoopBase& loop) { return (loop.*(&LoopState::IsInsideRun))(); }
};

// Dispatches the loop's next event, waiting for one when there is none; false when the loop is
// quitting. A loop made active without running (a test's) cannot dispatch: the toolkit's main
// context is run instead.
bool DispatchNext(wxEventLoopBase& loop) {
  if (LoopState::InsideRun(loop)) return loop.Dispatch();
  g_main_context_iteration(nullptr, TRUE);
  return true;
}

}  // namespace

bool PumpPendingEvents() {
  if (!DispatchThreadMessages()) return false;
  bool quitting = false;
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
    while (loop->Pending()) {
      if (!DispatchNext(*loop)) {
        quitting = true;
        break;
      }
    }
  }
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  return !quitting;
}

DWORD WaitPumpingEvents(DWORD count, const HANDLE* handles, const std::function<bool()>& stop) {
  if (count >= MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles)) return WAIT_FAILED;
  const DWORD ready = PollHandles(count, handles);
  if (ready != WAIT_TIMEOUT) return ready;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (!loop) return WaitOnQueue(count, handles, stop);

  DWORD ended = WAIT_TIMEOUT;
  DWORD taken = WAIT_TIMEOUT;
  {
    HandleWatcher watcher(count, handles);
    while (watcher.Result() == WAIT_TIMEOUT) {
      if (!DispatchThreadMessages()) {
        ended = kWaitEndedByQuit;
        break;
      }
      if (wxTheApp) wxTheApp->ProcessPendingEvents();
      if (watcher.Result() != WAIT_TIMEOUT) break;
      if (stop && stop()) {
        ended = kWaitEndedByCaller;
        break;
      }
      // Blocks until the toolkit has input, a call or event is queued (both wake the loop) or the
      // watcher sees a handle set.
      if (!DispatchNext(*loop)) {
        ended = kWaitEndedByQuit;
        break;
      }
    }
    taken = watcher.Finish();
  }
  // A handle the watcher took before it was called off is the answer: its signal is not lost.
  return taken != WAIT_TIMEOUT ? taken : ended;
}

}  // namespace zr::ui
