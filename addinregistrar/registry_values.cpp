// Registry reads and writes of the registrar in UTF-8.
#include "addinregistrar/registry_values.h"

#include <vector>

#include "platform/kernel/code_pages.h"
#include "platform/registry/registry_key.h"

namespace zr::addinregistrar {

// Converts key paths, names and strings between UTF-8 and UTF-16 around the registry calls, so
// callers handle UTF-8 alone. ReadString and ReadNumber turn a failure into an empty result, while
// both writers go through WriteValue, which creates the key first. Nothing is kept between calls:
// each function opens its own key.
std::string ReadString(HKEY root, const std::string& key, const std::string& name, size_t maxBytes) {
  RegistryKey open;
  if (open.Open(root, Utf8ToUtf16(key).c_str(), KEY_QUERY_VALUE) != ERROR_SUCCESS) return {};
  std::u16string valueName = Utf8ToUtf16(name);
  DWORD type = 0;
  DWORD size = 0;
  // Without a buffer this only fetches type and size, so a missing or non-string value is turned
  // away before the text is read.
  if (RegQueryValueExW(open.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  // One zeroed unit more than the size needs, because a registry string may be stored without its
  // terminator and the text is read up to the first zero.
  std::vector<char16_t> data(size / sizeof(char16_t) + 1, u'\0');
  if (RegQueryValueExW(open.get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS)
    return {};
  std::string text = Utf16ToUtf8(std::u16string(data.data()));
  // With maxBytes 256, a text of 255 UTF-8 bytes passes and one of 256 gives an empty string.
  if (text.size() + 1 > maxBytes) return {};
  return text;
}

std::optional<DWORD> ReadNumber(HKEY root, const std::string& key, const std::string& name) {
  RegistryKey open;
  if (open.Open(root, Utf8ToUtf16(key).c_str(), KEY_QUERY_VALUE) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExW(open.get(), Utf8ToUtf16(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return std::nullopt;
  return value;
}

bool KeyExists(HKEY root, const std::string& key) {
  RegistryKey open;
  return open.Open(root, Utf8ToUtf16(key).c_str(), KEY_READ) == ERROR_SUCCESS;
}

namespace {

bool WriteValue(HKEY root, const std::string& key, const std::string& name, DWORD type, const BYTE* data, DWORD size) {
  RegistryKey created;
  if (RegCreateKeyExW(root, Utf8ToUtf16(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      created.out(), nullptr) != ERROR_SUCCESS)
    return false;
  return RegSetValueExW(created.get(), Utf8ToUtf16(name).c_str(), 0, type, data, size) == ERROR_SUCCESS;
}

}  // namespace

bool WriteNumber(HKEY root, const std::string& key, const std::string& name, DWORD value) {
  return WriteValue(root, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

bool WriteString(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  std::u16string text = Utf8ToUtf16(value);
  // The size counts the terminator too: "abc" is stored as 8 bytes.
  return WriteValue(root, key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                    static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

bool DeleteSubkey(HKEY root, const std::string& parent, const std::string& name) {
  RegistryKey open;
  if (open.Open(root, Utf8ToUtf16(parent).c_str(), KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
  return RegDeleteTreeW(open.get(), Utf8ToUtf16(name).c_str()) == ERROR_SUCCESS;
}

}  // namespace zr::addinregistrar
