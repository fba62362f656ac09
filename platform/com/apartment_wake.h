// Single-threaded apartments served by a message loop other than GetMessage's (a window
// toolkit's): the loop is told when a call is posted into its apartment and then runs the waiting
// calls, so that it neither polls nor needs a second loop.
#pragma once

#include <functional>

#include "platform/kernel/types.h"

namespace zr {

// Sets the calling thread's wake-up: a function that every thread posting a call into the
// calling thread's apartment runs (on the posting thread, right after the post) to make the
// calling thread's loop run ServeApartmentCalls soon. It must be safe to call from any thread and
// must not call into COM. An empty function removes the wake-up; once that returns, no posting
// thread is still running the old one.
void SetApartmentWakeUp(std::function<void()> wakeUp);

// Runs the wake-up of thread `owner`, when it has one.
void WakeApartment(DWORD owner);

// Runs every call waiting in the calling thread's queue for its apartment and answers how many
// ran. Other messages (WM_QUIT included) stay queued for the thread's own loop.
int ServeApartmentCalls();

}  // namespace zr
