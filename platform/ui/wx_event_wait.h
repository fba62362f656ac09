// Waits of the user-interface thread that keep every input served: the toolkit's events, the calls
// posted into the thread's apartment and the thread's queued messages, so that a window stays
// alive while its thread waits for work done elsewhere (an engine's translation).
#pragma once

#include <functional>

#include "platform/kernel/synchronization.h"
#include "platform/kernel/types.h"

namespace zr::ui {

// What ended a WaitPumpingEvents other than one of its handles.
constexpr DWORD kWaitEndedByCaller = WAIT_OBJECT_0 + 0x100;  // `stop` answered true
constexpr DWORD kWaitEndedByQuit = WAIT_OBJECT_0 + 0x101;    // the event loop is quitting (or WM_QUIT came)

// Waits until one of the handles (at most 63) is set, running the active event loop meanwhile:
// every window event, every call into the thread's apartment and every queued thread message is
// served as it arrives, not on a tick. After each batch of served input `stop` is asked (when
// given); true ends the wait. Answers WAIT_OBJECT_0 + i for the handle that was set (an
// auto-reset event's signal is taken by the wait, as with WaitForMultipleObjects),
// kWaitEndedByCaller, kWaitEndedByQuit (a WM_QUIT is posted again for the caller's loop), or
// WAIT_FAILED for a bad handle list. Without an active event loop it waits on the thread's queue,
// serving the apartment's calls and the toolkit's queued events each time it wakes.
DWORD WaitPumpingEvents(DWORD count, const HANDLE* handles, const std::function<bool()>& stop = {});

// Serves without waiting what is pending: the apartment's calls and queued thread messages, the
// active loop's window events and the application's queued events. False when the loop is
// quitting or WM_QUIT came (posted again for the caller's loop).
bool PumpPendingEvents();

}  // namespace zr::ui
