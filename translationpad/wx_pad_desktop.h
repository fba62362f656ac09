// The desktop services the pad's windows use: the hot key, the clipboard, the tray, the window
// stack and the caret of the program in front. The program sets the real ones on the display;
// tests set stand-ins. Any may be missing (no display, no tray): the window then does without.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/caret_locator.h"
#include "platform/ui/clipboard_watcher.h"
#include "platform/ui/hot_key_service.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window_stack.h"

class wxWindow;

struct PadDesktop {
  zr::ui::HotKeyService* hotKeys = nullptr;
  zr::ui::ClipboardWatcher* clipboard = nullptr;
  zr::ui::TrayIcon* tray = nullptr;
  zr::ui::WindowStack* windows = nullptr;
  zr::ui::CaretLocator* caret = nullptr;
  // The display's id of a top-level window.
  std::function<zr::ui::WindowId(wxWindow*)> windowIdOf;
  // Opens a file with the desktop's program for it (the help file).
  std::function<bool(const std::string& path)> openFile;
};

PadDesktop& PadDesktopServices();
