// The thread's posted messages handed to its apartment, for the loops that are not GetMessage's.
#pragma once

namespace zr::ui {

// Hands every message waiting in the calling thread's queue to the thread's apartment (calls into
// its single-threaded objects run). False when WM_QUIT came: it is posted again for the caller's
// loop, and the messages after it stay queued.
bool DispatchThreadMessages();

}  // namespace zr::ui
