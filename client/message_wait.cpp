// Waits that keep a thread's apartment served.
#include "client/message_wait.h"

#include "platform/kernel/synchronization.h"
#include "platform/ui/thread_messages.h"

// Sleeps on one event while the thread's message queue stays served, going back to wait after each
// batch of messages.
DWORD MsgWaitForMultipleObjectsExCompat(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                        DWORD flags) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, flags);
}

bool DispatchQueuedMessages() { return zr::ui::DispatchThreadMessages(); }

bool WaitPumpingMessages(HANDLE event) {
  for (;;) {
    // MWMO_INPUTAVAILABLE also wakes for messages already seen but still queued, which the wake
    // mask alone would sleep through.
    DWORD result = MsgWaitForMultipleObjectsExCompat(1, &event, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1 || !DispatchQueuedMessages()) return false;
  }
}
