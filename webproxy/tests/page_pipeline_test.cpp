// Decoding page bytes and the untranslated page's stages, on bodies held in memory.
#include "webproxy/page_pipeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/markup_token_kinds.h"
#include "webproxy/start_of_body_filter.h"
#include "webproxy/tests/page_io_fixtures.h"

namespace {

// A body in scripted pieces: each Read gives at most the rest of the current piece.
class PieceBody : public ResponseBodySource {
 public:
  explicit PieceBody(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}
  // A read never joins two pieces, so every piece end reaches the decoder as a cut in its input; a
  // piece longer than the buffer is handed out over several calls. No piece may be empty: it would
  // give 0, which is also the answer at the end of the body.
  size_t Read(char* buffer, size_t length) override {
    if (next_ == pieces_.size()) return 0;
    std::string& piece = pieces_[next_];
    size_t count = std::min(length, piece.size());
    piece.copy(buffer, count);
    piece.erase(0, count);
    if (piece.empty()) ++next_;
    return count;
  }
  size_t Available() override { return 0; }

 private:
  std::vector<std::string> pieces_;
  size_t next_ = 0;
};

// Stops at the first empty text, so what is made up at the end of the body, such as the U+FFFD for
// a cut sequence, must come before that empty answer.
std::u16string DecodeAll(PageTextDecoder& decoder) {
  std::u16string text;
  for (std::u16string piece; !(piece = decoder.ReadText()).empty();) text += piece;
  return text;
}

// Bytes left at a piece end must wait for the next piece: 0x82 and then 0xA0 are one あ. In the
// second case the first piece is already a whole character, 0x82 0x81 or U+FF41; a decoder that
// judged by the last byte alone would hold 0x81 back and garble what follows.
TEST(PageTextDecoderTest, CharactersSplitBetweenPiecesAreDecodedWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    const char* contentType;
    std::u16string text;
  } cases[] = {
      {"Shift-JIS lead byte at a piece end", {"a\x82", "\xa0z"}, "text/html; charset=shift_jis", u"aあz"},
      {"Shift-JIS trail byte that looks like a lead byte",
       {"\x82\x81", "\x82\xa0"},
       "text/html; charset=shift_jis",
       u"\uFF41あ"},
      {"UTF-8 sequence cut", {"x\xe3\x81", "\x82y"}, "text/html; charset=utf-8", u"xあy"},
      {"UTF-8 four bytes cut", {"\xf0\x9f", "\x98\x80"}, "text/html; charset=utf-8", u"\U0001F600"},
      {"a lone lead byte at the end", {"ab\x82"}, "text/html; charset=shift_jis", u"ab\uFFFD"},
      {"an unfinished UTF-8 sequence at the end", {"ab\xe3\x81"}, "text/html; charset=utf-8", u"ab\uFFFD"},
      {"Latin-1 by header", {"caf\xe9"}, "text/html; charset=iso-8859-1", u"café"},
      {"ISO-2022-JP by detection", {"<p>\x1b$B$\"\x1b(B</p>"}, "text/html", u"<p>あ</p>"},
      {"charset from a META tag",
       {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\xc3", "\xa9"},
       "text/html",
       u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">é"},
  };
  for (const Case& c : cases) {
    PieceBody body(c.pieces);
    PageTextDecoder decoder(body, -1);
    HTTPMessage response;
    response.AddHeader("content-type", c.contentType);
    // A charset in the header settles the code page before the first read. The last two cases name
    // none there, so the escape sequence or the META tag in the bytes has to settle it.
    if (decoder.TakeHeaderCharset(response)) decoder.MarkCodePageKnown();
    EXPECT_EQ(DecodeAll(decoder), c.text) << c.name;
  }
}

TEST(PageTextDecoderTest, ReadsNoMoreThanTheContentLength) {
  PieceBody body({"abcdef"});
  // All six bytes come in one piece, so the limit of 3 must hold inside a piece.
  PageTextDecoder decoder(body, 3);
  EXPECT_EQ(DecodeAll(decoder), u"abc");
}

// A rewritten tag is put together anew, with upper-case names and CONTENT before HTTP-EQUIV; a tag
// that does not qualify comes back character for character. An existing charset has its value
// replaced, with the spaces around the equals sign kept, and a missing one is appended.
TEST(MetaCharsetRewriterTest, MetaContentTypeCharsetsNameTheOutputCharset) {
  SGMLMarkupTags tags;
  MetaCharsetRewriter rewriter(tags, u"utf-8");
  struct Case {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"<META HTTP-EQUIV=Content-Type CONTENT=text/html;charset=euc-jp>",
       u"<META CONTENT=TEXT/HTML;CHARSET=utf-8 HTTP-EQUIV=Content-Type>"},
      {u"<meta http-equiv=\"content-type\" content=\"text/html\">",
       u"<META CONTENT=\"text/html; charset=utf-8\" HTTP-EQUIV=\"content-type\">"},
      {u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset = x\">",
       u"<META CONTENT=\"TEXT/HTML; CHARSET = utf-8\" HTTP-EQUIV=\"Content-Type\">"},
      {u"<meta name=\"description\" content=\"charset=x\">", u"<meta name=\"description\" content=\"charset=x\">"},
      {u"<meta http-equiv=\"Content-Type\">", u"<meta http-equiv=\"Content-Type\">"},
      {u"<p class=\"Content-Type HTTP-EQUIV\">", u"<p class=\"Content-Type HTTP-EQUIV\">"},
  };
  // One rewriter takes the cases in turn, so nothing of one tag may carry over into the next.
  for (const Case& c : cases) EXPECT_EQ(rewriter.RewriteMetaCharset(c.in), c.out);
}

// The colons after the scheme and before the port stay. A character beyond ASCII becomes a percent
// sign and its four hex digits, U+2603 giving %2603, not the escapes of its UTF-8 bytes. An escape
// already there is not escaped again, and a backslash turns into a slash.
TEST(EscapeURLForProxyTest, KeepsTheSchemeAndEscapesWhatCouldEndTheAddress) {
  struct Case {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"", u""},
      {u"HTTP://X", u"HTTP://X"},
      {u"http://host:8080/a b?x=1", u"http://host:8080/a b%3Fx%3D1"},
      {u"host.example:81/a", u"host.example:81/a"},
      {u"mailto:a@b", u"mailto:a%40b"},
      {u"http://TranslatePage!h/a#x|y", u"http://TranslatePage!h/a%23x%7Cy"},
      {u"http://h/\u2603", u"http://h/%2603"},
      {u"http://h/%41\\b", u"http://h/%41/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(webproxy::EscapeURLForProxy(c.in), c.out);
}

// The whole untranslated page: head, BASE, command script, META charset, links and frames.
TEST(UntranslatedPageTest, PageIsSentInUTF8WithBaseScriptAndRewrittenLinks) {
  HTTPMessage response;
  response.ProcessLine("HTTP/1.0 200 OK");
  response.AddHeader("content-type", "text/html; charset=iso-8859-1");
  response.AddHeader("content-length", "999");
  response.AddHeader("set-cookie", "a=1");
  response.AddHeader("set-cookie", "b=2");
  std::string page =
      "<html><head><title>Caf\xe9</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
      "<body><a href=\"#top\">x</a><iframe src=\"/f.html\"></iframe><frame src=\"sub/g.html\">"
      "<frame src=\"http://other|x/h.html\"><frame src=\"http://192.0.2.7:81/i.html\"></body></html>";
  // The size is known only once the page is built, so the 999 gives way to it here.
  response.SetHeader("content-length", std::to_string(page.size()));
  // Byte 40 falls inside the META tag, in the middle of its http-equiv, so the tag has to be
  // joined from two reads before its charset can be rewritten.
  PieceBody body({page.substr(0, 40), page.substr(40)});
  PageAddresses addresses{u"http://origin/dir/page.html", u"http://UnTranslated!origin/dir/page.html", u"f!", u""};
  StringWriter writer;
  SendPageWithCommandScript(body, response, u"<SCRIPT>cmd()</SCRIPT>", addresses, writer);
  const std::string& out = writer.sent;

  size_t headEnd = out.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  std::string head = out.substr(0, headEnd + 2);
  // The head is compared whole, so a leftover Content-Length or the old Content-Type would fail,
  // and both cookies must survive in their order.
  EXPECT_EQ(head, "HTTP/1.0 200 OK\r\nContent-Type: text/html;charset=UTF-8\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n");
  std::string html = out.substr(headEnd + 4);
  EXPECT_NE(html.find("<title>Café</title>"), std::string::npos) << html;
  EXPECT_NE(html.find("\n<BASE HREF=\"http://origin/dir/page.html\">\n"), std::string::npos) << html;
  // The page itself writes charset in lower case, so the upper case shows that the tag went
  // through the rewriter.
  EXPECT_NE(html.find("CHARSET=utf-8"), std::string::npos) << html;
  EXPECT_NE(html.find("\n<SCRIPT>cmd()</SCRIPT>\n</head><body>"), std::string::npos) << html;
  // With a BASE in the page, a bare #top would lead to the BASE address instead of the address the
  // browser has open.
  EXPECT_NE(html.find("<a href=\"http://UnTranslated!origin/dir/page.html#top\">"), std::string::npos) << html;
  EXPECT_NE(html.find("<iframe src=\"http://f!origin/f.html\">"), std::string::npos) << html;
  EXPECT_NE(html.find("<frame src=\"http://f!origin/dir/sub/g.html\">"), std::string::npos) << html;
  // The marker that the page's own address carries before the | is replaced by the frame marker,
  // not kept behind it.
  EXPECT_NE(html.find("<frame src=\"http://f!x/h.html\">"), std::string::npos) << html;
  EXPECT_NE(html.find("<frame src=\"http://f!192.0.2.7.ipv4:81/i.html\">"), std::string::npos)
      << "an IPv4 host behind the frame marker in a form browsers accept: " << html;
  EXPECT_LT(html.find("<BASE"), html.find("<title>")) << "the BASE comes before the head's other elements";
}

TEST(UntranslatedPageTest, APageWithItsOwnBaseGetsNoSecondOne) {
  HTTPMessage response;
  response.ProcessLine("HTTP/1.0 200 OK");
  response.AddHeader("content-type", "text/html");
  PieceBody body(
      {"<html><head><base href=\"http://elsewhere/d/\"></head><body>"
       "<frame src=\"x.html\"><a href=\"#n\">n</a></body></html>"});
  PageAddresses addresses{u"http://origin/p.html", u"http://origin/p.html", u"f!", u""};
  StringWriter writer;
  SendPageWithCommandScript(body, response, u"", addresses, writer);
  std::string html = writer.sent.substr(writer.sent.find("\r\n\r\n") + 4);
  // The search is case-sensitive: the page's own lower-case tag does not match, while an inserted
  // one is in upper case.
  EXPECT_EQ(html.find("<BASE"), std::string::npos) << html;
  // The page's own base, not the address it was fetched from, resolves x.html.
  EXPECT_NE(html.find("<frame src=\"http://f!elsewhere/d/x.html\">"), std::string::npos) << html;
  EXPECT_NE(html.find("<a href=\"#n\">"), std::string::npos) << "anchors stay while no BASE was inserted";
  // The status line and its line end take 17 characters, so the type must be the first header.
  EXPECT_EQ(writer.sent.find("Content-Type: text/html;charset=UTF-8\r\n"), 17u) << "every page is labelled UTF-8";
}

}  // namespace
