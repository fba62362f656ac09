// libFuzzer target: registry values of any type and bytes, as another program could have stored
// them, read back through every form of query: the reads never run past the buffer they are
// given, give the sizes they report, and values of types without text come back as stored.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zr::TemporaryRegistry* registry = new zr::TemporaryRegistry;  // one for the whole run
  (void)registry;
  if (size < 1) return 0;
  // The first byte picks the type: the five typed ones, or any other number.
  static const DWORD kTypes[] = {REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_BINARY, REG_MULTI_SZ, REG_NONE, 11};
  const DWORD type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  ++data;
  --size;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    abort();
  if (RegSetValueExW(key, u"v", 0, type, data, static_cast<DWORD>(size)) == ERROR_SUCCESS) {
    DWORD got = 0, bytes = 0;
    if (RegQueryValueExW(key, u"v", nullptr, &got, nullptr, &bytes) != ERROR_SUCCESS || got != type) abort();
    std::vector<BYTE> wide(bytes);
    DWORD wideBytes = bytes;
    if (RegQueryValueExW(key, u"v", nullptr, &got, wide.data(), &wideBytes) != ERROR_SUCCESS || wideBytes > bytes)
      abort();
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    if (!text && (wideBytes != size || !std::equal(data, data + size, wide.begin()))) abort();
    DWORD ansiBytes = 0;
    if (RegQueryValueExA(key, "v", nullptr, &got, nullptr, &ansiBytes) == ERROR_SUCCESS) {
      std::vector<BYTE> ansi(ansiBytes + 1);
      DWORD room = ansiBytes;
      LONG result = RegQueryValueExA(key, "v", nullptr, &got, ansi.data(), &room);
      if (result == ERROR_SUCCESS && room > ansiBytes) abort();
    }
  }
  RegCloseKey(key);
  return 0;
}
