// The headings-and-anchors stages over pages held in memory, with an engine made here that answers
// each text in brackets (or fails on "fail"): which elements get a translation, what is collected,
// where a region ends, and the FONT element only in the body.
#include "webproxy/headers_anchors.h"

#include <gtest/gtest.h>

#include "idl/engine.idl.h"
#include "platform/com/com_object.h"
#include "webproxy/tests/page_io_fixtures.h"

namespace {

// Runs whole pages through the headings-and-anchors stages and checks both the HTML written and
// the texts the engine was asked for. WritePage passes a page from a MemoryBody through
// SendPageWithCommandScript and an HTMLHandAChain into a StringWriter. BracketEngine records each
// text before it answers, so a request that fails still shows in texts. Each case makes its own
// engine, which keeps the records apart.
class BracketEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine3>> {
 public:
  HRESULT Translate(BSTR source, BSTR* translated) override {
    // A null BSTR counts as an empty string, so it is replaced before the constructor sees it.
    // SysStringLen gives the length because a BSTR may hold zero characters.
    std::u16string text(source ? source : u"", source ? SysStringLen(source) : 0);
    texts.push_back(text);
    // translated is not written on this path, so the caller has only the HRESULT to go by.
    if (text == u"fail") return E_FAIL;
    // The answer goes out as a newly allocated BSTR, which by COM's rule for out parameters the
    // caller owns and frees.
    std::u16string answer = u"[" + text + u"]";
    *translated = SysAllocStringLen(answer.data(), static_cast<UINT>(answer.size()));
    return S_OK;
  }
  std::vector<std::u16string> texts;
};

// The body of the page as the chain writes it.
std::string WritePage(BracketEngine& engine, const std::string& page) {
  MemoryBody body(page);
  HTTPMessage response;
  response.firstLine = "HTTP/1.0 200 OK";
  response.SetHeader("content-type", "text/html; charset=utf-8");
  StringWriter writer;
  HTMLHandAChain stages(&engine);
  SendPageWithCommandScript(body, response, u"", PageAddresses{}, writer, &stages);
  // The head ends at the first blank line, and the 4 steps over its two CR LF pairs.
  return writer.sent.substr(writer.sent.find("\r\n\r\n") + 4);
}

TEST(HeadersAndAnchorsTest, EachElementIsFollowedByItsTranslation) {
  // In the failure case both fail and ok are asked for, so one failed text must not stop the
  // elements after it from being translated.
  struct Case {
    const char* name;
    std::string page;
    std::string expected;  // a part of the written body
    std::vector<std::u16string> asked;
  } cases[] = {
      {"title without FONT, heading with it",
       "<html><head><title>Fast start</title></head><body><h1>Fast start</h1></body></html>",
       "<title>Fast start [Fast start]</title>",
       {u"Fast start", u"Fast start"}},
      {"heading in the body",
       "<html><body><h2>Fast start</h2></body></html>",
       "<h2>Fast start<FONT COLOR=\"#803030\"> [Fast start]</FONT></h2>",
       {u"Fast start"}},
      {"an anchor holding B is one text (the tag table leaves B out of this page)",
       "<html><body><a href=\"x\">one <b>two</b>\nthree</a></body></html>",
       "<a href=\"x\">one two\nthree<FONT COLOR=\"#803030\"> [one two\nthree]</FONT></a>",
       {u"one two\nthree"}},
      {"a heading left open ends before a tag it cannot hold",
       "<html><body><h1>Head<p>para</p></body></html>",
       "<h1>Head<FONT COLOR=\"#803030\"> [Head]</FONT><p>para",
       {u"Head"}},
      {"definition terms, not their descriptions",
       "<html><body><dl><dt>Term</dt><dd>Text</dd></dl></body></html>",
       "<dt>Term<FONT COLOR=\"#803030\"> [Term]</FONT></dt><dd>Text</dd>",
       {u"Term"}},
      {"a failed translation leaves the element as it was",
       "<html><body><h3>fail</h3><h4>ok</h4></body></html>",
       "<h3>fail</h3><h4>ok<FONT COLOR=\"#803030\"> [ok]</FONT></h4>",
       {u"fail", u"ok"}},
      {"a page without such elements is unchanged",
       "<html><body><p>Plain text.</p></body></html>",
       "<p>Plain text.</p>",
       {}},
  };
  for (const Case& c : cases) {
    auto engine = zr::MakeObject<BracketEngine>();
    std::string body = WritePage(*engine, c.page);
    EXPECT_NE(body.find(c.expected), std::string::npos) << c.name << "\n" << body;
    // The texts are compared whole and in order, so a missing, extra or repeated request fails
    // even when the page looks right. The title case expects Fast start twice: the heading is
    // asked for again although the title had the same words.
    EXPECT_EQ(engine->texts, c.asked) << c.name;
  }
}

}  // namespace
