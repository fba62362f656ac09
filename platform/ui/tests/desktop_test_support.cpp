// The desktop tests' event-loop pumping, program runs, foreign windows, and their main.
#include "platform/ui/tests/desktop_test_support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/window.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/ui/run_program.h"
#include "platform/ui/x11_window_stack.h"
#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/tests/wx_test_main.h"

namespace zr::ui::desktop_test {

// GTEST_SKIP returns from SetUp and the test body does not run, so without DISPLAY neither the
// active loop nor the connection exists. The activator makes loop_ the active event loop for the
// fixture's life. Members are destroyed in reverse order, so active_ puts the former loop back
// before loop_ goes; keep loop_ declared first.
void DesktopTest::SetUp() {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a desktop (scripts/desktop-display)";
  active_ = std::make_unique<wxEventLoopActivator>(&loop_);
  connection = X11Connection::Open();
  ASSERT_TRUE(connection) << "the display cannot be opened";
}

bool DesktopTest::PumpUntil(const std::function<bool()>& done, int milliseconds) {
  return zr::ui::PumpUntil(done, std::chrono::milliseconds(milliseconds));
}

void DesktopTest::PumpFor(int milliseconds) { zr::ui::PumpFor(std::chrono::milliseconds(milliseconds)); }

// Works in two waits, each with PumpUntil's default limit of five seconds: first for the window to
// be listed on the stack, then for it to become the active one. A timeout in either gives false.
bool DesktopTest::ShowActive(wxWindow* topLevel) {
  topLevel->Show();
  X11WindowStack stack(connection);
  WindowId window = 0;
  if (!PumpUntil([&] {
        // Both the id and the list are read again on each pass, since they can change while the
        // loop runs. An id of 0 counts as not there yet.
        window = X11WindowOf(topLevel);
        const auto listed = stack.ListTopFirst();
        return window && std::any_of(listed.begin(), listed.end(), [&](const auto& w) { return w.id == window; });
      }))
    return false;
  // The time of an action of the user's, read from a window of a connection of its own.
  Display* display = XOpenDisplay(nullptr);
  // One pixel large and never mapped: it exists only to carry the property that ServerTime
  // changes. Closing the display destroys it.
  const Window stamp = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  // Window managers may ignore an activation request whose time is older than the user's last
  // action, so a fresh server time goes with it.
  const Time now = ServerTime(display, stamp);
  XCloseDisplay(display);
  // A request that was sent is not yet a focus change, hence the second wait.
  return stack.ActivateWindow(window, now) && PumpUntil([&] { return stack.ActiveWindow() == window; });
}

int Run(const std::vector<std::string>& arguments) { return RunProgram(arguments); }

// Standard error is not captured and the exit status is dropped. If the pipe cannot be opened the
// answer is an empty string, the same as for a program that wrote nothing.
std::string Output(const std::vector<std::string>& arguments) {
  // The arguments are ours (tests), quoted for the shell one by one.
  std::string command;
  for (const std::string& argument : arguments) {
    std::string quoted = "'";
    // Within single quotes the shell treats only the quote itself as special, so each one closes
    // the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += quoted + "' ";
  }
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
    // Waits for the shell to end, so the program is over when the output is returned.
    pclose(pipe);
  }
  return out;
}

// The display is borrowed: the destructor uses it again, so it must stay open longer than this
// object. The properties are set before the window is mapped, so that the window manager finds
// them when it takes the window in.
ForeignWindow::ForeignWindow(Display* display, const std::string& utf8Title, const std::string& latin1Title,
                             const std::string& instanceName, const std::string& className)
    : display_(display) {
  window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 200, 120, 0, 0, 0xFFFFFF);
  if (!utf8Title.empty())
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8Title.data()), static_cast<int>(utf8Title.size()));
  if (!latin1Title.empty())
    XChangeProperty(display, window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1Title.data()), static_cast<int>(latin1Title.size()));
  // WM_CLASS holds two strings, each with its own terminator, and the size counts both: "a" and
  // "b" make 4 bytes.
  const std::string wmClass = instanceName + '\0' + className + '\0';
  XChangeProperty(display, window_, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(wmClass.data()), static_cast<int>(wmClass.size()));
  // Xlib reads data of format 32 as an array of long, even where long has 64 bits, so an int would
  // not do here.
  const long pid = getpid();
  XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(display, window_);
  // Returns once the server has handled the requests. The window manager may still be behind;
  // WaitUntilManaged waits for that.
  XSync(display, False);
}

ForeignWindow::~ForeignWindow() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

// Looks up to 250 times with 20 ms between, about five seconds, then answers false. It sleeps
// instead of running the event loop.
bool WaitUntilManaged(Display* display, Window window) {
  const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
  for (int i = 0; i < 250; ++i) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    bool found = false;
    // The length counts 32-bit units, so up to 4096 window ids are read. A missing property leaves
    // data null and the next round tries again.
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
      const auto* windows = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long k = 0; k < count; ++k) found = found || windows[k] == window;
    }
    if (data) XFree(data);
    if (found) return true;
    usleep(20000);
  }
  return false;
}

// Changes a property on the window and takes the time from the event this causes. The caller's
// event mask is widened for that and put back afterwards.
Time ServerTime(Display* display, Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
  const Atom stamp = XInternAtom(display, "ZR_TIME_STAMP", False);
  // Replacing the property with no bytes at all still raises a PropertyNotify event, which carries
  // the server's time.
  XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
  XEvent event;
  // Sends the buffered requests and blocks until the event comes; events that do not match stay in
  // the queue.
  XWindowEvent(display, window, PropertyChangeMask, &event);
  XSelectInput(display, window, attributes.your_event_mask);
  return event.xproperty.time;
}

}  // namespace zr::ui::desktop_test

int main(int argc, char** argv) {
  FailTestsOnToolkitChecks();
  return RunTestsInWxApp(argc, argv);
}
