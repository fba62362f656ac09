// Capturing the selection of the window in front: the clipboard emptied, the window made to copy
// with the keys it understands, the copied text read back, and its primary selection where the
// copy gives nothing.
#pragma once

#include <string>

#include "platform/ui/selection_grabber.h"
#include "platform/ui/window_stack.h"

namespace grabwatch {

// The text the window copies, or its client's primary selection when the copy gives none; empty
// when neither gives text. Every wait is bounded, the whole call under 3 s. The window is
// activated first when it does not hold the focus; without the focus no key is sent. The copied
// text stays on the clipboard; what it held before is gone.
std::u16string CaptureSelection(zr::ui::WindowStack& stack, zr::ui::SelectionGrabber& grabber,
                                const zr::ui::TopLevelWindow& window);

// The selection of the front window (FindFrontmostWindow), empty when there is none or it gives
// nothing; empty also without a display.
std::u16string CaptureFrontmostWindowSelection();

}  // namespace grabwatch
