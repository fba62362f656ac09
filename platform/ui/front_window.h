// The window in front: the one whose selection the user means when asking for "the selection"
// from another program.
#pragma once

#include <optional>

#include "platform/ui/window_stack.h"

namespace zr::ui {

// Whether the window can be the front window: mapped, not hidden, not kept above the others,
// and titled with a title that is not one of an input method's small windows ("Mode", "Conv",
// "msime98mode", "msime98toolbar").
bool CanBeFrontWindow(const TopLevelWindow& window);

// The active window when it can be the front window, else the first window of the stacking
// order, from the top, that can; nullopt when none can. In a Wayland session the display lists
// only the X clients: when no X window is active, a native client is in front and none is
// answered, so that a window behind it is not taken for it.
std::optional<TopLevelWindow> FindFrontmostWindow(WindowStack& stack, bool waylandSession = false);

// Whether this process runs in a Wayland session (through XWayland).
bool InWaylandSession();

}  // namespace zr::ui
