// Waiting for the engine without blocking the thread's apartment: waits that wake on every
// message, and the loop that serves the engine's calls while a front end waits.
#pragma once

#include "platform/kernel/message_queue.h"
#include "platform/kernel/types.h"

// The system's MsgWaitForMultipleObjectsEx: a handle's wait result, WAIT_OBJECT_0 + count when a
// message is waiting, WAIT_TIMEOUT when the time is up.
DWORD MsgWaitForMultipleObjectsExCompat(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                        DWORD flags);
// Hands every message waiting in the thread's queue to the thread's apartment. False when WM_QUIT
// came (it is posted again for the caller's loop, and the messages after it stay queued).
bool DispatchQueuedMessages();
// Waits until the event is set, handing every message that arrives meanwhile to the thread's
// apartment (so the engine's calls to this thread's objects run). False when the wait failed or
// WM_QUIT arrived (the quit is posted again for the caller's loop).
bool WaitPumpingMessages(HANDLE event);
