// Dock windows read from the X display through the window manager's standard properties.
#include "platform/ui/x11_taskbar.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <set>

namespace zr::ui {

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// A window's property of 32-bit items (longs on the client side), at most `most` of them.
std::vector<unsigned long> LongsProperty(Display* display, Window window, Atom property, Atom type, long most) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format, &count, &after,
                         &data) == Success &&
      data && actualType == type && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// The window manager's clients, then the root's children (docks that no manager looks after).
std::vector<Window> Candidates(Display* display, Window root) {
  std::vector<Window> windows;
  for (unsigned long w : LongsProperty(display, root, XInternAtom(display, "_NET_CLIENT_LIST", False), XA_WINDOW, 4096))
    windows.push_back(static_cast<Window>(w));
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children) {
    windows.insert(windows.end(), children, children + count);
    XFree(children);
  }
  return windows;
}

// Errors about windows that went away between listing and asking are expected; they are ignored
// while the docks are read.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool ListDockWindows(RECT& screen, std::vector<DockWindow>& docks) {
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return false;
  Display* d = display.get();
  const Window root = DefaultRootWindow(d);
  const int number = DefaultScreen(d);
  screen = RECT{0, 0, DisplayWidth(d, number), DisplayHeight(d, number)};
  const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  const Atom strutPartial = XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False);
  const Atom strut = XInternAtom(d, "_NET_WM_STRUT", False);
  auto previous = XSetErrorHandler(IgnoreErrors);
  std::set<Window> seen;
  for (Window window : Candidates(d, root)) {
    if (!seen.insert(window).second) continue;
    bool isDock = false;
    for (unsigned long kind : LongsProperty(d, window, type, XA_ATOM, 32)) isDock = isDock || kind == dock;
    if (!isDock) continue;
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(d, window, &attributes) || !XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child))
      continue;
    // Left, right, top, bottom first in both properties.
    std::vector<unsigned long> reserved = LongsProperty(d, window, strutPartial, XA_CARDINAL, 12);
    if (reserved.size() < 4) reserved = LongsProperty(d, window, strut, XA_CARDINAL, 4);
    const LONG bottom = reserved.size() >= 4 ? static_cast<LONG>(reserved[3]) : 0;
    docks.push_back(DockWindow{RECT{x, y, x + attributes.width, y + attributes.height}, bottom});
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  return true;
}

bool TaskbarHidesItself() {
  RECT screen;
  std::vector<DockWindow> docks;
  return ListDockWindows(screen, docks) && BottomBarHidesItself(screen, docks);
}

}  // namespace zr::ui
