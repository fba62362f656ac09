// The proxy's tray icon, refreshed from its preference.
#include "webproxy/task_bar_icon.h"

#include "webproxy/proxy_prefs.h"

TaskBarIcon::TaskBarIcon(zr::ui::TrayIcon& tray, std::string xpm, PostToTrayThread post)
    : tray_(tray), xpm_(std::move(xpm)), post_(std::move(post)) {}

TaskBarIcon::~TaskBarIcon() {
  post_([&tray = tray_] { tray.Remove(); });
}

void TaskBarIcon::Update() {
  bool shown = proxy_prefs::TaskBarIcon();
  post_([&tray = tray_, xpm = xpm_, shown] {
    tray.Remove();
    // The icon answers its button presses with nothing.
    if (shown) tray.Show(xpm, kTip, [](unsigned) {});
  });
}
