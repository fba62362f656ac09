// Typed reads and writes of registry values through a key that a subclass provides: the base of
// the programs' preference files and of the engine's readers of the SGML catalog.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/kernel/types.h"
#include "platform/registry/registry.h"

// Each value operation acquires the key, performs one registry
// operation and releases the key. When no key can be acquired, readers report the value missing
// (their out-argument untouched) and writers do nothing. A value of another type than the reader
// wants counts as missing. Narrow texts are in the ANSI code page.
class RegistryInterface {
 public:
  virtual ~RegistryInterface() = default;
  // An open key, or null.
  virtual HKEY AcquireKey() = 0;
  virtual void ReleaseKey(HKEY key) = 0;

  // REG_SZ: the text up to its first zero byte.
  bool GetStringValue(const char* name, std::string& value);
  // GetStringValue converted from the ANSI code page.
  bool GetWideStringValue(const char* name, std::u16string& value);
  // REG_SZ read through the wide registry call, so that no character is lost on the way: the
  // text up to its first zero.
  bool GetUnicodeStringValue(const char* name, std::u16string& value);
  // REG_DWORD.
  bool GetDWORDValue(const char* name, DWORD& value);
  // A REG_DWORD, true when it is not zero.
  bool GetBoolValue(const char* name, bool& value);
  // A REG_BINARY of at least one byte: the data in a new buffer.
  bool GetBinaryValue(const char* name, std::vector<BYTE>& data);

  // REG_SZ with its terminating zero.
  void SetStringValue(const char* name, std::string value);
  // REG_SZ written through the wide registry call, with its terminating zero.
  void SetUnicodeStringValue(const char* name, const std::u16string& value);
  void SetDWORDValue(const char* name, DWORD value);
  // REG_DWORD 0 or 1.
  void SetBoolValue(const char* name, bool value) { SetDWORDValue(name, value ? 1 : 0); }
  void SetBinaryValue(const char* name, const void* data, size_t size);
  void DeleteValue(const char* name);

 protected:
  RegistryInterface() = default;
  RegistryInterface(const RegistryInterface&) = delete;
  RegistryInterface& operator=(const RegistryInterface&) = delete;
};

// A preference file over one key that is already open; it closes the key when it goes unless
// Detach was called (for a key it only borrows).
class RegistryInterfaceOnKey : public RegistryInterface {
 public:
  explicit RegistryInterfaceOnKey(HKEY key = nullptr) : key_(key) {}
  ~RegistryInterfaceOnKey() override;
  HKEY AcquireKey() override { return key_; }
  void ReleaseKey(HKEY) override {}
  void Detach() { key_ = nullptr; }

 protected:
  HKEY key_;
};
