// Repainting windows while the user-interface thread is held up elsewhere (waiting for a COM
// call), without taking any other input.
#pragma once

namespace zr::ui {

// One pass of the event loop restricted to the window system's drawing events (exposure, size,
// paint) and to other programs' requests for the clipboard this program holds; input, the
// application's queued events and idle work wait for the loop, and so do a
// request to close a window (asked again once the loop runs) and the program's timers (a one-shot
// timer fires just after, a periodic one at its next period). Answers whether any window
// painted. Does nothing (false) off the main thread, without a running loop,
// or inside another such pass.
bool RepaintWaitingWindows();

// Whether the window system holds events the loop has not taken yet.
bool WindowEventsWaiting();

}  // namespace zr::ui
