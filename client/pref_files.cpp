// Preference files over the registry.
#include "client/pref_files.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/kernel/code_pages.h"

namespace {

constexpr REGSAM kPrefRights = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

// Acquires a file's key for one operation and releases it when it goes.
class HeldKey {
 public:
  explicit HeldKey(RegistryInterface& file) : file_(file), key_(file.AcquireKey()) {}
  ~HeldKey() {
    if (key_) file_.ReleaseKey(key_);
  }
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  RegistryInterface& file_;
  HKEY key_;
};

// Creates or opens `name` below `parent` with `rights`; null on failure.
HKEY CreateKey(HKEY parent, const std::string& name, REGSAM rights) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return nullptr;
  return key;
}

// Opens HKEY_CURRENT_USER\Software, then creates or opens each name in turn below it, closing each
// key once the next is open. The last key, or null when a step fails.
HKEY OpenUserKeyPath(const std::vector<std::string>& names, REGSAM rights) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, rights, &key) != ERROR_SUCCESS) return nullptr;
  for (const std::string& name : names) {
    HKEY next = CreateKey(key, name, rights);
    RegCloseKey(key);
    if (!next) return nullptr;
    key = next;
  }
  return key;
}

// A common-preference key: Software\Zorvander\CommonPreferences[\subkey].
HKEY OpenCommonKey(const char* subkey, REGSAM rights) {
  std::vector<std::string> names = {"Zorvander", "CommonPreferences"};
  if (subkey) names.push_back(subkey);
  HKEY key = OpenUserKeyPath(names, rights);
  if (!key)
    throw RegistryEntryNotFound(std::string("HKEY_CURRENT_USER\\Software\\Zorvander\\CommonPreferences") +
                                (subkey ? std::string("\\") + subkey : std::string()));
  return key;
}

std::string IndexedName(const std::string& base, size_t index) {
  char number[24];
  std::snprintf(number, sizeof number, "%zu", index);
  return base + number;
}

}  // namespace

bool RegistryInterface::GetStringValue(const char* name, std::string& value) {
  HeldKey key(*this);
  if (!key.Get()) return false;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return false;
  std::string data(size, '\0');
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  data.resize(std::min<size_t>(size, data.size()));
  if (size_t end = data.find('\0'); end != std::string::npos) data.resize(end);
  value = std::move(data);
  return true;
}

bool RegistryInterface::GetWideStringValue(const char* name, std::u16string& value) {
  std::string text;
  if (!GetStringValue(name, text)) return false;
  value = zr::ToUtf16(text, CP_ACP);
  return true;
}

bool RegistryInterface::GetUnicodeStringValue(const char* name, std::u16string& value) {
  HeldKey key(*this);
  if (!key.Get()) return false;
  const std::u16string wideName = zr::Utf8ToUtf16(name);
  auto* valueName = reinterpret_cast<LPCWSTR>(wideName.c_str());
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key.Get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return false;
  std::u16string data(size / sizeof(char16_t), u'\0');
  if (RegQueryValueExW(key.Get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  data.resize(size / sizeof(char16_t));
  value = data.substr(0, data.find(u'\0'));
  return true;
}

bool RegistryInterface::GetDWORDValue(const char* name, DWORD& value) {
  HeldKey key(*this);
  if (!key.Get()) return false;
  DWORD type = 0, read = 0, size = sizeof read;
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof read)
    return false;
  value = read;
  return true;
}

bool RegistryInterface::GetBoolValue(const char* name, bool& value) {
  DWORD number = 0;
  if (!GetDWORDValue(name, number)) return false;
  value = number != 0;
  return true;
}

bool RegistryInterface::GetBinaryValue(const char* name, std::vector<BYTE>& data) {
  HeldKey key(*this);
  if (!key.Get()) return false;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY ||
      size == 0)
    return false;
  std::vector<BYTE> buffer(size);
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS || type != REG_BINARY)
    return false;
  buffer.resize(std::min<size_t>(size, buffer.size()));
  data = std::move(buffer);
  return true;
}

void RegistryInterface::SetStringValue(const char* name, std::string value) {
  HeldKey key(*this);
  if (!key.Get()) return;
  RegSetValueExA(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
}

void RegistryInterface::SetUnicodeStringValue(const char* name, const std::u16string& value) {
  HeldKey key(*this);
  if (!key.Get()) return;
  const std::u16string wideName = zr::Utf8ToUtf16(name);
  RegSetValueExW(key.Get(), reinterpret_cast<LPCWSTR>(wideName.c_str()), 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

void RegistryInterface::SetDWORDValue(const char* name, DWORD value) {
  HeldKey key(*this);
  if (!key.Get()) return;
  RegSetValueExA(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void RegistryInterface::SetBinaryValue(const char* name, const void* data, size_t size) {
  HeldKey key(*this);
  if (!key.Get()) return;
  RegSetValueExA(key.Get(), name, 0, REG_BINARY, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

void RegistryInterface::DeleteValue(const char* name) {
  HeldKey key(*this);
  if (!key.Get()) return;
  RegDeleteValueA(key.Get(), name);
}

RegistryInterfaceOnKey::~RegistryInterfaceOnKey() {
  if (key_) RegCloseKey(key_);
}

void PrefFile::SetKeyNames(std::string company, std::string application, std::string section) {
  company_ = std::move(company);
  application_ = std::move(application);
  section_ = std::move(section);
  if (HKEY key = AcquireKey()) ReleaseKey(key);
}

HKEY PrefFile::AcquireKey() { return OpenUserKeyPath({company_, application_, section_}, kPrefRights); }

void PrefFile::ReleaseKey(HKEY key) { RegCloseKey(key); }

ZRCommonPrefsFile::ZRCommonPrefsFile() : RegistryInterfaceOnKey(OpenCommonKey(nullptr, KEY_ALL_ACCESS)) {}

ZRPrefsFile_FontPrefs::ZRPrefsFile_FontPrefs() : RegistryInterfaceOnKey(OpenCommonKey("Fonts", kPrefRights)) {}

ZRPrefsFile_TranslationEnginePrefs::ZRPrefsFile_TranslationEnginePrefs()
    : RegistryInterfaceOnKey(OpenCommonKey("Translation Engine", kPrefRights)) {}

ZRPrefsFile_HTMLPrefs::ZRPrefsFile_HTMLPrefs() : RegistryInterfaceOnKey(OpenCommonKey("HTML", kPrefRights)) {}

void ZRPrefsFile_HTMLPrefs::SetDefaultExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml) {
  html = {"htm", "html", "asp", "shtm", "shtml"};
  sgml = {"sgm", "sgml"};
}

void ZRPrefsFile_HTMLPrefs::SaveExtensionLists(const std::vector<std::string>& html,
                                               const std::vector<std::string>& sgml) {
  DeleteIndexedStrings(*this, "HTMLExtension_");
  WriteIndexedStrings(*this, "HTMLExtension_", html);
  DeleteIndexedStrings(*this, "SGMLExtension_");
  WriteIndexedStrings(*this, "SGMLExtension_", sgml);
  SetDWORDValue("HTMLFileListWasSaved", 1);
}

void ZRPrefsFile_HTMLPrefs::LoadExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml,
                                               bool reset) {
  DWORD saved = 0;
  GetDWORDValue("HTMLFileListWasSaved", saved);
  if (saved == 0 || reset) {
    SetDefaultExtensionLists(html, sgml);
    SaveExtensionLists(html, sgml);
    html.clear();
    sgml.clear();
  }
  ReadIndexedStrings(*this, "HTMLExtension_", html);
  ReadIndexedStrings(*this, "SGMLExtension_", sgml);
}

void ReadIndexedStrings(RegistryInterface& file, const std::string& base, std::vector<std::string>& list) {
  for (size_t i = 0;; ++i) {
    std::string value;
    if (!file.GetStringValue(IndexedName(base, i).c_str(), value)) return;
    list.push_back(std::move(value));
  }
}

void WriteIndexedStrings(RegistryInterface& file, const std::string& base, const std::vector<std::string>& list) {
  for (size_t i = 0; i < list.size(); ++i) file.SetStringValue(IndexedName(base, i).c_str(), list[i]);
}

void DeleteIndexedStrings(RegistryInterface& file, const std::string& base) {
  for (size_t i = 0;; ++i) {
    std::string name = IndexedName(base, i), value;
    if (!file.GetStringValue(name.c_str(), value)) return;
    file.DeleteValue(name.c_str());
  }
}
