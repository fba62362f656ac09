// Where a captured text's window goes: the program the pad works for (the window behind the pad)
// and the place beside its caret.
#pragma once

#include <optional>

#include "platform/kernel/message_queue.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window_stack.h"

namespace glanceword {

// The window the user works in: the active window (else the topmost) when it is not the pad's;
// otherwise the first window below the pad's that is shown, not kept above, no panel or desktop,
// and not titled exactly "Mode" or "Conv" (an input method's windows). 0 when there is none.
zr::ui::WindowId FindWindowBehind(zr::ui::WindowStack& stack, zr::ui::WindowId own);

// The top-left corner the pad's window moves to: 38 pixels below the top of the caret at its
// left edge (the caret point 18 lower, the window 20 below that), or 20 pixels below the pointer
// when there is no caret.
POINT CaptureWindowTopLeft(const std::optional<RECT>& caret, POINT pointer);

}  // namespace glanceword
