// The tray icon over wxWidgets' task-bar icon, shown in an XEmbed tray (the system-tray protocol
// of X11 desktops) when the desktop has one.
#pragma once

#include <memory>

#include "platform/ui/tray_icon.h"
#include "platform/ui/x11_connection.h"

namespace zr::ui {

class WxTrayIcon : public TrayIcon {
 public:
  explicit WxTrayIcon(std::shared_ptr<X11Connection> connection);
  ~WxTrayIcon() override;

  // Whether a tray host owns the screen's system-tray selection (_NET_SYSTEM_TRAY_S<n>).
  bool IsAvailable() override;
  bool Show(const std::string& xpm, const std::string& tip, std::function<void(unsigned)> onMouse) override;
  void Remove() override;
  bool IsShown() const override;
  bool PopupMenu(wxMenu* menu) override;

 private:
  class Icon;
  std::shared_ptr<X11Connection> connection_;
  std::unique_ptr<Icon> icon_;
};

}  // namespace zr::ui
