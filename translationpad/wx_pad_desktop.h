// The desktop services the pad's windows use: the hot key, the clipboard, the tray, the window
// stack and the caret of the program in front. The program sets the real ones on the display;
// tests set stand-ins. Any may be missing (no display, no tray): the window then does without.
#pragma once

#include <functional>
#include <string>

#include "appframework/wx_resident_desktop.h"
#include "platform/ui/clipboard_watcher.h"

namespace glanceword {

struct PadDesktop : ResidentServices {
  zr::ui::ClipboardWatcher* clipboard = nullptr;
  // Opens a file with the desktop's program for it (the help file).
  std::function<bool(const std::string& path)> openFile;
};

PadDesktop& PadDesktopServices();

}  // namespace glanceword
