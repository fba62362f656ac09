// A watch of one common-preferences key for the pad: the watch thread only flags the change and
// wakes the user-interface thread, whose idle step takes the flag.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/registry_key_watcher.h"

namespace glanceword {

class PadRegistryWatch : public RegistryKeyWatcherHelper {
 public:
  // `subkey` below HKEY_CURRENT_USER (made when missing); `wake` is called on the watch thread.
  PadRegistryWatch(std::string subkey, std::function<void()> wake);

  bool Watching() const { return IsWatching(); }
  // Whether a change came since the last call (the flag is cleared).
  bool TakeChange() { return TakeChanged(); }

 protected:
  std::unique_ptr<RegistryKeyWatcher> MakeWatcher() override;

 private:
  std::string subkey_;
};

// The watched keys: the shared engine options and the common font settings.
inline constexpr const char* kSharedEngineOptionsKey = "Software\\Zorvander\\CommonPreferences\\Translation Engine";
inline constexpr const char* kSharedFontSettingsKey = "Software\\Zorvander\\CommonPreferences\\Fonts";

}  // namespace glanceword
