// Typed reads of registry values through a key that a subclass provides.
#pragma once

#include <string>

#include "platform/registry/registry.h"

// The front ends' preference files have a RegistryInterface of their own (client/pref_files.h),
// with writers; the engine's readers, which the front ends also link for the SGML catalog, live
// in this namespace.
namespace zr::markup {

// A subclass says how to obtain a key and how to give it back; every read obtains the key,
// reads and gives it back before returning. A reader that fails (no key, no value, another
// type, a failed query) returns false and leaves its out-argument as it was.
class RegistryInterface {
 public:
  virtual ~RegistryInterface() = default;
  // An open key, or null.
  virtual HKEY AcquireKey() = 0;
  virtual void ReleaseKey(HKEY key) = 0;

  // A REG_SZ value up to its first NUL (a value without a terminator is read whole).
  bool GetStringValue(const char* valueName, std::string& value);
  // A REG_SZ value converted from the ANSI code page.
  bool GetWideStringValue(const char* valueName, std::u16string& value);
  // A REG_DWORD value.
  bool GetDWORDValue(const char* valueName, DWORD& value);
};

// Reads through a key that is already open; owns it and closes it when destroyed. Used by one
// thread at a time.
class RegistryInterfaceOnKey : public RegistryInterface {
 public:
  explicit RegistryInterfaceOnKey(HKEY key) : key_(key) {}
  ~RegistryInterfaceOnKey() override;
  RegistryInterfaceOnKey(const RegistryInterfaceOnKey&) = delete;
  RegistryInterfaceOnKey& operator=(const RegistryInterfaceOnKey&) = delete;

  HKEY AcquireKey() override { return key_; }
  void ReleaseKey(HKEY) override {}

 private:
  HKEY key_;
};

}  // namespace zr::markup
