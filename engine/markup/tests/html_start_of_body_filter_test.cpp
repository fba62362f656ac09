// The start-of-body filter: the head held until the body starts, the BASE element and the
// optional link rewrites.
#include "engine/markup/html_start_of_body_filter.h"

#include <gtest/gtest.h>

#include "engine/markup/tests/markup_chain_support.h"
#include "engine/markup/tests/narrow_text.h"

namespace {

class HTMLStartOfBodyFilterTest : public ::testing::Test, public MarkupChainFixture {
 protected:
  // Each call builds a fresh tokenizer and filter over the shared ids, texts and tags. The vectors
  // hold unique_ptrs, so a returned reference stays valid when later calls grow them. The base is
  // set before the first token is pulled, and the empty default inserts no BASE.
  HTMLStartOfBodyFilter& Filter(const std::u16string& document, std::u16string_view base = u"") {
    filters.push_back(std::make_unique<HTMLStartOfBodyFilter>(&Tokenizer(document), &tags, &ids, &texts));
    filters.back()->SetBaseLocation(base);
    return *filters.back();
  }
  // Drains the filter to EOF and joins the token texts, so a held token or inserted markup shows
  // up exactly where it was released.
  std::string Joined(HTMLStartOfBodyFilter& filter) {
    std::u16string out;
    for (TokenValue token : PullUntilEof(filter)) out += texts.TextOf(token);
    return Narrow(out);
  }

  std::vector<std::unique_ptr<HTMLStartOfBodyFilter>> filters;
};

// The new BASE goes right after the HEAD tag, before BODY when there is no HEAD, or before the
// first tag after plain text. It stands on a line of its own, while a BASE without HREF is
// completed in place, ahead of its other attributes.
TEST_F(HTMLStartOfBodyFilterTest, InsertsTheBaseFirstInTheHead) {
  struct Case {
    std::u16string document;
    std::string expected;
  } cases[] = {
      {u"<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY>t",
       "<HTML><HEAD>\n<BASE href=\"http://h/p\">\n<TITLE>x</TITLE></HEAD><BODY>t"},
      {u"<HTML><BODY>t", "<HTML>\n<BASE href=\"http://h/p\">\n<BODY>t"},
      {u"plain <B>text</B>", "plain \n<BASE href=\"http://h/p\">\n<B>text</B>"},
      // The document's own BASE wins: nothing is inserted.
      {u"<HEAD><TITLE>x</TITLE><BASE HREF=\"http://o/\"></HEAD><BODY>",
       "<HEAD><TITLE>x</TITLE><BASE HREF=\"http://o/\"></HEAD><BODY>"},
      {u"<HEAD><BASE TARGET=\"_top\"></HEAD>", "<HEAD><BASE HREF=\"http://h/p\" TARGET=\"_top\"></HEAD>"},
      {u"<HEAD><BASE></HEAD>", "<HEAD><BASE HREF=\"http://h/p\"></HEAD>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(Filter(c.document, u"h/p")), c.expected) << Narrow(c.document);
}

// In the first document neither the head's end nor a body arrives, so the held title comes out
// unchanged at EOF and without a BASE, although a location is set.
TEST_F(HTMLStartOfBodyFilterTest, HeldTokensGoOutAtTheEndOfInput) {
  EXPECT_EQ(Joined(Filter(u"<HEAD><TITLE>x</TITLE>", u"h")), "<HEAD><TITLE>x</TITLE>");
  EXPECT_EQ(Joined(Filter(u"<HEAD><TITLE>x</TITLE></HEAD><BODY>")), "<HEAD><TITLE>x</TITLE></HEAD><BODY>");
}

// The stored location gains a scheme only if it has none, in either letter case, and is otherwise
// kept raw. Escaping happens when the tag is written, so a quote in the location cannot end the
// attribute.
TEST_F(HTMLStartOfBodyFilterTest, BaseLocationIsEscapedAndGetsItsScheme) {
  struct Case {
    std::u16string location;
    std::string stored, tag;
  } cases[] = {
      {u"HTTP://x/", "HTTP://x/", "<BASE href=\"HTTP://x/\">"},
      {u"x/y", "http://x/y", "<BASE href=\"http://x/y\">"},
      {u"x/\"><script>&", "http://x/\"><script>&", "<BASE href=\"http://x/&quot;&gt;&lt;script&gt;&amp;\">"},
  };
  for (const Case& c : cases) {
    HTMLStartOfBodyFilter& filter = Filter(u"<BODY>", c.location);
    EXPECT_EQ(Narrow(filter.BaseLocation()), c.stored);
    EXPECT_EQ(Joined(filter), "\n" + c.tag + "\n<BODY>");
  }
  HTMLStartOfBodyFilter& none = Filter(u"<BODY>", u"");
  EXPECT_TRUE(none.BaseLocation().empty());
}

// With base h/dir/page.htm, /f.htm becomes h/f.htm and rel.htm becomes h/dir/rel.htm, each behind
// the proxy prefix. For a|o/g the part up to the bar is dropped. A fragment link gets the whole
// document location, bar included.
TEST_F(HTMLStartOfBodyFilterTest, RewritesFramesAnchorsAndInsertsMarkupWhenAsked) {
  HTMLStartOfBodyFilter& filter = Filter(
      u"<HEAD></HEAD><BODY><A HREF=\"#top\">t</A><FRAME SRC=\"/f.htm\"><IFRAME SRC=\"http://a|o/g\">"
      u"<FRAME SRC=\"rel.htm\">",
      u"h/dir/page.htm");
  filter.SetDocumentLocation(u"http://p|h/dir/page.htm");
  filter.SetFramePrefix(u"proxy", u"/t/");
  filter.SetHeadEndMarkup(u"<!-- end -->");
  EXPECT_EQ(Joined(filter),
            "<HEAD>\n<!-- end -->\n\n<BASE href=\"http://h/dir/page.htm\">\n</HEAD><BODY>"
            "<A HREF=\"http://p|h/dir/page.htm#top\">t</A><FRAME SRC=\"http://proxy/t/h/f.htm\">"
            "<IFRAME SRC=\"http://proxy/t/o/g\"><FRAME SRC=\"http://proxy/t/h/dir/rel.htm\">");
}

// The return value tells a missing attribute from one without a value: NOHREF is found with length
// 0. A value whose quote never closes runs to the end of the text.
TEST(FindAttributeValueTest, SkipsQuotedValues) {
  struct Case {
    std::u16string tag, name;
    bool found;
    std::string value;
  } cases[] = {
      {u"<A HREF=\"x\">", u"href", true, "x"},
      {u"<A TITLE=\"HREF=y\" HREF=z>", u"HREF", true, "z"},
      {u"<A NOHREF>", u"NOHREF", true, ""},
      {u"<A>", u"HREF", false, ""},
      {u"<A HREF='unclosed", u"HREF", true, "unclosed"},
  };
  for (const Case& c : cases) {
    size_t start = 0, length = 0;
    EXPECT_EQ(FindAttributeValue(c.tag, c.name, start, length), c.found) << Narrow(c.tag);
    if (c.found) {
      EXPECT_EQ(Narrow(c.tag.substr(start, length)), c.value) << Narrow(c.tag);
    }
  }
}

}  // namespace
