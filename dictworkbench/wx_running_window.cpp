// The first copy's window on X11.
#include "dictworkbench/wx_running_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <vector>

#include <wx/nonownedwnd.h>
#include <wx/toplevel.h>

namespace {

// Lets one process find another's window over X11 by a tag kept in a window property. Tag writes
// the property on this process's client windows, and Find looks for it on windows not known to be
// its own; both walk the window manager's client list and compare process ids. Property reads go
// through Cardinals, where an empty vector stands for a property that could not be read, so
// callers test for empty before they index.
constexpr char kTagProperty[] = "_ZR_INSTANCE_TAG";

// The CARDINAL (32-bit items, as longs) values of a property.
std::vector<unsigned long> Cardinals(Display* display, Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // The length counts 32-bit units, so at most 4096 items are read. A property of another type
  // yields no items, and the vector stays empty.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

std::vector<Window> ClientWindows(Display* display) {
  std::vector<Window> windows;
  for (unsigned long window : Cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW))
    windows.push_back(static_cast<Window>(window));
  return windows;
}

// Asks the newer _NET_WM_STATE first and falls back on WM_STATE, whose first item is the state
// itself.
bool IsMinimized(Display* display, Window window) {
  const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
  for (unsigned long state : Cardinals(display, window, "_NET_WM_STATE", XA_ATOM))
    if (state == hidden) return true;
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const auto states = Cardinals(display, window, "WM_STATE", wmState);
  return !states.empty() && states[0] == IconicState;
}

// Owns one connection and closes it on every return path. Copying is barred because two owners
// would close the same display twice; Get is null when no display could be opened.
class DisplayConnection {
 public:
  DisplayConnection() : display_(XOpenDisplay(nullptr)) {}
  ~DisplayConnection() {
    if (display_) XCloseDisplay(display_);
  }
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;
  Display* Get() const { return display_; }

 private:
  Display* display_;
};

}  // namespace

std::optional<RunningWindow> X11RunningWindowFinder::Find(int tag) {
  DisplayConnection connection;
  Display* display = connection.Get();
  if (!display) return std::nullopt;
  const unsigned long self = static_cast<unsigned long>(getpid());
  for (Window window : ClientWindows(display)) {
    const auto tags = Cardinals(display, window, kTagProperty, XA_CARDINAL);
    if (tags.empty() || tags[0] != static_cast<unsigned long>(static_cast<unsigned int>(tag))) continue;
    const auto pids = Cardinals(display, window, "_NET_WM_PID", XA_CARDINAL);
    // A window that names no process id still counts as another's here, while Tag passes such a
    // window over.
    if (!pids.empty() && pids[0] == self) continue;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) continue;
    int x = 0, y = 0;
    Window child = None;
    // The attributes give a position relative to the parent, often the window manager's frame, so
    // the client's origin is translated to the root window instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    // The frame's outer rectangle: the client area widened by the decorations.
    const auto extents = Cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    const int left = extents.size() == 4 ? static_cast<int>(extents[0]) : 0;
    const int right = extents.size() == 4 ? static_cast<int>(extents[1]) : 0;
    const int top = extents.size() == 4 ? static_cast<int>(extents[2]) : 0;
    const int bottom = extents.size() == 4 ? static_cast<int>(extents[3]) : 0;
    RunningWindow found;
    // A client area of 800 by 600 at (100, 130) with extents 4, 4, 28 and 4 gives the rectangle
    // 96, 102, 904, 734.
    found.rect = {x - left, y - top, x + attributes.width + right, y + attributes.height + bottom};
    found.minimized = IsMinimized(display, window);
    return found;
  }
  return std::nullopt;
}

// `window` only decides whether it is time to tag: the property then goes on every listed client
// window with this process's id. False also comes back when no such window is listed yet.
bool X11RunningWindowFinder::Tag(wxTopLevelWindow* window, int tag) {
  if (!window || !window->IsShownOnScreen()) return false;
  DisplayConnection connection;
  Display* display = connection.Get();
  if (!display) return false;
  const unsigned long self = static_cast<unsigned long>(getpid());
  bool tagged = false;
  for (Window client : ClientWindows(display)) {
    const auto pids = Cardinals(display, client, "_NET_WM_PID", XA_CARDINAL);
    if (pids.empty() || pids[0] != self) continue;
    const long value = static_cast<long>(static_cast<unsigned int>(tag));
    XChangeProperty(display, client, XInternAtom(display, kTagProperty, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    tagged = true;
  }
  // Waits until the server has handled the requests, so the property is in place before the
  // connection closes.
  XSync(display, False);
  return tagged;
}
