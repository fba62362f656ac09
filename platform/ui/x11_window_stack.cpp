// Top-level windows, their order and their states read from EWMH properties; activation, keeping
// above and owners asked of the window manager by client messages.
#include "platform/ui/x11_window_stack.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <wx/window.h>

#include <algorithm>

namespace zr::ui {
namespace {

// Answers questions about other programs' windows and passes on requests to change them, taking
// one path when a window manager runs and plain X calls when none does. HasWindowManager makes
// that choice afresh at each call. ClientsBottomFirst supplies the windows for ListTopFirst and
// for IsTopLevel, which in turn vets the window to activate and the owner to set. Other clients'
// windows can vanish at any moment, so requests that name them run under an X11ErrorTrap, and its
// Sync result decides whether the call succeeded where that matters.
constexpr long kStateRemove = 0, kStateAdd = 1;
constexpr long kSourceApplication = 1;

bool Contains(const std::vector<unsigned long>& items, unsigned long item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

WindowId X11WindowOf(wxWindow* topLevel) {
  // The toolkit's own calls, found in the process (wxWidgets links GTK), so that no GTK headers
  // are needed: the widget's GdkWindow, then its X window.
  using WidgetWindow = void* (*)(void*);
  using WindowXid = unsigned long (*)(void*);
  // Both lookups run once, at the first call, and a null result is kept for the life of the
  // process, so the toolkit has to be loaded before then.
  static const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static const auto windowXid = reinterpret_cast<WindowXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  if (!topLevel || !widgetWindow || !windowXid) return 0;
  void* gdkWindow = widgetWindow(topLevel->GetHandle());
  // GTK has no GdkWindow for a widget that is not yet realized, so the id is 0 until then.
  return gdkWindow ? windowXid(gdkWindow) : 0;
}

X11WindowStack::X11WindowStack(std::shared_ptr<X11Connection> connection) : connection_(std::move(connection)) {}

bool X11WindowStack::HasWindowManager() {
  Display* display = connection_->display();
  const Atom check = connection_->Intern("_NET_SUPPORTING_WM_CHECK");
  // A property left behind by a dead manager may name a window that no longer exists. Reading from
  // it raises BadWindow, and Xlib's default handler would end the program.
  X11ErrorTrap trap(display);
  const auto onRoot = PropertyItems(X11Property(display, connection_->root(), check).value(), XA_WINDOW);
  // The check window names itself while the manager that made it lives.
  const bool valid =
      onRoot.size() == 1 && PropertyItems(X11Property(display, onRoot[0], check).value(), XA_WINDOW) == onRoot;
  trap.Sync();
  connection_->Drain();
  return valid;
}

std::vector<WindowId> X11WindowStack::ClientsBottomFirst() {
  Display* display = connection_->display();
  std::vector<WindowId> clients;
  if (HasWindowManager()) {
    clients = PropertyItems(
        X11Property(display, connection_->root(), connection_->Intern("_NET_CLIENT_LIST_STACKING")).value(), XA_WINDOW);
    // _NET_CLIENT_LIST is in order of first mapping, not stacking, so after this fallback "bottom
    // first" is only an approximation.
    if (clients.empty())
      clients = PropertyItems(
          X11Property(display, connection_->root(), connection_->Intern("_NET_CLIENT_LIST")).value(), XA_WINDOW);
  } else {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists children from bottom to top, which matches the order of the stacking
    // property. Unmapped windows are among them, so callers have to look at `mapped`.
    if (XQueryTree(display, connection_->root(), &rootReturn, &parent, &children, &count) && children) {
      clients.assign(children, children + count);
      XFree(children);
    }
  }
  connection_->Drain();
  return clients;
}

std::optional<TopLevelWindow> X11WindowStack::Describe(WindowId id) {
  Display* display = connection_->display();
  X11ErrorTrap trap(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, id, &attributes)) {
    trap.Sync();
    connection_->Drain();
    return std::nullopt;
  }
  TopLevelWindow window;
  window.id = id;
  // IsViewable also requires every ancestor to be mapped, so a client inside an unmapped frame
  // counts as not mapped.
  window.mapped = attributes.map_state == IsViewable;
  const Atom utf8 = connection_->Intern("UTF8_STRING");
  window.title = PropertyText(X11Property(display, id, connection_->Intern("_NET_WM_NAME")).value(), utf8, XA_STRING);
  if (window.title.empty()) {
    X11Property name(display, id, XA_WM_NAME);
    // WM_NAME is accepted as UTF8_STRING or STRING; any other type, such as COMPOUND_TEXT, leaves
    // the title empty.
    window.title = PropertyText(name.value(), utf8, XA_STRING);
  }
  const WmClass wmClass = ParseWmClass(X11Property(display, id, XA_WM_CLASS).value(), XA_STRING);
  window.instanceName = wmClass.instanceName;
  window.className = wmClass.className;
  const auto pid = PropertyItems(X11Property(display, id, connection_->Intern("_NET_WM_PID")).value(), XA_CARDINAL);
  // A missing or malformed property leaves the field at its default.
  if (pid.size() == 1) window.pid = static_cast<long>(pid[0]);
  const auto states = PropertyItems(X11Property(display, id, connection_->Intern("_NET_WM_STATE")).value(), XA_ATOM);
  window.above = Contains(states, connection_->Intern("_NET_WM_STATE_ABOVE"));
  window.hidden = Contains(states, connection_->Intern("_NET_WM_STATE_HIDDEN"));
  const auto types =
      PropertyItems(X11Property(display, id, connection_->Intern("_NET_WM_WINDOW_TYPE")).value(), XA_ATOM);
  window.dock = Contains(types, connection_->Intern("_NET_WM_WINDOW_TYPE_DOCK"));
  window.desktop = Contains(types, connection_->Intern("_NET_WM_WINDOW_TYPE_DESKTOP"));
  // A window destroyed halfway through leaves the later fields empty, so one error anywhere in the
  // reads discards the whole description instead of returning a partial one.
  const bool gone = trap.Sync() != 0;
  connection_->Drain();
  if (gone) return std::nullopt;
  return window;
}

std::vector<TopLevelWindow> X11WindowStack::ListTopFirst() {
  std::vector<WindowId> clients = ClientsBottomFirst();
  std::vector<TopLevelWindow> windows;
  // Windows that went away since the listing are left out, so the result can be shorter than the
  // list: clients A, B, C with B closed give C, A.
  for (auto it = clients.rbegin(); it != clients.rend(); ++it)
    if (auto window = Describe(*it)) windows.push_back(std::move(*window));
  return windows;
}

WindowId X11WindowStack::ActiveWindow() {
  Display* display = connection_->display();
  if (HasWindowManager()) {
    const auto active = PropertyItems(
        X11Property(display, connection_->root(), connection_->Intern("_NET_ACTIVE_WINDOW")).value(), XA_WINDOW);
    connection_->Drain();
    // A missing property and one holding None both come out as 0, meaning that no window is
    // active.
    return active.size() == 1 ? active[0] : 0;
  }
  // Without a manager: the child of the root that holds the focus.
  X11ErrorTrap trap(display);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  Window window = focus;
  // The focus is often on an inner window, so the loop climbs until the parent is the root. With
  // root > 7 > 12 > 15 and the focus on 15, it passes 12 and stops at 7. None and PointerRoot are
  // special values rather than windows and must not be queried.
  while (window != None && window != PointerRoot && window != connection_->root()) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) {
      window = None;
      break;
    }
    if (children) XFree(children);
    if (parent == connection_->root()) break;
    window = parent;
  }
  trap.Sync();
  connection_->Drain();
  return window == PointerRoot || window == connection_->root() ? 0 : window;
}

// The list is fetched anew each time. Under a manager only the windows it manages count, so a
// pop-up that bypasses it is not top-level here.
bool X11WindowStack::IsTopLevel(WindowId window) {
  if (window == 0) return false;
  const std::vector<WindowId> clients = ClientsBottomFirst();
  return Contains(clients, window);
}

void X11WindowStack::SendToManager(WindowId window, const char* message, long a, long b, long c) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = connection_->Intern(message);
  event.xclient.format = 32;
  event.xclient.data.l[0] = a;
  event.xclient.data.l[1] = b;
  event.xclient.data.l[2] = c;
  // _NET_WM_STATE carries its source in this fourth item. _NET_ACTIVE_WINDOW and
  // _NET_RESTACK_WINDOW carry theirs in the first, so callers pass it as `a` for those.
  event.xclient.data.l[3] = kSourceApplication;
  XSendEvent(connection_->display(), connection_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

bool X11WindowStack::ActivateWindow(WindowId window, unsigned long time) {
  if (!IsTopLevel(window)) return false;
  Display* display = connection_->display();
  X11ErrorTrap trap(display);
  if (!HasWindowManager()) {
    XRaiseWindow(display, window);
    // The server refuses focus to a window that is not viewable with BadMatch, and the method then
    // returns false even though the raise was done.
    XSetInputFocus(display, window, RevertToParent, time ? time : CurrentTime);
  } else if (time != 0) {
    SendToManager(window, "_NET_ACTIVE_WINDOW", kSourceApplication, static_cast<long>(time), 0);
  } else {
    // Without the user's action to show for it, a window may not take the focus: it comes up and
    // asks for attention.
    SendToManager(window, "_NET_RESTACK_WINDOW", kSourceApplication + 1, None, Above);
    SendToManager(window, "_NET_WM_STATE", kStateAdd,
                  static_cast<long>(connection_->Intern("_NET_WM_STATE_DEMANDS_ATTENTION")), 0);
  }
  // True means that the server reported no error; the manager may still ignore or refuse what the
  // message asks.
  const bool ok = trap.Sync() == 0;
  connection_->Drain();
  return ok;
}

bool X11WindowStack::SetKeepAbove(WindowId window, bool on) {
  Display* display = connection_->display();
  X11ErrorTrap trap(display);
  XWindowAttributes attributes;
  if (window == 0 || !XGetWindowAttributes(display, window, &attributes)) {
    trap.Sync();
    connection_->Drain();
    return false;
  }
  const Atom above = connection_->Intern("_NET_WM_STATE_ABOVE");
  if (attributes.map_state == IsUnmapped) {
    // The manager reads the state when the window is mapped; until then it is the window's own.
    const Atom state = connection_->Intern("_NET_WM_STATE");
    std::vector<unsigned long> states = PropertyItems(X11Property(display, window, state).value(), XA_ATOM);
    // The atom is removed before it may be added, so it appears at most once however often this is
    // called, and the window's other states are kept.
    std::erase(states, above);
    if (on) states.push_back(above);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
  } else {
    SendToManager(window, "_NET_WM_STATE", on ? kStateAdd : kStateRemove, static_cast<long>(above), 0);
  }
  const bool ok = trap.Sync() == 0;
  connection_->Drain();
  return ok;
}

bool X11WindowStack::SetTransientFor(WindowId window, WindowId owner) {
  Display* display = connection_->display();
  const bool known = owner != 0 && IsTopLevel(owner);
  X11ErrorTrap trap(display);
  if (known)
    XSetTransientForHint(display, window, owner);
  else
    XDeleteProperty(display, window, XA_WM_TRANSIENT_FOR);
  const bool ok = trap.Sync() == 0;
  connection_->Drain();
  // An owner that is not a top-level window still clears the old hint but yields false, while
  // owner 0 asks for just that clearing and yields true if the server accepts it.
  return ok && (known || owner == 0);
}

}  // namespace zr::ui
