// The main window's watch of the common font settings.
#include "dictworkbench/font_settings_watcher.h"

// Creates or opens the fonts key, closes the handle at once because the watcher is given the path,
// and returns a watcher even when that step failed.
std::unique_ptr<RegistryKeyWatcher> SharedFontSettingsRegistryKeyWatcher::MakeWatcher() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kCommonFontSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) == ERROR_SUCCESS)
    RegCloseKey(key);
  return std::make_unique<RegistryKeyWatcher>(this, HKEY_CURRENT_USER, kCommonFontSettingsKey, true,
                                              REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
}
