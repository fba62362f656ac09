// Waits that keep a thread's apartment served.
#include "client/message_wait.h"

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/kernel/synchronization.h"

DWORD MsgWaitForMultipleObjectsExCompat(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                        DWORD flags) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, flags);
}

void CoSuspendClassObjectsIfAvailable() { CoSuspendClassObjects(); }

bool DispatchQueuedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<INT>(msg.wParam));
      return false;
    }
    zr::DispatchApartmentMessage(msg);
  }
  return true;
}

bool WaitPumpingMessages(HANDLE event) {
  for (;;) {
    DWORD result = MsgWaitForMultipleObjectsExCompat(1, &event, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1 || !DispatchQueuedMessages()) return false;
  }
}
