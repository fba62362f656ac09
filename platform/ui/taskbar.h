// Whether the desktop's task bar hides itself. On X11 a task bar is a window of the dock type
// (_NET_WM_WINDOW_TYPE_DOCK); one that keeps its place reserves it with a strut
// (_NET_WM_STRUT_PARTIAL or _NET_WM_STRUT), which the window manager takes off the work area
// (_NET_WORKAREA). A dock along the screen's bottom edge that reserves nothing there is one that
// hides itself: it covers windows when it comes up, as an auto-hiding task bar does.
#pragma once

#include <vector>

#include "platform/ui/geometry.h"

namespace zr::ui {

struct DockWindow {
  RECT rect;           // on the screen (a hidden bar may lie partly or wholly below it)
  LONG bottomReserve;  // pixels it reserves at the screen's bottom edge (0: none)
};

// Whether one of the docks is a bar of the screen's bottom edge (wider than tall, in the lower
// half of the screen and reaching its bottom edge or beyond) that reserves nothing there.
bool BottomBarHidesItself(const RECT& screen, const std::vector<DockWindow>& docks);

}  // namespace zr::ui
