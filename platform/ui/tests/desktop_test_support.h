// Support of the desktop-service tests, each run on a desktop of its own (scripts/desktop-display):
// the event loop pumped until something happens, programs run as the user would, and windows of
// "another program" made on a second X connection.
#pragma once

#include <gtest/gtest.h>
#include <wx/evtloop.h>
// After the test framework: Xlib defines None, Bool and Status as macros.
#include <X11/Xlib.h>

#include "platform/ui/x11_connection.h"

#include <functional>
#include <string>
#include <vector>

namespace zr::ui::desktop_test {

// A fixture with an event loop of its own, which serves the services' connection.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Runs the event loop until `done` answers true, at most `milliseconds`; answers `done`.
  bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000);
  // Runs the event loop until it has nothing left to do (and at least `milliseconds`).
  void PumpFor(int milliseconds);
  // Shows the top-level window and makes it the active one, as a click on it would.
  bool ShowActive(wxWindow* topLevel);

  std::shared_ptr<X11Connection> connection;

 private:
  wxEventLoop loop_;
  std::unique_ptr<wxEventLoopActivator> active_;
};

// Runs a program to its end: its exit status.
int Run(const std::vector<std::string>& arguments);
// Runs a program: what it wrote to standard output.
std::string Output(const std::vector<std::string>& arguments);

// A top-level window of another client, mapped and managed by the window manager.
class ForeignWindow {
 public:
  // `utf8Title` goes to _NET_WM_NAME, `latin1Title` (when not empty) to WM_NAME.
  ForeignWindow(Display* display, const std::string& utf8Title, const std::string& latin1Title,
                const std::string& instanceName, const std::string& className);
  ~ForeignWindow();
  Window window() const { return window_; }

 private:
  Display* display_;
  Window window_;
};

// Waits until the window manager lists the window among its clients.
bool WaitUntilManaged(Display* display, Window window);
// The X server's current time, read from a property change on the window.
Time ServerTime(Display* display, Window window);

}  // namespace zr::ui::desktop_test
