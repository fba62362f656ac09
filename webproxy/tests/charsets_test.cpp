// Charset names, the charset parameter, META tags and the tag parser they use.
#include "webproxy/charsets.h"

#include <gtest/gtest.h>

#include "webproxy/html_tag.h"

namespace {

// Pins down how a code page is found from a charset name, first in a Content-Type value, then in
// the META tags of a page's first bytes, and how the tag parser beneath reports names and values.
// Results come back through reference parameters, so the tests preset these to odd values such as
// 1, 5 or 99 to tell an untouched result from one that was reset.
TEST(CharsetParameterTest, NamesInContentTypeValues) {
  struct Case {
    const char* value;
    bool found;
    UINT codePage;  // after a start value of 1
  } cases[] = {
      {"text/html; charset=Shift_JIS", true, 932},
      {"TEXT/HTML; CHARSET=EUC-JP", true, 51932},
      {"text/html;charset=utf-8;x=y", true, 65001},
      {"text/html", false, 1},
      {"text/html; charset=", false, 0},
      {"text/html; charset=\"utf-8\"", false, 0},
      {"charset=windows-1257", false, 0},
      {"charset=windows 1257", false, 0},  // a blank ends the name
      {"charset=iso-2022-jp", true, 50220},
      {"charset=iso-ir-138", true, 1255},
  };
  for (const Case& c : cases) {
    UINT codePage = 1;
    // The start value 1 survives only where there is no charset parameter; a parameter with an
    // empty, quoted or unknown name sets 0.
    EXPECT_EQ(ParseCharsetParameter(c.value, codePage), c.found) << c.value;
    EXPECT_EQ(codePage, c.codePage) << c.value;
  }
}

TEST(CharsetTableTest, NamesOfCodePages) {
  std::string name;
  EXPECT_TRUE(CharsetNameFromCodePage(65001, name));
  EXPECT_EQ(name, "unicode") << "the first name in byte order";
  EXPECT_FALSE(CharsetNameFromCodePage(1201, name));
  // The name still held "unicode" from the lookup before, so a failed lookup must clear it.
  EXPECT_EQ(name, "");
  UINT codePage = 5;
  EXPECT_FALSE(CodePageFromCharsetName("no-such-set", codePage));
  EXPECT_EQ(codePage, 0u);
}

TEST(MetaCharsetTagTest, FindsTheFirstMetaTagThatNamesAKnownCharset) {
  struct Case {
    std::string bytes;
    bool found;
    UINT codePage;
    size_t safeLength;  // as the caller set it (99) when found
  } cases[] = {
      {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\"></head>", true, 51932, 99},
      {"<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=euc", false, 1, 12},
      {"<meta http-equiv=Content-Type content=\"text/html; charset=nonsense-set\">"
       "<meta http-equiv=Content-Type content=\"text/html; charset=big5\">",
       true, 950, 99},
      {"<meta content=\"charset=utf-8\">", false, 1, 30},
      {"plain text", false, 1, 10},
  };
  for (const Case& c : cases) {
    size_t safe = 99;
    UINT codePage = 1;
    EXPECT_EQ(FindMetaCharsetTag(c.bytes, safe, codePage), c.found) << c.bytes;
    EXPECT_EQ(codePage, c.codePage) << c.bytes;
    // When nothing is found, this is the length that needs no second look: 12 stops before the
    // unfinished META, after "<html><head>" with 6 bytes each, while 30 and 10 are whole inputs
    // with no tag left open.
    EXPECT_EQ(safe, c.safeLength) << c.bytes;
  }
}

TEST(HTMLTagTest, ParsesNamesAndValuesAsWritten) {
  HTMLTag tag("<a href = \"x y\" target=x_top>");
  EXPECT_EQ(tag.Name(), "A");
  ASSERT_NE(tag.Find("HREF"), nullptr);
  EXPECT_EQ(*tag.Find("HREF"), "\"x y\"");
  ASSERT_NE(tag.Find("TARGET"), nullptr);
  EXPECT_EQ(*tag.Find("TARGET"), "x_top");
  // Written back, names are in upper case and the blanks around '=' are gone, while values keep
  // their case and quotes.
  EXPECT_EQ(tag.ToString(), "<A HREF=\"x y\" TARGET=x_top>");
  EXPECT_EQ(HTMLTag("<br>").Name(), "BR");
  EXPECT_EQ(MetaContentTypeValue("<META HTTP-EQUIV=content-type CONTENT='text/html'>"), "'text/html'");
  EXPECT_EQ(MetaContentTypeValue("<META NAME=x CONTENT='text/html'>"), "");

  webproxy::AttributeSpan span = webproxy::FindAttributeValue(u"<FRAME name=a src = 'b.html'>", u"SRC");
  ASSERT_TRUE(span.found);
  // The span leaves out the quotes, unlike Find: the opening quote is at 20, so b.html starts at
  // 21 and is 6 long.
  EXPECT_EQ(span.start, 21u);
  EXPECT_EQ(span.length, 6u);
  EXPECT_FALSE(webproxy::FindAttributeValue(u"<A NAME=\"src=x\">", u"SRC").found) << "a value is not an attribute";
}

}  // namespace
