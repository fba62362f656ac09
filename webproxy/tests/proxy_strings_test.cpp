// Address splitting, host prefixes and the byte-string helpers of the proxy.
#include "webproxy/proxy_strings.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitProxyURLTest, SplitsSchemeHostPathAndPort) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    const char* rest;
    int port;
    bool portGiven;
  } cases[] = {
      {"http://host%7Cx:8080/a?b", "http", "host|x", "/a?b", 8080, true},
      {"http://host%7cx/a", "http", "host|x", "/a", 80, false},
      {"host/a", "", "host", "/a", 80, false},
      {"http://host", "http", "", "host", 80, false},
      {"a?b://c/d", "", "a?b", "//c/d", 80, true},
      {"http://TranslatePage!origin/a!b", "http", "TranslatePage|origin", "/a!b", 80, false},
      {"http://f!TranslatePage|origin:81/", "http", "f|TranslatePage|origin", "/", 81, true},
      {"http://host:/x", "http", "host", "/x", 80, true},
      {"http://host:99999999999999999999/x", "http", "host", "/x", 0x7FFFFFFF, true},
      {"", "", "", "", 80, false},
      // An IPv4 address behind a prefix comes with a label that makes browsers accept it.
      {"http://TranslatePage!127.0.0.1.ipv4:8080/a", "http", "TranslatePage|127.0.0.1", "/a", 8080, true},
      {"http://zrcmd!TranslatePage!10.0.0.1.IPv4/", "http", "zrcmd|TranslatePage|10.0.0.1", "/", 80, false},
      {"http://127.0.0.1.ipv4/", "http", "127.0.0.1.ipv4", "/", 80, false},
      {"http://TranslatePage!host.ipv4/", "http", "TranslatePage|host.ipv4", "/", 80, false},
  };
  for (const Case& c : cases) {
    ProxyURLParts parts = SplitProxyURL(c.url);
    EXPECT_EQ(parts.scheme, c.scheme) << c.url;
    EXPECT_EQ(parts.host, c.host) << c.url;
    EXPECT_EQ(parts.rest, c.rest) << c.url;
    EXPECT_EQ(parts.port, c.port) << c.url;
    EXPECT_EQ(parts.portGiven, c.portGiven) << c.url;
  }
}

TEST(ProxyStringsTest, HostsEndInANumberAsBrowsersReadThem) {
  // The last label decides, after one trailing dot is dropped: "192.168.0.1." counts, and so does
  // "a.0X" with no digits after its prefix.
  for (const char* host : {"127.0.0.1", "10.1", "1", "host.42", "a.0x7f", "a.0X", "192.168.0.1."})
    EXPECT_TRUE(EndsInNumber(host)) << host;
  for (const char* host : {"", "origin.test", "1.2.3.x", "a.0xg", "12a", "a.", "localhost"})
    EXPECT_FALSE(EndsInNumber(host)) << host;
}

TEST(ProxyStringsTest, HostPrefixesAndSubstrings) {
  // The prefix keeps its last bar, so prefix and suffix joined give the host back.
  EXPECT_EQ(PrefixThroughLastBar("f|J|host"), "f|J|");
  EXPECT_EQ(SuffixAfterLastBar("f|J|host"), "host");
  EXPECT_EQ(PrefixThroughLastBar("host"), "");
  EXPECT_EQ(SuffixAfterLastBar("host"), "host");
  EXPECT_EQ(SubstringFrom("abc", 3), "");
  // The explicit length 5 keeps the zero byte inside the string; the result ends before it, so
  // "cd" is lost.
  EXPECT_EQ(SubstringFrom(std::string("ab\0cd", 5), 1), "b");
  EXPECT_EQ(LeadingDecimal("123abc"), 123u);
  EXPECT_EQ(LeadingDecimal("x1"), 0u);
  EXPECT_EQ(LeadingDecimal("99999999999999999999999"), ~0ull) << "saturates instead of wrapping";
}

TEST(ProxyStringsTest, EscapesForPagesAndScripts) {
  // Quotes, angle brackets and the backslash become percent escapes, so the text can neither end a
  // script string nor open a tag.
  EXPECT_EQ(EscapeForScriptString("a'b\"c<d>\\"), "a%27b%22c%3Cd%3E%5C");
  EXPECT_EQ(EscapeForScriptString("http://zrcmd!host/a?b=1"), "http://zrcmd!host/a?b=1");
}

}  // namespace
