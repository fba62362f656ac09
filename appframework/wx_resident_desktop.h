// The desktop services of a resident program, one that waits in the background for its hot key
// or its tray icon: the hot keys, the tray icon, the window stack and the caret of the program in
// front, and where the program asks for them the clipboard's observer and the text injector.
// Made on the display in one place for every such program.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/caret_locator.h"
#include "platform/ui/clipboard_watcher.h"
#include "platform/ui/hot_key_service.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window_stack.h"

class wxWindow;

namespace zr::ui {
class X11Connection;
class TextInjector;
}  // namespace zr::ui

// The services every resident program's windows use; any may be missing (no display, no tray),
// and tests set stand-ins.
struct ResidentServices {
  zr::ui::HotKeyService* hotKeys = nullptr;
  zr::ui::TrayIcon* tray = nullptr;
  zr::ui::WindowStack* windows = nullptr;
  zr::ui::CaretLocator* caret = nullptr;  // null: a window opens under the pointer
  // The display's id of a shown top-level window (0 when unknown).
  std::function<zr::ui::WindowId(wxWindow*)> windowIdOf;
};

class ResidentDesktop {
 public:
  // What a program takes beyond the services every resident program has.
  struct Wanted {
    bool clipboard = false;
    bool textInjector = false;
  };

  ResidentDesktop();
  ~ResidentDesktop();
  ResidentDesktop(const ResidentDesktop&) = delete;
  ResidentDesktop& operator=(const ResidentDesktop&) = delete;

  // Opens the display's connection and makes the services, the hot keys calling onHotKey with
  // the key's id and the X time of its press; false, with nothing made, without a display.
  bool SetUp(const Wanted& wanted, zr::ui::HotKeyHandler onHotKey);
  // The services every resident program has, as made (all null before SetUp or without a display).
  ResidentServices Services() const;
  zr::ui::ClipboardWatcher* Clipboard() const { return clipboard_.get(); }
  zr::ui::TextInjector* Injector() const { return injector_.get(); }

 private:
  std::shared_ptr<zr::ui::X11Connection> connection_;
  std::unique_ptr<zr::ui::HotKeyService> hotKeys_;
  std::unique_ptr<zr::ui::ClipboardWatcher> clipboard_;
  std::unique_ptr<zr::ui::TrayIcon> tray_;
  std::unique_ptr<zr::ui::WindowStack> windows_;
  std::unique_ptr<zr::ui::CaretLocator> caret_;
  std::unique_ptr<zr::ui::TextInjector> injector_;
};
