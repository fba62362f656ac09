// The window stack of an X display as an EWMH window manager publishes it on the root window.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/window_stack.h"
#include "platform/ui/x11_connection.h"

class wxWindow;

namespace zr::ui {

// The X window of a shown top-level wx window (the frame's client window); 0 before it is shown.
WindowId X11WindowOf(wxWindow* topLevel);

class X11WindowStack : public WindowStack {
 public:
  explicit X11WindowStack(std::shared_ptr<X11Connection> connection);

  std::vector<TopLevelWindow> ListTopFirst() override;
  WindowId ActiveWindow() override;
  bool ActivateWindow(WindowId window, unsigned long time) override;
  bool SetKeepAbove(WindowId window, bool on) override;
  bool SetTransientFor(WindowId window, WindowId owner) override;

  // What the display says of one window; nullopt when it no longer exists.
  std::optional<TopLevelWindow> Describe(WindowId window) override;
  // Whether a window manager runs and keeps its check window (_NET_SUPPORTING_WM_CHECK) valid.
  bool HasWindowManager();

 private:
  // The manager's clients, bottom first; without a manager, the mapped children of the root.
  std::vector<WindowId> ClientsBottomFirst();
  bool IsTopLevel(WindowId window);
  void SendToManager(WindowId window, const char* message, long a, long b, long c);

  std::shared_ptr<X11Connection> connection_;
};

}  // namespace zr::ui
