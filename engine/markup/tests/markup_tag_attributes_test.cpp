// Taking tag texts apart into names and attributes.
#include "engine/markup/markup_tag_attributes.h"

#include <gtest/gtest.h>

namespace {

using Attributes = std::map<std::u16string, std::u16string>;

// Names come back in upper case, while values stay raw, quotes included. A name without its own
// "=" takes the next word as its value, so NOWRAP WIDTH=5 gives NOWRAP the value "WIDTH=5" and no
// WIDTH entry. Of two HREFs the first is kept, and an unclosed quote runs to the end of the text,
// ">" included.
TEST(MarkupTagAttributesTest, ParsesNamesAndRawValues) {
  struct Case {
    std::u16string text;
    std::u16string name;
    Attributes attributes;
  } cases[] = {
      {u"<META NAME='Generator' content='text/html'>",
       u"META",
       {{u"CONTENT", u"'text/html'"}, {u"NAME", u"'Generator'"}}},
      {u"<TD NOWRAP>", u"TD", {{u"NOWRAP", u""}}},
      {u"<IMG SRC = x.gif>", u"IMG", {{u"SRC", u"x.gif"}}},
      {u"<TD NOWRAP WIDTH=5>", u"TD", {{u"NOWRAP", u"WIDTH=5"}}},
      {u"<a href=\"x y\" href=z>", u"A", {{u"HREF", u"\"x y\""}}},
      {u"<a title=\"open>", u"A", {{u"TITLE", u"\"open>"}}},
      {u"<p>", u"P", {}},
  };
  for (const Case& c : cases) {
    MarkupTagAttributes parsed(c.text);
    EXPECT_EQ(parsed.Name(), c.name) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(parsed.Attributes(), c.attributes) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(MarkupTagAttributesTest, ToTextWritesAttributesInNameOrder) {
  // CONTENT moves ahead of NAME, and each value keeps its quotes.
  EXPECT_EQ(MarkupTagAttributes(u"<META NAME='Generator' content='text/html'>").ToText(),
            u"<META CONTENT='text/html' NAME='Generator'>");
  EXPECT_EQ(MarkupTagAttributes(u"<p>").ToText(), u"<P>");
}

}  // namespace
