// The stand-in tray icon of window-free tests.
#include "platform/ui/tray_icon.h"

#include <cstdio>

namespace zr::ui {

bool FakeTrayIcon::Show(const std::string& xpm, const std::string& tip, std::function<void(unsigned)> onMouse) {
  // A picture's first line gives its width, height, colours and characters a pixel.
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (!trayPresent_ || std::sscanf(xpm.c_str(), "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
      width <= 0 || height <= 0)
    return false;
  shown_ = true;
  xpm_ = xpm;
  tip_ = tip;
  onMouse_ = std::move(onMouse);
  return true;
}

void FakeTrayIcon::Remove() {
  shown_ = false;
  onMouse_ = nullptr;
}

bool FakeTrayIcon::PopupMenu(wxMenu* menu) {
  if (!shown_) return false;
  menusShown_.push_back(menu);
  return true;
}

bool FakeTrayIcon::Click(unsigned mouseMessage) {
  if (!shown_) return false;
  onMouse_(mouseMessage);
  return true;
}

}  // namespace zr::ui
