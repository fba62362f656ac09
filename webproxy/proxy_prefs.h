// The proxy's settings, read from the registry at the moment of use (the proxy writes none).
#pragma once

#include <string>

#include "client/pref_files.h"

// HKEY_CURRENT_USER\Software\Zorvander\Pagewright\Proxy Server Preferences, as the proxy's settings
// program writes it (the readers below open it for reading only).
class HTTPProxyMainPrefFile : public PrefFile {
 public:
  HTTPProxyMainPrefFile() { SetKeyNames("Zorvander", "Pagewright", "Proxy Server Preferences"); }
};

// ...\Pagewright\Translation Engine Preferences: the proxy's own engine options.
class HTTPProxyTranslationPrefFile : public PrefFile {
 public:
  HTTPProxyTranslationPrefFile() { SetKeyNames("Zorvander", "Pagewright", "Translation Engine Preferences"); }
};

// Page-mode codes: the letters of the code from the lowest byte up.
constexpr DWORD kPageModeUntranslated = 0x45;        // 'E'
constexpr DWORD kPageModeTranslated = 0x4A;          // 'J'
constexpr DWORD kPageModeInterlinear = 0x42;         // 'B'
constexpr DWORD kPageModeHeadersAnchors = 0x486E41;  // 'AnH'
constexpr DWORD kPageModeLast = 0x4C415354;          // 'LAST': the mode of the last page

// Each reader opens the section, reads one value and closes it; an absent value, or one of
// another type, gives the default.
namespace proxy_prefs {
bool ProxyEnabled();                   // "ProxyEnabled", default false
std::string PagewrightProxyExclude();  // "PagewrightProxyExclude", default ""
DWORD InitialPageTranslation();        // "InitialPageTranslation", default 'E'
bool TaskBarIcon();                    // "ProxyPrefs_TaskBarIcon", default true
bool GoThroughOuterProxy();            // "GoThroughOuterProxy", default false
std::string OuterProxyName();          // "OuterProxyName", default ""
DWORD OuterProxyPort();                // "OuterProxyPort", default 80
std::string OuterProxyExclude();       // "OuterProxyExclude", default ""
DWORD ProxyBasedTranslationPort();     // "ProxyBasedTranslationPort", default 8080
}  // namespace proxy_prefs
