// RegistryInterface: one registry operation per value, on a key acquired for it.
#include "platform/registry/registry_interface.h"

#include <algorithm>
#include <utility>

#include "platform/kernel/code_pages.h"

namespace {

// Acquires a file's key for one operation and releases it when it goes.
class HeldKey {
 public:
  // The initialiser calls the subclass's AcquireKey, so declaring a HeldKey at the top of a method
  // is the whole acquisition. Get may still give null, and each method tests it before touching
  // the registry.
  explicit HeldKey(RegistryInterface& file) : file_(file), key_(file.AcquireKey()) {}
  ~HeldKey() {
    // A null key was never acquired, so it is not given back. This runs on each return path,
    // including the early ones after a failed query.
    if (key_) file_.ReleaseKey(key_);
  }
  // A copy would release the same key a second time.
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  RegistryInterface& file_;
  HKEY key_;
};

}  // namespace

bool RegistryInterface::GetStringValue(const char* name, std::string& value) {
  HeldKey key(*this);
  if (!key.Get()) return false;
  DWORD type = 0, size = 0;
  // A null buffer makes this call report only the type and the size in bytes, which sets the
  // buffer for the second call.
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return false;
  std::string data(size, '\0');
  // Another process may change the value between the two calls, so result and type are tested
  // again. A value that has outgrown the buffer fails here.
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  data.resize(std::min<size_t>(size, data.size()));
  // The stored size normally counts the terminating zero: "abc" gives 4 bytes, the zero is found
  // at 3, and the text is cut to 3 characters. Data without a zero is kept whole.
  if (size_t end = data.find('\0'); end != std::string::npos) data.resize(end);
  value = std::move(data);
  return true;
}

bool RegistryInterface::GetWideStringValue(const char* name, std::u16string& value) {
  std::string text;
  // The key is acquired and released inside GetStringValue, so none is held during the conversion.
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
  // The registry counts bytes and the string counts UTF-16 units: "abc" with its zero is 8 bytes,
  // hence 4 units.
  std::u16string data(size / sizeof(char16_t), u'\0');
  if (RegQueryValueExW(key.Get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  data.resize(size / sizeof(char16_t));
  // Without a zero, find gives npos and substr takes the whole text.
  value = data.substr(0, data.find(u'\0'));
  return true;
}

bool RegistryInterface::GetDWORDValue(const char* name, DWORD& value) {
  HeldKey key(*this);
  if (!key.Get()) return false;
  DWORD type = 0, read = 0, size = sizeof read;
  // Four bytes of another type would fit the buffer too, so the type is tested; a shorter
  // REG_DWORD fails the size test. Reading into a local keeps the caller's value untouched on
  // failure.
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
  // The second call sets size to the bytes it delivered, so a value that shrank in between loses
  // the unused tail.
  buffer.resize(std::min<size_t>(size, buffer.size()));
  data = std::move(buffer);
  return true;
}

void RegistryInterface::SetStringValue(const char* name, std::string value) {
  HeldKey key(*this);
  if (!key.Get()) return;
  // The size includes the zero that c_str guarantees: "abc" is written as 4 bytes.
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
  // ReleaseKey does nothing in this class because AcquireKey hands out the same key for each
  // operation; the key is closed only here. After Detach it is null and stays open for its owner.
  if (key_) RegCloseKey(key_);
}
