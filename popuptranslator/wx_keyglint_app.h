// Keyglint's application: a resident copy per user that starts hidden with "Startup", waits for
// its hot key and tray icon, and serves "ZRKeyglint.Application" to automation clients.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframework/app_com_module.h"
#include "appframework/wx_app_base.h"
#include "platform/ui/caret_locator.h"
#include "platform/ui/hot_key_service.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window_stack.h"

namespace zr::ui {
class X11Connection;
class TextInjector;
}  // namespace zr::ui

class KeyglintApp : public AppBase {
 public:
  KeyglintApp();
  ~KeyglintApp() override;

 protected:
  bool AppInitInstance() override;
  int AppExitInstance() override;
  // A second start: the window comes up pinned where it stands.
  void ActivateRunningInstance(const std::vector<std::string>& arguments) override;

 private:
  // The hot key, the tray, the window stack and the text injector on the display.
  void SetUpDesktop();

  AppComModule module_;
  std::shared_ptr<zr::ui::X11Connection> connection_;
  std::unique_ptr<zr::ui::HotKeyService> hotKeys_;
  std::unique_ptr<zr::ui::TrayIcon> tray_;
  std::unique_ptr<zr::ui::WindowStack> windows_;
  std::unique_ptr<zr::ui::CaretLocator> caret_;
  std::unique_ptr<zr::ui::TextInjector> injector_;
};
