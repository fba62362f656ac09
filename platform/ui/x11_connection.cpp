// The desktop services' X connection: its socket watched by the event loop, its event queue
// drained after round trips, and the error traps of its requests.
#include "platform/ui/x11_connection.h"

#include <X11/Xlib.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <set>
#include <vector>

namespace zr::ui {
namespace {

// The connections of the services and the innermost trap; all used on the user-interface
// thread only.
std::set<Display*> ourDisplays;
X11ErrorTrap* innermostTrap = nullptr;
XErrorHandler toolkitHandler = nullptr;

// Hands the connection's events out whenever its socket has something to read.
class ReadHandler : public wxEventLoopSourceHandler {
 public:
  explicit ReadHandler(std::function<void()> dispatch) : dispatch_(std::move(dispatch)) {}
  void OnReadWaiting() override { dispatch_(); }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override { dispatch_(); }

 private:
  std::function<void()> dispatch_;
};

}  // namespace

// Whether an error of the display was ours to take: a trap's, or one of our connections'.
int TrapErrorCode(Display* display, int code) {
  for (X11ErrorTrap* trap = innermostTrap; trap; trap = trap->outer_) {
    if (trap->display_ == display) {
      if (!trap->firstError_) trap->firstError_ = code;
      return 1;
    }
  }
  return ourDisplays.count(display) ? 1 : 0;
}

namespace {

int TrapErrors(Display* display, XErrorEvent* error) {
  if (TrapErrorCode(display, error->error_code)) return 0;
  return toolkitHandler ? toolkitHandler(display, error) : 0;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display), outer_(innermostTrap) { innermostTrap = this; }

X11ErrorTrap::~X11ErrorTrap() { innermostTrap = outer_; }

int X11ErrorTrap::Sync() {
  XSync(display_, False);
  return firstError_;
}

X11Property::X11Property(Display* display, unsigned long window, unsigned long property, long most) {
  unsigned long after = 0;
  if (XGetWindowProperty(display, window, property, 0, most, False, AnyPropertyType, &type_, &format_, &count_, &after,
                         &data_) != Success) {
    type_ = 0;
    count_ = 0;
    data_ = nullptr;
  }
}

X11Property::~X11Property() {
  if (data_) XFree(data_);
}

PropertyValue X11Property::value() const { return PropertyValue{type_, format_, data_ ? count_ : 0, data_}; }

std::shared_ptr<X11Connection> X11Connection::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  std::shared_ptr<X11Connection> connection(new X11Connection(display));
  std::weak_ptr<X11Connection> weak = connection;
  auto handler = std::make_unique<ReadHandler>([weak] {
    if (auto alive = weak.lock()) alive->Dispatch();
  });
  connection->source_.reset(wxEventLoopBase::AddSourceForFD(ConnectionNumber(display), handler.get(),
                                                            wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
  connection->handler_ = std::move(handler);
  return connection;
}

std::shared_ptr<X11Connection> X11Connection::OpenUnwatched() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  return std::shared_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display) : display_(display) {
  if (ourDisplays.empty()) {
    // Chained in front of the toolkit's handler, which is kept for the toolkit's own connection.
    XErrorHandler previous = XSetErrorHandler(TrapErrors);
    if (previous != TrapErrors) toolkitHandler = previous;
  }
  ourDisplays.insert(display);
}

X11Connection::~X11Connection() {
  source_.reset();
  handler_.reset();
  ourDisplays.erase(display_);
  XCloseDisplay(display_);
}

unsigned long X11Connection::root() const { return DefaultRootWindow(display_); }

unsigned long X11Connection::Intern(const char* name) {
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  const Atom atom = XInternAtom(display_, name, False);
  atoms_.emplace(name, atom);
  return atom;
}

int X11Connection::AddListener(std::function<void(XEvent&)> listener) {
  listeners_.emplace(nextListener_, std::move(listener));
  return nextListener_++;
}

void X11Connection::RemoveListener(int number) { listeners_.erase(number); }

void X11Connection::Drain() {
  XFlush(display_);
  if (!handler_ || dispatchQueued_ || XEventsQueued(display_, QueuedAlready) == 0 || !wxTheApp) return;
  dispatchQueued_ = true;
  std::weak_ptr<X11Connection> weak = weak_from_this();
  wxTheApp->CallAfter([weak] {
    if (auto alive = weak.lock()) alive->Dispatch();
  });
}

void X11Connection::Dispatch() {
  std::shared_ptr<X11Connection> keep = shared_from_this();
  dispatchQueued_ = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    std::vector<int> numbers;
    for (const auto& entry : listeners_) numbers.push_back(entry.first);
    for (int number : numbers) {
      auto it = listeners_.find(number);
      if (it == listeners_.end()) continue;
      auto listener = it->second;  // a copy: the listener may remove itself
      listener(event);
    }
  }
}

}  // namespace zr::ui
