// URL splitting and normalising of rewritten links.
#include "engine/markup/url_helpers.h"

#include <gtest/gtest.h>

#include "engine/markup/tests/narrow_text.h"

namespace {

// Checks URL splitting, host normalising and the small text functions beneath them on short
// made-up URLs. The split cases fix the less obvious outcomes: without a slash the whole rest is
// path, an empty port text keeps 80 but still sets hasPort, and a port without digits reads as 0.
TEST(URLHelpersTest, SplitsIntoSchemeHostPortAndPath) {
  struct Case {
    std::u16string url, scheme, host, path;
    int32_t port;
    bool hasPort;
  } cases[] = {
      {u"s://h1:8080/a/b?c", u"s", u"h1", u"/a/b?c", 8080, true},
      {u"h1/a", u"", u"h1", u"/a", 80, false},
      {u"/cgi?u=s://x/", u"", u"", u"/cgi?u=s://x/", 80, false},
      {u"s://h1", u"s", u"", u"h1", 80, false},
      {u"s://h1:/x", u"s", u"h1", u"/x", 80, true},
      {u"s://h1:x/x", u"s", u"h1", u"/x", 0, true},
      {u"s://a%7Cb/x", u"s", u"a|b", u"/x", 80, false},
  };
  for (const Case& c : cases) {
    URLParts parts = SplitURL(c.url);
    EXPECT_EQ(parts.scheme, c.scheme) << Narrow(c.url);
    EXPECT_EQ(parts.host, c.host) << Narrow(c.url);
    EXPECT_EQ(parts.path, c.path) << Narrow(c.url);
    EXPECT_EQ(parts.port, c.port) << Narrow(c.url);
    EXPECT_EQ(parts.hasPort, c.hasPort) << Narrow(c.url);
  }
}

TEST(URLHelpersTest, NormalizingKeepsOnlyTheHostAfterTheLastBar) {
  struct Case {
    std::u16string url, normalized;
  } cases[] = {
      {u"s://a%7Cb|h1/x", u"s://h1/x"}, {u"s://a%7cb|h1/x", u"s://h1/x"}, {u"s://a|b", u"s://a|b"},
      {u"s://h1:80/", u"s://h1:80/"},   {u"h1|h2/p?q", u"h2/p?q"},        {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeURL(c.url), c.normalized) << Narrow(c.url);
}

TEST(URLHelpersTest, AfterLastBar) {
  EXPECT_EQ(AfterLastBar(u"a|b|c"), u"c");
  EXPECT_EQ(AfterLastBar(u"abc"), u"abc");
  // A bar at the very end leaves nothing after it, hence the empty result.
  EXPECT_EQ(AfterLastBar(u"abc|"), u"");
  EXPECT_EQ(IntToWString(-12), u"-12");
}

}  // namespace
