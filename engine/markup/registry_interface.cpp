// RegistryInterface: the typed value readers.
#include "engine/markup/registry_interface.h"

#include <vector>

#include "platform/kernel/code_pages.h"

namespace zr::markup {

// Reads typed values from a registry key that AcquireKey supplies for each call. Once acquired,
// the key goes back through ReleaseKey on success and failure alike, before the result is judged.
// GetWideStringValue builds on GetStringValue and converts its bytes. A missing value or one of
// another type gives false and leaves the caller's variable unchanged.
bool RegistryInterface::GetStringValue(const char* valueName, std::string& value) {
  HKEY key = AcquireKey();
  if (key == nullptr) return false;
  DWORD type = 0;
  DWORD size = 0;
  std::vector<BYTE> buffer;
  bool read = RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
  if (read) {
    buffer.assign(size, 0);
    // The value may change between the two calls, so status and type are checked again.
    read = RegQueryValueExA(key, valueName, nullptr, &type, buffer.data(), &size) == ERROR_SUCCESS && type == REG_SZ;
  }
  ReleaseKey(key);
  if (!read) return false;
  // Stored data may lack a closing zero, so the scan is bounded by the size too.
  size_t length = 0;
  while (length < buffer.size() && length < size && buffer[length] != 0) ++length;
  value.assign(reinterpret_cast<const char*>(buffer.data()), length);
  return true;
}

bool RegistryInterface::GetWideStringValue(const char* valueName, std::u16string& value) {
  std::string narrow;
  if (!GetStringValue(valueName, narrow)) return false;
  std::u16string wide(narrow.size(), u'\0');
  int units = narrow.empty()
                  ? 0
                  : MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()),
                                        reinterpret_cast<LPWSTR>(wide.data()), static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(units > 0 ? units : 0));
  value = std::move(wide);
  return true;
}

bool RegistryInterface::GetDWORDValue(const char* valueName, DWORD& value) {
  HKEY key = AcquireKey();
  if (key == nullptr) return false;
  DWORD type = 0;
  DWORD data = 0;
  // The size tells the call how much room there is; longer data makes it fail instead of
  // overrunning data.
  DWORD size = sizeof data;
  bool read = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS;
  ReleaseKey(key);
  if (!read || type != REG_DWORD) return false;
  value = data;
  return true;
}

RegistryInterfaceOnKey::~RegistryInterfaceOnKey() {
  if (key_ != nullptr) RegCloseKey(key_);
}

}  // namespace zr::markup
