// Translated pages through the proxy on loopback, with the engine program registered in a private
// registry and a fixture origin server as the outer proxy: the page comes back in Japanese in
// UTF-8 through the '!' addresses browsers send, and an engine killed in the middle of a page
// gives the engine's error instead of a page that never ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "client/translation_callbacks.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "platform/kernel/code_pages.h"
#include "webproxy/background_translation.h"
#include "webproxy/command_bar.h"
#include "webproxy/proxy_engine.h"
#include "webproxy/proxy_listener.h"
#include "webproxy/proxy_state.h"
#include "webproxy/tests/fixture_origin.h"
#include "webproxy/url_fetcher.h"

namespace {

std::string HtmlAnswer(const std::string& charset, const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=" + charset +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string LongPage() {
  std::string body = "<html><head><title>Long</title></head><body>";
  // Long enough that its translation outlasts the engine's start by far on any machine, so that
  // the engine killed a few seconds after its start is killed while it translates.
  for (int i = 0; i < 20000; ++i) body += "<p>The old man gave the young girl a red book in the garden.</p>\n";
  return body + "</body></html>";
}

std::map<std::string, std::string> Answers() {
  return {
      {"/apple.html",
       HtmlAnswer("iso-8859-1", "<html><head><title>Caf\xe9</title></head><body><p>I ate an apple.</p></body></html>")},
      {"/long.html", HtmlAnswer("utf-8", LongPage())},
      {"/styled.html", HtmlAnswer("utf-8",
                                  "<html><head><style>p { border: 1px solid red }</style></head><body>"
                                  "<p>The dog says a < b and c > d today.</p></body></html>")},
      {"/links.html", HtmlAnswer("iso-8859-1",
                                 "<html><head><title>The cat</title></head><body><h1>The dog</h1>"
                                 "<p>I ate an apple.</p><a href=\"/x\">The book</a></body></html>")},
  };
}

// Sends the request head to the proxy and reads its whole answer.
std::string Exchange(int port, const std::string& address) {
  zr::net::TcpStream stream = zr::net::ConnectTcp(zr::net::LoopbackAddress(), static_cast<uint16_t>(port), 5000);
  stream.SetTimeouts(60000, 60000);
  stream.SendAll("GET " + address + " HTTP/1.0\r\nUser-Agent: Mozilla/5.0\r\n\r\n");
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = stream.Receive(buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  return answer;
}

class TranslatedPageTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    RecentFetchTable::Instance().Clear();
    origin_ = std::make_unique<FixtureOrigin>(Answers());
    origin_->UseAsOuterProxy();
    listener_ = std::make_unique<ProxyListener>(0);
    port_ = listener_->WaitForPort(5000);
    ASSERT_GT(port_, 0);
  }
  void TearDown() override {
    listener_.reset();
    origin_.reset();
    VerbatrixServerTest::TearDown();
  }

  std::unique_ptr<FixtureOrigin> origin_;
  std::unique_ptr<ProxyListener> listener_;
  int port_ = -1;
};

TEST_F(TranslatedPageTest, APageComesBackInJapaneseInUTF8) {
  std::string page = Exchange(port_, "http://TranslatePage!origin.test/apple.html");
  EXPECT_EQ(page.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("Content-Type: text/html;charset=UTF-8\r\n"), std::string::npos) << page;
  // 私はりんごを食べた。 inside the paragraph the page had.
  EXPECT_NE(page.find("<p>\xe7\xa7\x81\xe3\x81\xaf\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94\xe3\x82\x92\xe9\xa3\x9f\xe3\x81"
                      "\xb9\xe3\x81\x9f\xe3\x80\x82"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("I ate"), std::string::npos) << page;
  EXPECT_NE(page.find("window.open(\"http://zrcmd!TranslatePage!origin.test/apple.html\""), std::string::npos) << page;
  EXPECT_EQ(LastPageMode(), 0x4Au) << "the translated mode is remembered";
  // Each page has an engine of its own: a second page starts another.
  std::string again = Exchange(port_, "http://TranslatePage!origin.test/apple.html");
  EXPECT_NE(again.find("\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94"), std::string::npos) << again;
}

// What the page says in its text and its style sheet survives translation: a stray "<" comes out
// escaped with the words after it, and the STYLE element is kept as it stands.
TEST_F(TranslatedPageTest, AStrayLessThanAndTheStyleSheetSurvive) {
  std::string page = Exchange(port_, "http://TranslatePage!origin.test/styled.html");
  EXPECT_EQ(page.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("<style>p { border: 1px solid red }</style>"), std::string::npos) << page;
  EXPECT_NE(page.find("&lt; b and c &gt;"), std::string::npos) << page;
}

TEST_F(TranslatedPageTest, AnInterlinearPageHasEachParagraphThenItsJapanese) {
  std::string page = Exchange(port_, "http://TranslatePageInterlinear!origin.test/apple.html");
  EXPECT_EQ(page.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << page;
  // The English paragraph, then on a new line in the dark red font 私はりんごを食べた。
  EXPECT_NE(page.find("<p>I ate an apple.<BR><FONT COLOR=\"#803030\">\xe7\xa7\x81\xe3\x81\xaf\xe3\x82\x8a\xe3\x82"
                      "\x93\xe3\x81\x94\xe3\x82\x92\xe9\xa3\x9f\xe3\x81\xb9\xe3\x81\x9f\xe3\x80\x82"),
            std::string::npos)
      << page;
  EXPECT_EQ(LastPageMode(), 0x42u);
}

TEST_F(TranslatedPageTest, HeadingsAndAnchorsGetTheirJapaneseAfterThemAndTheRestStays) {
  std::string page = Exchange(port_, "http://TranslatePageHAndA!origin.test/links.html");
  EXPECT_EQ(page.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("<p>I ate an apple.</p>"), std::string::npos) << "paragraphs stay English: " << page;
  // 猫 after the title's text, 犬 and 本 in the dark red FONT after the heading and the link.
  EXPECT_NE(page.find("<title>The cat "), std::string::npos) << page;
  EXPECT_NE(page.find("\xe7\x8c\xab"), std::string::npos) << page;
  EXPECT_NE(page.find("<h1>The dog<FONT COLOR=\"#803030\"> "), std::string::npos) << page;
  EXPECT_NE(page.find("\xe7\x8a\xac"), std::string::npos) << page;
  EXPECT_NE(page.find("The book<FONT COLOR=\"#803030\"> "), std::string::npos) << page;
  EXPECT_NE(page.find("\xe6\x9c\xac"), std::string::npos) << page;
  EXPECT_EQ(LastPageMode(), 0x486E41u);
}

// Pages with cuts in every kind of place: translated in parts cut before each block element,
// four at once, each started inside the elements open where it begins, they read exactly as when
// they are translated whole.
TEST_F(TranslatedPageTest, APageTranslatedInPartsReadsAsTheWholePage) {
  const char16_t* const pages[] = {
      // Paragraphs and headings, closed and unclosed; a sentence without a full stop before a cut.
      u"<html><head><title>The news</title></head><body>\n<h1>Today's stories</h1>\n<p>The council met on "
      u"Tuesday.</p>\n<p>The mayor said that it could<p>He went home.\n<h2>The library</h2><p>She stayed.</p>"
      u"</body></html>\n",
      // Blocks inside blocks: a division, list items, table cells, a quotation and a form.
      u"<body><div class=\"story\"><p>The dog barked.</p><div><p>The cat slept.</p></div></div>\n<ul><li>The "
      u"first item is here<li>The second item is there.</ul><ol><li><p>I ate an apple.</p></ol>\n<table><tr><td>He "
      u"went home.<td>She stayed.<tr><td><p>They left.</p></table><blockquote><p>I read a book.</p></blockquote>"
      u"<form><p>Write your name.</p></form><center><p>The end.</p></center><dl><dt>A cat<dd>It sleeps.</dl>"
      u"<hr><address>The old house.</address></body>",
      // A font open across cuts.
      u"<body><font color=red><p>It was red.</p><p>It was blue.</p></font><font size=2><h3>A small "
      u"heading</h3><table><tr><td><p>A cell.</p><p>Another.</p></td></tr></table></font></body>",
      // Text kept as written: a script and a style holding tags, a comment, preformatted text,
      // attributes with markup and a translated TITLE attribute, references next to a cut.
      u"<body><script>if (a<b) document.write('<p>The script.</p>');</script><p>The first paragraph.</p><style>p "
      u"{ color: red } <p></style><!-- <p>An old paragraph.</p> --><p>The second paragraph.</p><pre>  He went\n"
      u"<p>  home.  </pre><p title=\"The tired dog\">The dog slept &amp; the cat ate.</p><p>Fish &lt; meat."
      u"&nbsp;</p><div><img alt=\"<p>\" src=a.png>The last words.</div></body>",
      // Inline elements holding blocks, then a block after an unclosed paragraph.
      u"<body><b><p>The boy ran.</p><p>The girl walked.</p></b><code><p>int main()</p><p>return zero</p></code>"
      u"<a href=\"/x\"><p>Read more.</p><p>Read less.</p></a><span><p>A span.</p><p>Two.</p></span><p>He ran."
      u"<div>She sat.</div></body>",
      // The blocks of HTML 5 around and between paragraphs, a list whose last items are left open
      // before their lists' end tags, and emphasis holding paragraphs.
      u"<body><header><nav><ul><li>The first item is here.</ul></nav></header><main><article><h1>The news</h1>"
      u"<section><p>The dog barked.</p><p>The cat slept.</section><figure><img src=a.png><figcaption>The old "
      u"house.</figcaption></figure><details><summary>He went home.</summary><p>She stayed.</p></details>"
      u"<aside><hgroup><h2>A small heading</h2><p>I read a book.</p></hgroup></aside></article></main>"
      u"<ul><li>The boy ran.<ul><li>The girl walked.</ul></li><li>They left.</ul><em><p>It was red.</p><p>It "
      u"was blue.</p></em><footer><p>The end.</p></footer></body>",
      // Text straight in the body, then blocks.
      u"The first words stand alone. They have no paragraph<p>The second paragraph has one.</p>Then more words"
      u"<div>A division.</div>",
  };
  zr::ComPtr<IDispatch> engine = StartProxyTranslationEngine("");
  ASSERT_TRUE(engine);
  size_t mostRunning = 0;
  for (const char16_t* page : pages) {
    auto wholeSource = zr::MakeObject<SrcHelper_String>(page);
    auto wholeSink = zr::MakeObject<SinkHelper_String>();
    std::u16string wholeErrors;
    // The translation runs while it is held.
    zr::ComPtr<IDispatch> held;
    RunBackgroundTranslation(engine.Get(), wholeSource.Get(), wholeSink.Get(), wholeErrors,
                             [&held](zr::ComPtr<IDispatch> translation) { held = std::move(translation); });
    auto partsSource = zr::MakeObject<SrcHelper_String>(page);
    auto partsSink = zr::MakeObject<SinkHelper_String>();
    std::u16string partsErrors;
    ASSERT_TRUE(RunPageTranslationInParts(
        engine.Get(), partsSource.Get(), partsSink.Get(), partsErrors,
        [&](const std::vector<zr::ComPtr<IDispatch>>& running) { mostRunning = std::max(mostRunning, running.size()); },
        4, 1));
    EXPECT_EQ(zr::Utf16ToUtf8(partsSink->Text()), zr::Utf16ToUtf8(wholeSink->Text())) << zr::Utf16ToUtf8(page);
    EXPECT_EQ(partsErrors, wholeErrors);
  }
  EXPECT_GT(mostRunning, 1u) << "the parts run at once";
}

// A real browser sends the '!' addresses and decodes the pages: Japanese in each presentation.
TEST_F(TranslatedPageTest, HeadlessChromiumShowsEachPresentationInJapanese) {
  if (access("/usr/bin/chromium", X_OK) != 0) GTEST_SKIP() << "chromium is not installed";
  const std::string profile = runtime_ + "/chromium";
  // Its home is its profile folder: chromium writes its crash-report folder (.config/chromium) into
  // the home even with a profile folder of its own, and the tests' home is not for it.
  struct Case {
    const char* mode;
    const char* japanese;  // UTF-8 in the page's DOM
  } cases[] = {
      {"TranslatePage!", "\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94"},  // りんご
      {"TranslatePageInterlinear!", "\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94"},
      {"TranslatePageHAndA!", "\xe7\x8a\xac"},  // 犬
  };
  auto dumpDom = [&](const std::string& address) {
    std::string dom;
    zr::testing::RunProgram({"/usr/bin/env", "HOME=" + profile, "/usr/bin/chromium", "--headless", "--no-sandbox",
                             "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile,
                             "--proxy-server=http://127.0.0.1:" + std::to_string(port_), "--dump-dom", address},
                            &dom);
    return dom;
  };
  for (const Case& c : cases) {
    std::string dom =
        dumpDom(std::string("http://") + c.mode +
                (std::string(c.mode) == "TranslatePageHAndA!" ? "origin.test/links.html" : "origin.test/apple.html"));
    EXPECT_NE(dom.find(c.japanese), std::string::npos) << c.mode << "\n" << dom;
  }
  // A page whose host is an IPv4 address, in the form the proxy writes into its pages.
  const std::string address = "http://" + BangAddress("TranslatePage|192.0.2.7/apple.html");
  std::string dom = dumpDom(address);
  EXPECT_NE(dom.find("\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94"), std::string::npos) << address << "\n" << dom;
  // The browser writes the host in small letters.
  EXPECT_NE(dom.find("zrcmd!translatepage!192.0.2.7.ipv4/apple.html"), std::string::npos) << dom;
}

TEST_F(TranslatedPageTest, AnEngineKilledInTheMiddleOfAPageGivesTheEnginesError) {
  for (const char* mode : {"TranslatePage!", "TranslatePageInterlinear!"}) {
    std::atomic<bool> killed{false};
    std::thread killer([&] {
      // The engine program appears when the page's engine is started; it is killed while it works:
      // well after its start (loading the preferences takes over half a second on a loaded
      // machine, and a kill then fails the start instead) and well before the page is done.
      if (!Within(30, [&] { return !ServerPids().empty(); })) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(3000));
      for (pid_t pid : ServerPids()) kill(pid, SIGKILL);
      killed = true;
    });
    std::string page = Exchange(port_, std::string("http://") + mode + "origin.test/long.html");
    killer.join();
    ASSERT_TRUE(killed) << mode;
    // Either the error page, or the page so far with the error after it.
    EXPECT_NE(page.find("The translation engine stopped before the page was translated."), std::string::npos)
        << mode << ": " << page.substr(0, 400) << " ... " << page.substr(page.size() > 400 ? page.size() - 400 : 0);
    ASSERT_TRUE(Within(10, [&] { return ServerPids().empty(); }));
  }
}

}  // namespace
