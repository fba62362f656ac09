// The page cache: names, the GUID that finds a page (also inside a browser's address), eviction of
// the least recently used, and a page too large for the whole cache refused.
#include "webproxy/page_cache.h"

#include <gtest/gtest.h>

namespace {

TEST(PageCacheTest, NamesCarryAGuidAndTheAddressWithoutItsScheme) {
  struct Case {
    std::u16string address, kept;
  } cases[] = {
      {u"http://host/a.html", u"host/a.html"},
      {u"HTTPS://host/", u"host/"},
      {u"file:///tmp/x.html", u"/tmp/x.html"},
      {u"ftp://host/", u"ftp://host/"},
  };
  ProxyPageCache cache;
  for (const Case& c : cases) {
    std::u16string name;
    ASSERT_TRUE(cache.SetPage(u"<p>x</p>", u"utf-8", c.address, name));
    ASSERT_EQ(name.rfind(u"ZRPagewright|", 0), 0u);
    std::u16string guid = name.substr(13, 36);
    EXPECT_EQ(name, u"ZRPagewright|" + guid + u"|" + c.kept);
    EXPECT_EQ(guid.find_first_not_of(u"0123456789abcdef-"), std::u16string::npos);
    std::u16string text, charset, address;
    // Found by the name it was given, by its GUID, and by the GUID of a browser's address.
    EXPECT_EQ(PageCacheName(u"http://TranslatePage!ZRPagewright!" + guid + u"!" + c.kept), guid);
    EXPECT_EQ(PageCacheName(u"http://UnTranslated%7CZRPagewright%7C" + guid + u"%7Chost/"), guid);
    for (const std::u16string& key : {name, guid}) {
      ASSERT_TRUE(cache.GetPage(key, text, charset, address));
      EXPECT_EQ(text, u"<p>x</p>");
      EXPECT_EQ(charset, u"utf-8");
      EXPECT_EQ(address, c.address);
    }
  }
  std::u16string text, charset, address;
  EXPECT_FALSE(cache.GetPage(u"00000000-0000-0000-0000-000000000000", text, charset, address));
}

TEST(PageCacheTest, TheLeastRecentlyUsedPageMakesRoomAndAPageLargerThanTheCacheIsRefused) {
  ProxyPageCache cache;
  const std::u16string big(200000, u'a');
  std::u16string a, b, c, text, charset, address;
  ASSERT_TRUE(cache.SetPage(big, u"", u"http://h/a", a));
  ASSERT_TRUE(cache.SetPage(big, u"", u"http://h/b", b));
  ASSERT_TRUE(cache.GetPage(a, text, charset, address)) << "reading A makes B the least recently used";
  ASSERT_TRUE(cache.SetPage(big, u"", u"http://h/c", c));
  EXPECT_TRUE(cache.GetPage(a, text, charset, address));
  EXPECT_FALSE(cache.GetPage(b, text, charset, address)) << "B was evicted";
  EXPECT_TRUE(cache.GetPage(c, text, charset, address));
  // The stored size counts the name and the address with its scheme.
  EXPECT_EQ(cache.StoredSize(), 2 * (200000 + a.size() + 10));

  const size_t before = cache.StoredSize();
  std::u16string name = u"unchanged";
  EXPECT_FALSE(cache.SetPage(std::u16string(ProxyPageCache::kCapacity, u'x'), u"", u"http://h/huge", name));
  EXPECT_EQ(name, u"unchanged");
  EXPECT_EQ(cache.StoredSize(), before) << "nothing was evicted for a page that cannot fit";
  EXPECT_TRUE(cache.GetPage(a, text, charset, address));
}

}  // namespace
