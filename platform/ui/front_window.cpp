// Choosing the front window among the window manager's clients.
#include "platform/ui/front_window.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace zr::ui {

// Picks one window out of the stack's top-first list, preferring the active one and otherwise
// taking the highest that passes CanBeFrontWindow. The filter also applies to the active window,
// so an active window without a title gives way to the next candidate below. The session kind
// comes in as a parameter and is not looked up here; InWaylandSession can supply it.
bool CanBeFrontWindow(const TopLevelWindow& window) {
  static constexpr std::array<std::string_view, 4> kInputMethodTitles = {"Mode", "Conv", "msime98mode",
                                                                         "msime98toolbar"};
  if (!window.mapped || window.hidden || window.above || window.title.empty()) return false;
  for (std::string_view title : kInputMethodTitles)
    if (window.title == title) return false;
  return true;
}

std::optional<TopLevelWindow> FindFrontmostWindow(WindowStack& stack, bool waylandSession) {
  const std::vector<TopLevelWindow> windows = stack.ListTopFirst();
  const WindowId active = stack.ActiveWindow();
  if (waylandSession) {
    bool activeListed = false;
    // An active id of 0 means no active window and must not match a listed one.
    for (const TopLevelWindow& window : windows) activeListed = activeListed || (active != 0 && window.id == active);
    if (!activeListed) return std::nullopt;
  }
  for (const TopLevelWindow& window : windows)
    if (window.id == active && active != 0 && CanBeFrontWindow(window)) return window;
  for (const TopLevelWindow& window : windows)
    if (CanBeFrontWindow(window)) return window;
  return std::nullopt;
}

bool InWaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  // An empty WAYLAND_DISPLAY counts as unset.
  return (display && *display) || (type && std::string_view(type) == "wayland");
}

}  // namespace zr::ui
