// A watch of one common-preferences key for the pad.
#include "translationpad/pad_registry_watch.h"

namespace glanceword {

// Ties the helper's change flag and wake callback to one key of the current user, which is created
// if it is absent each time a watcher is made.
PadRegistryWatch::PadRegistryWatch(std::string subkey, std::function<void()> wake)
    : RegistryKeyWatcherHelper(std::move(wake)), subkey_(std::move(subkey)) {}

std::unique_ptr<RegistryKeyWatcher> PadRegistryWatch::MakeWatcher() {
  HKEY key = nullptr;
  // A failed create is passed over, and the watcher is still built.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS)
    RegCloseKey(key);
  return std::make_unique<RegistryKeyWatcher>(this, HKEY_CURRENT_USER, subkey_, false,
                                              REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME);
}

}  // namespace glanceword
