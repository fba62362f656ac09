// The proxy's settings: defaults, types, and reading without writing.
#include "webproxy/proxy_prefs.h"

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

// Opens the key for reading only, since a call that creates missing keys would make the section it
// is looking for. Any failure to open counts as absence, and a key that did open is closed again.
// The first test calls it after its reads, so a getter that created the section would be caught.
bool SectionExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\Pagewright\\Proxy Server Preferences", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

TEST(ProxyPrefsTest, AbsentSectionGivesTheDefaultsAndIsNotCreated) {
  zr::TemporaryRegistry registry;
  EXPECT_FALSE(proxy_prefs::ProxyEnabled());
  EXPECT_TRUE(proxy_prefs::TaskBarIcon());
  EXPECT_EQ(proxy_prefs::InitialPageTranslation(), kPageModeUntranslated);
  EXPECT_EQ(proxy_prefs::OuterProxyPort(), 80u);
  EXPECT_EQ(proxy_prefs::ProxyBasedTranslationPort(), 8080u);
  EXPECT_EQ(proxy_prefs::OuterProxyName(), "");
  EXPECT_FALSE(SectionExists()) << "the proxy writes none of its settings";
}

TEST(ProxyPrefsTest, ValuesOfAnotherTypeCountAsAbsent) {
  zr::TemporaryRegistry registry;
  HTTPProxyMainPrefFile prefs;
  // The text "1" must not turn the setting on: the getter wants a number and gives its default,
  // false.
  prefs.SetStringValue("GoThroughOuterProxy", "1");
  prefs.SetDWORDValue("OuterProxyName", 5);
  // This value and the exclude list have the expected types, so they show that mistyped neighbours
  // do not spoil the section.
  prefs.SetDWORDValue("InitialPageTranslation", kPageModeHeadersAnchors);
  prefs.SetStringValue("PagewrightProxyExclude", "*.local");
  EXPECT_FALSE(proxy_prefs::GoThroughOuterProxy());
  EXPECT_EQ(proxy_prefs::OuterProxyName(), "");
  EXPECT_EQ(proxy_prefs::InitialPageTranslation(), kPageModeHeadersAnchors);
  EXPECT_EQ(proxy_prefs::PagewrightProxyExclude(), "*.local");
}

}  // namespace
