// The task bar's auto-hide state, decided from the docks of the display.
#include "platform/ui/taskbar.h"

namespace zr::ui {

bool BottomBarHidesItself(const RECT& screen, const std::vector<DockWindow>& docks) {
  const LONG middle = screen.top + screen.Height() / 2;
  for (const DockWindow& dock : docks) {
    const bool horizontal = dock.rect.Width() > dock.rect.Height();
    const bool atBottom = dock.rect.top >= middle && dock.rect.bottom >= screen.bottom;
    const bool acrossScreen = dock.rect.right > screen.left && dock.rect.left < screen.right;
    if (horizontal && atBottom && acrossScreen && dock.bottomReserve <= 0) return true;
  }
  return false;
}

}  // namespace zr::ui
