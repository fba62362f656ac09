// The desktop services' own connection to the X display, beside the toolkit's: its events are
// read by the wxWidgets event loop (in modal loops too) and handed to the services' listeners on
// the user-interface thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/x11_properties.h"

// Xlib's types by their own declarations, so that users of this header do not get Xlib's macros
// (None, Status, Bool ...), which clash with other libraries; X ids are unsigned long.
typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
class wxEventLoopSource;
class wxEventLoopSourceHandler;

namespace zr::ui {

class X11Connection : public std::enable_shared_from_this<X11Connection> {
 public:
  // Opens the display named by DISPLAY; null when there is none. Needs the wx application.
  static std::shared_ptr<X11Connection> Open();
  // Opens the display named by DISPLAY for an owner that reads the events itself (a program
  // without the wx event loop, or waits that must not run it); null when there is none. Its
  // events never go to listeners.
  static std::shared_ptr<X11Connection> OpenUnwatched();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* display() const { return display_; }
  unsigned long root() const;
  unsigned long Intern(const char* name);

  // Every event read from the connection goes to each listener; a listener may add or remove
  // listeners. Answers the listener's number for RemoveListener.
  int AddListener(std::function<void(XEvent&)> listener);
  void RemoveListener(int number);

  // To be called after each request that waited for the server's answer: Xlib then may have read
  // events into its queue, which the event loop, watching only the socket, would not see. They are
  // handed out from the event loop soon after, never inside the caller's own call.
  void Drain();

 private:
  explicit X11Connection(Display* display);
  void Dispatch();

  Display* display_;
  std::map<std::string, unsigned long> atoms_;
  std::map<int, std::function<void(XEvent&)>> listeners_;
  int nextListener_ = 1;
  bool dispatchQueued_ = false;
  std::unique_ptr<wxEventLoopSourceHandler> handler_;
  std::unique_ptr<wxEventLoopSource> source_;
};

// Catches the X errors of requests made on the connection while it lives (the windows of other
// programs may go away at any time). Errors outside a trap are dropped quietly.
class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;
  // Waits for the server to answer every request so far: the first error's code, 0 for none.
  int Sync();

 private:
  Display* display_;
  X11ErrorTrap* outer_;
  int firstError_ = 0;
  friend int TrapErrorCode(Display*, int);
};

// A property of a window read whole (up to `most` 32-bit units), freed when it goes.
class X11Property {
 public:
  X11Property(Display* display, unsigned long window, unsigned long property, long most = 4096);
  ~X11Property();
  X11Property(const X11Property&) = delete;
  X11Property& operator=(const X11Property&) = delete;
  // What the server answered, in the checked readers' form (type 0 when there is none).
  PropertyValue value() const;

 private:
  unsigned long type_ = 0;
  int format_ = 0;
  unsigned long count_ = 0;
  unsigned char* data_ = nullptr;
};

}  // namespace zr::ui
