// The proxy program's desktop: the toolkit's event loop on the main thread and the tray its icon shows in. A
// program started without a display has none and serves through its thread's message queue alone.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/tray_icon.h"
#include "webproxy/task_bar_icon.h"

class PagewrightDesktop {
 public:
  // Starts the toolkit on this (the main) thread; null when there is no display to start it on.
  static std::unique_ptr<PagewrightDesktop> Start(const char* programName);
  ~PagewrightDesktop();
  PagewrightDesktop(const PagewrightDesktop&) = delete;
  PagewrightDesktop& operator=(const PagewrightDesktop&) = delete;

  // A tray icon of the automation object, drawn with `xpm`.
  std::unique_ptr<TaskBarIcon> MakeIcon(const std::string& xpm);
  // Runs the event loop until Quit.
  void Run();
  // Ends Run from any thread, also before it began.
  void Quit();

 private:
  PagewrightDesktop();
  std::unique_ptr<zr::ui::TrayIcon> tray_;
};
