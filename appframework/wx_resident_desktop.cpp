// The desktop services of a resident program, on the display.
#include "appframework/wx_resident_desktop.h"

#include "platform/ui/atspi_caret_locator.h"
#include "platform/ui/wx_tray_icon.h"
#include "platform/ui/x11_clipboard_watcher.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_hot_key_service.h"
#include "platform/ui/x11_text_injector.h"
#include "platform/ui/x11_window_stack.h"

ResidentDesktop::ResidentDesktop() = default;

ResidentDesktop::~ResidentDesktop() = default;

bool ResidentDesktop::SetUp(const Wanted& wanted, zr::ui::HotKeyHandler onHotKey) {
  connection_ = zr::ui::X11Connection::Open();
  if (!connection_) return false;
  hotKeys_ = std::make_unique<zr::ui::X11HotKeyService>(connection_, std::move(onHotKey));
  if (wanted.clipboard) clipboard_ = std::make_unique<zr::ui::X11ClipboardWatcher>(connection_);
  tray_ = std::make_unique<zr::ui::WxTrayIcon>(connection_);
  auto windows = std::make_unique<zr::ui::X11WindowStack>(connection_);
  // The caret of the program in front is read through the accessibility bus, of the window
  // the stack names active.
  caret_ = std::make_unique<zr::ui::AtspiCaretLocator>(*windows);
  windows_ = std::move(windows);
  if (wanted.textInjector) injector_ = std::make_unique<zr::ui::TextInjector>(connection_);
  return true;
}

ResidentServices ResidentDesktop::Services() const {
  ResidentServices services;
  if (!connection_) return services;
  services.hotKeys = hotKeys_.get();
  services.tray = tray_.get();
  services.windows = windows_.get();
  services.caret = caret_.get();
  services.windowIdOf = [](wxWindow* window) { return zr::ui::X11WindowOf(window); };
  return services;
}
