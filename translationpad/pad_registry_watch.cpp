// A watch of one common-preferences key for the pad.
#include "translationpad/pad_registry_watch.h"

PadRegistryWatch::PadRegistryWatch(std::string subkey, std::function<void()> wake)
    : subkey_(std::move(subkey)), wake_(std::move(wake)) {}

PadRegistryWatch::~PadRegistryWatch() { watcher_.reset(); }

void PadRegistryWatch::CreateWatcher() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS)
    RegCloseKey(key);
  watcher_ = std::make_unique<RegistryKeyWatcher>(this, HKEY_CURRENT_USER, subkey_, false,
                                                  REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME);
}

void PadRegistryWatch::OnRegistryKeyChanged() {
  changed_ = true;
  if (wake_) wake_();
}

void PadRegistryWatch::SetWatchEnabled(bool on) {
  if (!on) {
    watcher_.reset();
    return;
  }
  if (Watching()) return;
  try {
    CreateWatcher();
  } catch (...) {
    watcher_.reset();
  }
}
