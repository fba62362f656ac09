// The main window's watch of the common font settings: the settings applet stores a font per
// language below the current user's "Software\Zorvander\CommonPreferences\Fonts"; every change
// there (values or subkeys) marks the watcher changed and wakes the window, whose next idle
// step gives the panes their fonts again.
#pragma once

#include "client/registry_key_watcher.h"

inline constexpr const char* kCommonFontSettingsKey = "Software\\Zorvander\\CommonPreferences\\Fonts";

class SharedFontSettingsRegistryKeyWatcher : public RegistryKeyWatcherHelper {
 public:
  using RegistryKeyWatcherHelper::RegistryKeyWatcherHelper;

 protected:
  // The key is made when missing: a fresh profile gets its first fonts later.
  std::unique_ptr<RegistryKeyWatcher> MakeWatcher() override;
};
