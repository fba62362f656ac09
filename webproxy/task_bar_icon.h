// The proxy's icon in the desktop's tray: shown whenever "ProxyPrefs_TaskBarIcon" is set, whether the proxy runs or
// not, with the tip "Zorvander Pagewright" and no menu or action; taken away with the automation object.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/tray_icon.h"

class TaskBarIcon {
 public:
  // The tip, the same in every interface language.
  static constexpr const char* kTip = "Zorvander Pagewright";
  // Runs a task on the thread that owns the tray (its toolkit's thread); automation calls arrive on other threads.
  using PostToTrayThread = std::function<void(std::function<void()>)>;

  // tray and post outlive the icon; xpm: the program's icon picture.
  TaskBarIcon(zr::ui::TrayIcon& tray, std::string xpm, PostToTrayThread post);
  ~TaskBarIcon();
  TaskBarIcon(const TaskBarIcon&) = delete;
  TaskBarIcon& operator=(const TaskBarIcon&) = delete;

  // Reads the preference on the calling thread, then on the tray's thread takes the icon away and shows it again
  // when the preference is set.
  void Update();

 private:
  zr::ui::TrayIcon& tray_;
  std::string xpm_;
  PostToTrayThread post_;
};
