// Reading the proxy's settings.
#include "webproxy/proxy_prefs.h"

namespace proxy_prefs {
namespace {

bool ReadBool(const char* name, bool fallback) {
  HTTPProxyMainPrefFile file;
  bool value = fallback;
  file.GetBoolValue(name, value);
  return value;
}

DWORD ReadDWORD(const char* name, DWORD fallback) {
  HTTPProxyMainPrefFile file;
  DWORD value = fallback;
  file.GetDWORDValue(name, value);
  return value;
}

std::string ReadString(const char* name) {
  HTTPProxyMainPrefFile file;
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
