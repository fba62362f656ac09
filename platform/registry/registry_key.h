// An owned registry key handle, closed when its owner goes.
#pragma once

#include "platform/registry/registry.h"

namespace zr {

class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() { Close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Opens parent\path with the rights, closing the key held before; the key stays null when the
  // open fails.
  LONG Open(HKEY parent, const char16_t* path, REGSAM access) {
    Close();
    LONG result = RegOpenKeyExW(parent, path, 0, access, &key_);
    if (result != ERROR_SUCCESS) key_ = nullptr;
    return result;
  }

  // Where a call that opens or creates a key stores the handle this one then owns.
  HKEY* out() {
    Close();
    return &key_;
  }
  HKEY get() const { return key_; }

 private:
  void Close() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
  }

  HKEY key_ = nullptr;
};

}  // namespace zr
