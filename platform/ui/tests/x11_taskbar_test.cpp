// The display's docks read through the window manager's properties (run under Xvfb).
#include "platform/ui/x11_taskbar.h"

#include <gtest/gtest.h>
// After the test framework: the X headers define None, Bool and Status as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A dock window of our own along the bottom edge, placed by us (no manager moves it).
class BottomDock {
 public:
  BottomDock(Display* display, int height) : display_(display) {
    const int screen = DefaultScreen(display);
    width_ = DisplayWidth(display, screen);
    const int top = DisplayHeight(display, screen) - height;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    window_ = XCreateWindow(display, DefaultRootWindow(display), 0, top, width_, height, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect, &attributes);
    Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dock), 1);
    XMapWindow(display, window_);
    XSync(display, False);
  }
  ~BottomDock() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  // Reserves `pixels` at the bottom edge, as a bar that keeps its place does.
  void Reserve(long pixels) {
    long strut[12] = {0, 0, 0, pixels, 0, 0, 0, 0, 0, 0, 0, width_ - 1};
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
    XSync(display_, False);
  }
  Window window() const { return window_; }

 private:
  Display* display_;
  Window window_;
  int width_ = 0;
};

TEST(X11TaskbarTest, ADockAtTheBottomHidesItselfUntilItReservesItsPlace) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) GTEST_SKIP() << "needs an X display (scripts/test runs these under Xvfb)";
  EXPECT_FALSE(zr::ui::TaskbarHidesItself()) << "the bare display has no bar";
  {
    BottomDock dock(display, 30);
    RECT screen;
    std::vector<zr::ui::DockWindow> docks;
    ASSERT_TRUE(zr::ui::ListDockWindows(screen, docks));
    EXPECT_EQ(screen.Width(), DisplayWidth(display, DefaultScreen(display)));
    ASSERT_EQ(docks.size(), 1u);
    EXPECT_EQ(docks[0].rect, (RECT{0, screen.bottom - 30, screen.right, screen.bottom}));
    EXPECT_EQ(docks[0].bottomReserve, 0);
    EXPECT_TRUE(zr::ui::TaskbarHidesItself());
    dock.Reserve(30);
    EXPECT_FALSE(zr::ui::TaskbarHidesItself());
  }
  EXPECT_FALSE(zr::ui::TaskbarHidesItself()) << "gone with its window";
  XCloseDisplay(display);
}

}  // namespace
