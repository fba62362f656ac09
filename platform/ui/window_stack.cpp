// The stand-in window stack of window-free tests.
#include "platform/ui/window_stack.h"

#include <algorithm>

namespace zr::ui {

std::optional<TopLevelWindow> WindowStack::Describe(WindowId window) {
  for (TopLevelWindow& listed : ListTopFirst())
    if (listed.id == window) return std::move(listed);
  return std::nullopt;
}

TopLevelWindow* FakeWindowStack::Find(WindowId window) {
  auto it = std::find_if(windows.begin(), windows.end(), [&](const TopLevelWindow& w) { return w.id == window; });
  return it == windows.end() ? nullptr : &*it;
}

bool FakeWindowStack::ActivateWindow(WindowId window, unsigned long time) {
  TopLevelWindow* found = Find(window);
  if (!found) return false;
  TopLevelWindow moved = *found;
  // Without the time of the user's action the window is only raised (and asks for attention).
  if (time != 0) moved.hidden = false;
  windows.erase(windows.begin() + (found - windows.data()));
  // Above the others unless some are kept above it.
  auto place =
      std::find_if(windows.begin(), windows.end(), [&](const TopLevelWindow& w) { return !w.above || moved.above; });
  windows.insert(place, moved);
  if (time != 0) active = window;
  lastActivationTime = time;
  return true;
}

bool FakeWindowStack::SetKeepAbove(WindowId window, bool on) {
  TopLevelWindow* found = Find(window);
  if (!found) return false;
  found->above = on;
  return true;
}

bool FakeWindowStack::SetTransientFor(WindowId window, WindowId owner) {
  if (!Find(window)) return false;
  const bool known = owner != 0 && Find(owner) != nullptr;
  transientFor = known ? owner : 0;
  return known || owner == 0;
}

}  // namespace zr::ui
