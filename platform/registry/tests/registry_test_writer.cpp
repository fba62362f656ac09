// Writes registry values from a process of its own, for the notification and concurrency tests.
//
//   registry_test_writer set ROOT KEY NAME TEXT     one REG_SZ value
//   registry_test_writer many ROOT KEY PREFIX COUNT  COUNT values PREFIX0 … spread over the four
//                                                   keys KEY\K0 … KEY\K3, each value's data its
//                                                   own name; every call must succeed
// Exit status 0 when every call succeeded, 1 otherwise (with the failure on standard error).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel/code_pages.h"
#include "platform/registry/registration_script.h"
#include "platform/registry/registry.h"

namespace {

bool SetString(HKEY root, const std::u16string& key, const std::u16string& name, const std::u16string& text) {
  HKEY opened;
  LONG result =
      RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened, nullptr);
  if (result == ERROR_SUCCESS) {
    std::vector<BYTE> data = zr::StringData(text);
    result = RegSetValueExW(opened, name.c_str(), 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(opened);
  }
  if (result != ERROR_SUCCESS) {
    std::fprintf(stderr, "registry_test_writer: %s: error %d\n", zr::Utf16ToUtf8(name).c_str(), result);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: registry_test_writer set|many ROOT KEY NAME TEXT|COUNT\n");
    return 2;
  }
  std::string command = argv[1];
  HKEY root = zr::RootKeyFromName(argv[2]);
  std::u16string key = zr::Utf8ToUtf16(argv[3]);
  if (root == nullptr) return 2;
  if (command == "set") return SetString(root, key, zr::Utf8ToUtf16(argv[4]), zr::Utf8ToUtf16(argv[5])) ? 0 : 1;
  if (command == "many") {
    std::string prefix = argv[4];
    int count = std::atoi(argv[5]);
    for (int i = 0; i < count; ++i) {
      std::u16string name = zr::Utf8ToUtf16(prefix + std::to_string(i));
      std::u16string subkey = key + u"\\K" + static_cast<char16_t>(u'0' + i % 4);
      if (!SetString(root, subkey, name, name)) return 1;
    }
    return 0;
  }
  return 2;
}
