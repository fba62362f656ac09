// The task bar of the X display the program runs on (see taskbar.h for what "hides itself" is).
#pragma once

#include <vector>

#include "platform/ui/taskbar.h"

namespace zr::ui {

// The dock windows of the display named by DISPLAY (the window manager's clients and the
// top-level windows), with the screen's rectangle; false when no X display can be opened.
bool ListDockWindows(RECT& screen, std::vector<DockWindow>& docks);

// Whether the display's task bar hides itself; false without an X display.
bool TaskbarHidesItself();

}  // namespace zr::ui
