// The registrar: writes a program's registration script into the registry, or removes it again.
#include "platform/registry/registrar.h"

#include "platform/registry/registry_key.h"

namespace zr {

namespace {

LPCWSTR NameOrNull(const std::u16string& name) { return name.empty() ? nullptr : name.c_str(); }

LONG RegisterKey(HKEY parent, const ScriptKey& key) {
  if (key.flag == ScriptKey::Flag::kForceRemove) {
    LONG result = RegDeleteTreeW(parent, key.name.c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return result;
  }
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
    result = RegisterKey(opened.get(), subkey);
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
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
      LONG result = RegisterKey(root.root, key);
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
