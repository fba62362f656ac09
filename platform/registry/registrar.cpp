// The registrar: writes a program's registration script into the registry, or removes it again.
#include "platform/registry/registrar.h"

#include <string_view>
#include <vector>

#include "platform/registry/hive.h"
#include "platform/registry/registry_key.h"

namespace zr {

namespace {

LPCWSTR NameOrNull(const std::u16string& name) { return name.empty() ? nullptr : name.c_str(); }

// Whether the script names a value or subkey of that name (names compare as the registry does).
template <class Items>
bool Names(const Items& items, std::u16string_view name) {
  const std::string fold = FoldName(name);
  for (const auto& item : items)
    if (FoldName(item.name) == fold) return true;
  return false;
}

// The names that enumerate(index, buffer, &length) gives, index by index until
// ERROR_NO_MORE_ITEMS, that none of the script's items has.
template <class Enumerate, class Items>
LONG UnnamedEntries(Enumerate enumerate, const Items& items, std::vector<std::u16string>* unnamed) {
  std::vector<char16_t> name(16384);
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    LONG result = enumerate(index, name.data(), &length);
    if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS) return result;
    if (!Names(items, {name.data(), length})) unnamed->emplace_back(name.data(), length);
  }
}

// Removes what the key holds beyond what the script gives it, so that after the script's values
// and subkeys are written it holds exactly those. The names are read first, then removed.
LONG RemoveUnnamed(HKEY opened, const ScriptKey& key) {
  std::vector<std::u16string> values, subkeys;
  LONG result = UnnamedEntries(
      [&](DWORD index, LPWSTR name, DWORD* length) {
        return RegEnumValueW(opened, index, name, length, nullptr, nullptr, nullptr, nullptr);
      },
      key.values, &values);
  if (result != ERROR_SUCCESS) return result;
  result = UnnamedEntries(
      [&](DWORD index, LPWSTR name, DWORD* length) {
        return RegEnumKeyExW(opened, index, name, length, nullptr, nullptr, nullptr, nullptr);
      },
      key.subkeys, &subkeys);
  if (result != ERROR_SUCCESS) return result;
  for (const auto& value : values) {
    result = RegDeleteValueW(opened, NameOrNull(value));
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return result;
  }
  for (const auto& subkey : subkeys) {
    result = RegDeleteTreeW(opened, subkey.c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return result;
  }
  return ERROR_SUCCESS;
}

// Writes the key with its values and subkeys. A ForceRemove key, and every key below one, is
// replaced whole without being deleted first: the script's values overwrite the old ones, then
// whatever else the key held is removed. So a program that reads the key meanwhile always finds
// the values the script writes, and registrars of the same script running together (two starts
// of one program) never delete a key that another is writing into.
LONG RegisterKey(HKEY parent, const ScriptKey& key, bool replaceWhole) {
  replaceWhole = replaceWhole || key.flag == ScriptKey::Flag::kForceRemove;
  RegistryKey opened;
  LONG result = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                opened.out(), nullptr);
  if (result != ERROR_SUCCESS) return result;
  for (const auto& value : key.values) {
    result = RegSetValueExW(opened.get(), NameOrNull(value.name), 0, value.type, value.data.data(),
                            static_cast<DWORD>(value.data.size()));
    if (result != ERROR_SUCCESS) return result;
  }
  for (const auto& subkey : key.subkeys) {
    result = RegisterKey(opened.get(), subkey, replaceWhole);
    if (result != ERROR_SUCCESS) return result;
  }
  return replaceWhole ? RemoveUnnamed(opened.get(), key) : ERROR_SUCCESS;
}

LONG UnregisterKey(HKEY parent, const ScriptKey& key) {
  if (key.flag == ScriptKey::Flag::kForceRemove) {
    LONG result = RegDeleteTreeW(parent, key.name.c_str());
    return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
  }
  RegistryKey opened;
  LONG result = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, opened.out());
  if (result == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (result != ERROR_SUCCESS) return result;
  for (const auto& subkey : key.subkeys) {
    result = UnregisterKey(opened.get(), subkey);
    if (result != ERROR_SUCCESS) return result;
  }
  if (key.flag == ScriptKey::Flag::kNoRemove) return ERROR_SUCCESS;
  for (const auto& value : key.values) {
    result = RegDeleteValueW(opened.get(), NameOrNull(value.name));
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return result;
  }
  DWORD subkeys = 0, values = 0;
  result = RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                            nullptr, nullptr, nullptr);
  if (result != ERROR_SUCCESS) return result;
  if (subkeys != 0 || values != 0) return ERROR_SUCCESS;
  result = RegDeleteKeyW(parent, key.name.c_str());
  return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

}  // namespace

Registrar::Registrar(std::string modulePath) { replacements_["MODULE"] = std::move(modulePath); }

void Registrar::SetReplacement(const std::string& name, std::string value) { replacements_[name] = std::move(value); }

LONG Registrar::Register(std::string_view scriptText, std::string* error) {
  auto script = ParseRegistrationScript(scriptText, replacements_, error);
  return script ? Register(*script) : static_cast<LONG>(ERROR_INVALID_DATA);
}

LONG Registrar::Unregister(std::string_view scriptText, std::string* error) {
  auto script = ParseRegistrationScript(scriptText, replacements_, error);
  return script ? Unregister(*script) : static_cast<LONG>(ERROR_INVALID_DATA);
}

LONG Registrar::Register(const RegistrationScript& script) {
  for (const auto& root : script.roots) {
    for (const auto& key : root.keys) {
      LONG result = RegisterKey(root.root, key, false);
      if (result != ERROR_SUCCESS) return result;
    }
  }
  return ERROR_SUCCESS;
}

LONG Registrar::Unregister(const RegistrationScript& script) {
  for (const auto& root : script.roots) {
    for (const auto& key : root.keys) {
      LONG result = UnregisterKey(root.root, key);
      if (result != ERROR_SUCCESS) return result;
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace zr
