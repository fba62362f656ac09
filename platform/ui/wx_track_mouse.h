// Following the mouse while a button is held: a nested event loop with the mouse captured that
// reports each movement and ends on the button going up, on the capture being taken away, or
// on Escape.
#pragma once

#include <functional>

#include <wx/gdicmn.h>

class wxWindow;

namespace zr::ui {

enum class TrackEnd { ButtonUp, CaptureLost, Escape };

// Captures the mouse for `window` and calls `moved` with the cursor's screen position whenever it
// changes, dispatching the program's other events meanwhile. A button release the window never
// hears (the button found up) ends the loop as ButtonUp. CaptureLost at once when the capture
// cannot be taken.
TrackEnd TrackMouse(wxWindow* window, const std::function<void(const wxPoint& screen)>& moved);

}  // namespace zr::ui
