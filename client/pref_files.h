// Preference files: registry keys that hold a program's settings or the settings all programs
// share, read and written one value at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/kernel/types.h"
#include "platform/registry/registry.h"

// Thrown when a common-preference key cannot be opened or created.
class RegistryEntryNotFound : public std::runtime_error {
 public:
  explicit RegistryEntryNotFound(const std::string& key) : std::runtime_error("cannot open registry key " + key) {}
};

// The base of every preference file. Each value operation acquires the key, performs one registry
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

// One section of one program's settings: the key
// HKEY_CURRENT_USER\Software\<company>\<application>\<section>. It opens (creating when missing) the key anew for every
// value and never throws.
class PrefFile : public RegistryInterface {
 public:
  PrefFile() = default;
  // Stores the names and creates the section key.
  void SetKeyNames(std::string company, std::string application, std::string section);
  HKEY AcquireKey() override;
  void ReleaseKey(HKEY key) override;

 private:
  std::string company_, application_, section_;
};

// The common-preference keys under HKEY_CURRENT_USER\Software\Zorvander\CommonPreferences,
// opened (and created) step by step by the constructors, which throw RegistryEntryNotFound on
// failure.
class ZRCommonPrefsFile : public RegistryInterfaceOnKey {
 public:
  ZRCommonPrefsFile();
};

// ...\CommonPreferences\Fonts: one font description per language name.
class ZRPrefsFile_FontPrefs : public RegistryInterfaceOnKey {
 public:
  ZRPrefsFile_FontPrefs();
};

// ...\CommonPreferences\Translation Engine: the stored engine preferences, one REG_BINARY per
// engine full name, and the engine configuration list.
class ZRPrefsFile_TranslationEnginePrefs : public RegistryInterfaceOnKey {
 public:
  ZRPrefsFile_TranslationEnginePrefs();
};

// ...\CommonPreferences\HTML: the extensions of files taken as HTML and as SGML.
class ZRPrefsFile_HTMLPrefs : public RegistryInterfaceOnKey {
 public:
  ZRPrefsFile_HTMLPrefs();
  static void SetDefaultExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml);
  // Replaces the stored lists and sets "HTMLFileListWasSaved".
  void SaveExtensionLists(const std::vector<std::string>& html, const std::vector<std::string>& sgml);
  // Appends the stored lists (callers pass empty lists); stores the defaults first when nothing
  // was saved yet or `reset` is set.
  void LoadExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml, bool reset);
};

// Lists of texts stored as REG_SZ values named "<base><index>" from index 0.
// Appends the values 0, 1, 2 ... up to the first missing one.
void ReadIndexedStrings(RegistryInterface& file, const std::string& base, std::vector<std::string>& list);
void WriteIndexedStrings(RegistryInterface& file, const std::string& base, const std::vector<std::string>& list);
// Deletes the values 0, 1, 2 ... up to the first missing one.
void DeleteIndexedStrings(RegistryInterface& file, const std::string& base);
