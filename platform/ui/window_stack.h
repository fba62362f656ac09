// The desktop's top-level windows as the window manager keeps them: their stacking order, the
// active one, and bringing a window forward, keeping it above the others or tying it to an owner.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zr::ui {

// A top-level window of the display (its X window id); 0 is none.
using WindowId = unsigned long;

struct TopLevelWindow {
  WindowId id = 0;
  std::string title;         // UTF-8; _NET_WM_NAME, else WM_NAME
  std::string instanceName;  // the two halves of WM_CLASS
  std::string className;
  long pid = 0;  // _NET_WM_PID; 0 when not given
  bool mapped = false;
  bool hidden = false;   // minimized or otherwise hidden by the manager
  bool above = false;    // kept above other windows
  bool dock = false;     // a panel or task bar
  bool desktop = false;  // the desktop's background window
};

class WindowStack {
 public:
  virtual ~WindowStack() = default;
  // The window manager's clients, the topmost first; empty without a manager.
  virtual std::vector<TopLevelWindow> ListTopFirst() = 0;
  // The window the user works in: the manager's active window while a manager keeps that list,
  // else the top-level window holding the input focus; 0 when none.
  virtual WindowId ActiveWindow() = 0;
  // Asks the manager to activate the window. `time` is the X time of the key press or click that
  // asked for it, so that focus-stealing prevention lets it through; with 0 the window is raised
  // and marked as wanting attention instead. False for a window that is no top-level window.
  virtual bool ActivateWindow(WindowId window, unsigned long time) = 0;
  // Keeps the window above the others, or no longer; false for no top-level window.
  virtual bool SetKeepAbove(WindowId window, bool on) = 0;
  // Makes `owner` the window's owner (it stays above it and goes with it), or none for 0. An
  // owner naming no top-level window counts as none and answers false.
  virtual bool SetTransientFor(WindowId window, WindowId owner) = 0;
  // What the display says of one window; nullopt when it does not exist. This one looks the
  // window up among the manager's clients.
  virtual std::optional<TopLevelWindow> Describe(WindowId window);
};

// The stand-in for window-free tests: a list of windows kept in order by its callers and by
// ActivateWindow, which puts the window on top and makes it the active one.
class FakeWindowStack : public WindowStack {
 public:
  std::vector<TopLevelWindow> ListTopFirst() override { return windows; }
  WindowId ActiveWindow() override { return active; }
  bool ActivateWindow(WindowId window, unsigned long time) override;
  bool SetKeepAbove(WindowId window, bool on) override;
  bool SetTransientFor(WindowId window, WindowId owner) override;

  std::vector<TopLevelWindow> windows;  // topmost first
  WindowId active = 0;
  unsigned long lastActivationTime = 0;
  WindowId transientFor = 0;  // the last owner set

 private:
  TopLevelWindow* Find(WindowId window);
};

}  // namespace zr::ui
