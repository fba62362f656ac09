// Focus the workbench moves by itself, without bringing its window to the front.
#pragma once

class wxWindow;

// Gives `control` the keyboard focus when its top-level window is the active one. In a window
// that is not (the person works in another program, such as the one that handed the workbench a
// word), GTK would bring the window to the front to focus the control and take the keyboard from
// that program; there the control waits, and gets the focus once the window becomes active again,
// unless another control of the window asked for it since or it is no longer shown.
void FocusQuietly(wxWindow* control);
