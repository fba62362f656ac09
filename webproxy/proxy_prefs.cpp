// Reading the proxy's settings.
#include "webproxy/proxy_prefs.h"

namespace proxy_prefs {
namespace {

// The section opened for reading only: the proxy writes none of its settings, and creating the
// key on every read would make each read a registry write.
class ReadOnlyMainPrefFile : public RegistryInterface {
 public:
  HKEY AcquireKey() override {
    HKEY key = nullptr;
    return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\Pagewright\\Proxy Server Preferences", 0, KEY_READ,
                         &key) == ERROR_SUCCESS
               ? key
               : nullptr;
  }
  void ReleaseKey(HKEY key) override {
    if (key) RegCloseKey(key);
  }
};

bool ReadBool(const char* name, bool fallback) {
  ReadOnlyMainPrefFile file;
  bool value = fallback;
  file.GetBoolValue(name, value);
  return value;
}

DWORD ReadDWORD(const char* name, DWORD fallback) {
  ReadOnlyMainPrefFile file;
  DWORD value = fallback;
  file.GetDWORDValue(name, value);
  return value;
}

std::string ReadString(const char* name) {
  ReadOnlyMainPrefFile file;
  std::string value;
  file.GetStringValue(name, value);
  return value;
}

}  // namespace

bool ProxyEnabled() { return ReadBool("ProxyEnabled", false); }
std::string PagewrightProxyExclude() { return ReadString("PagewrightProxyExclude"); }
DWORD InitialPageTranslation() { return ReadDWORD("InitialPageTranslation", kPageModeUntranslated); }
bool TaskBarIcon() { return ReadBool("ProxyPrefs_TaskBarIcon", true); }
bool GoThroughOuterProxy() { return ReadBool("GoThroughOuterProxy", false); }
std::string OuterProxyName() { return ReadString("OuterProxyName"); }
DWORD OuterProxyPort() { return ReadDWORD("OuterProxyPort", 80); }
std::string OuterProxyExclude() { return ReadString("OuterProxyExclude"); }
DWORD ProxyBasedTranslationPort() { return ReadDWORD("ProxyBasedTranslationPort", 8080); }

}  // namespace proxy_prefs
