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
#include "platform/registry/registry_interface.h"

// Thrown when a common-preference key cannot be opened or created.
class RegistryEntryNotFound : public std::runtime_error {
 public:
  explicit RegistryEntryNotFound(const std::string& key) : std::runtime_error("cannot open registry key " + key) {}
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
