// Finding the main window of the workbench's first copy on a second start, through the window
// manager's list of client windows: each copy tags its main window with the program's instance
// tag in an X property. The desktop services' window list takes this over once it exists.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/geometry.h"

class wxTopLevelWindow;

struct RunningWindow {
  RECT rect;  // the frame's outer rectangle in screen coordinates
  bool minimized = false;
};

class RunningWindowFinder {
 public:
  virtual ~RunningWindowFinder() = default;
  // The tagged window of another process, if any.
  virtual std::optional<RunningWindow> Find(int tag) = 0;
  // Tags this process's top-level window (once mapped); false when it is not mapped yet.
  virtual bool Tag(wxTopLevelWindow* window, int tag) = 0;
};

// Over the X display of the window layer (_NET_CLIENT_LIST, _NET_WM_PID, _NET_FRAME_EXTENTS).
class X11RunningWindowFinder : public RunningWindowFinder {
 public:
  std::optional<RunningWindow> Find(int tag) override;
  bool Tag(wxTopLevelWindow* window, int tag) override;
};
