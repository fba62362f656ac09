// A watch of one common-preferences key for the pad: the watch thread only flags the change and
// wakes the user-interface thread, whose idle step takes the flag.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "client/registry_key_watcher.h"

class PadRegistryWatch : public RegistryKeyWatcherHelper {
 public:
  // `subkey` below HKEY_CURRENT_USER (made when missing); `wake` is called on the watch thread.
  PadRegistryWatch(std::string subkey, std::function<void()> wake);
  ~PadRegistryWatch() override;

  void CreateWatcher() override;
  void OnRegistryKeyChanged() override;
  // Starts or stops watching; a key that cannot be watched leaves it off.
  void SetWatchEnabled(bool on);
  bool Watching() const { return watcher_ && watcher_->Watching(); }
  // Whether a change came since the last call (the flag is cleared).
  bool TakeChange() { return changed_.exchange(false); }

 private:
  std::string subkey_;
  std::function<void()> wake_;
  std::unique_ptr<RegistryKeyWatcher> watcher_;
  std::atomic<bool> changed_{false};
};

// The watched keys: the shared engine options and the common font settings.
inline constexpr const char* kSharedEngineOptionsKey = "Software\\Zorvander\\CommonPreferences\\Translation Engine";
inline constexpr const char* kSharedFontSettingsKey = "Software\\Zorvander\\CommonPreferences\\Fonts";
