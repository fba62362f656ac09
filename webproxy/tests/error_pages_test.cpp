// The error pages: languages, escaping and the bytes on the socket.
#include "webproxy/error_pages.h"

#include <gtest/gtest.h>

#include <thread>

#include "webproxy/proxy_errors.h"
#include "webproxy/url_fetcher.h"

namespace {

// Follows a failure from exception to socket in three separate steps. ErrorAnswerFor turns an
// exception into a page, a status and the engine's text; BuildErrorPage renders a page in a
// language; SendErrorPage puts the status line and charset header in front of a body. The tests
// share no state, so they can run in any order.
TEST(ErrorPagesTest, EachPageInEachLanguageDeclaresUTF8) {
  // Language 7 expects the same Spanish text as 2, so a number other than 0, 1 and 2 still gets a
  // page. The not-in-cache page is expected in English even for language 2.
  struct Case {
    ErrorPage page;
    int language;
    const char* text;
  } cases[] = {
      {ErrorPage::kConnectionTimedOut, 0, "Connection Timed Out"},
      {ErrorPage::kConnectionTimedOut, 1, "接続タイムアウト"},
      {ErrorPage::kConnectionTimedOut, 2, "Agotado el tiempo de conexión"},
      {ErrorPage::kConnectionTimedOut, 7, "Agotado el tiempo de conexión"},
      {ErrorPage::kNotInPageCache, 2, "The page specified by the CLSID"},
      {ErrorPage::kGeneric, 0, "If this problem persists"},
      {ErrorPage::kGeneric, 1, "詳細不明エラー"},
      {ErrorPage::kEngineStartFailed, 0, "Failed to start the Translation Engine"},
      {ErrorPage::kEngineError, 2, "La máquina de traducción generó un error:"},
  };
  for (const Case& c : cases) {
    std::string page = BuildErrorPage(c.page, c.language);
    EXPECT_NE(page.find(c.text), std::string::npos) << c.text;
    EXPECT_NE(page.find("charset=UTF-8"), std::string::npos);
  }
}

TEST(ErrorPagesTest, EngineTextIsEscaped) {
  // The engine's text goes in as UTF-16 and is looked for as UTF-8: markup characters become
  // entities, while the dash and the ü stay themselves.
  std::string page = BuildErrorPage(ErrorPage::kEngineError, 0, u"<b>bad</b> & \"x\" — ü");
  EXPECT_NE(page.find("&lt;b&gt;bad&lt;/b&gt; &amp; &quot;x&quot; — ü"), std::string::npos);
  // A page holding both the escaped and the raw text would pass the check above, so the raw tag is
  // ruled out separately.
  EXPECT_EQ(page.find("<b>bad"), std::string::npos);
}

TEST(ErrorPagesTest, EachFailureGetsItsPageWithItsRealStatus) {
  using Fetcher = SimpleURLFetcher;
  // Wrapping the failures in exception_ptr lets one table hold unrelated types. For
  // FailedToConnectException the second argument changes only the status, from 502 to 504, and not
  // the page; bad_alloc shows that a standard exception gets a 500.
  struct Case {
    std::exception_ptr failure;
    ErrorPage page;
    const char* status;
  } cases[] = {
      {std::make_exception_ptr(BadRequest("no request line")), ErrorPage::kGeneric, "400 Bad Request"},
      {std::make_exception_ptr(MessageTooLarge("head")), ErrorPage::kGeneric, "400 Bad Request"},
      {std::make_exception_ptr(HeaderLineTooLong()), ErrorPage::kGeneric, "400 Bad Request"},
      {std::make_exception_ptr(RequestRefused("CONNECT")), ErrorPage::kGeneric, "403 Forbidden"},
      {std::make_exception_ptr(Fetcher::CLSIDNoLongerInCache()), ErrorPage::kNotInPageCache, "404 Not Found"},
      {std::make_exception_ptr(Fetcher::FailedToConnectException("origin.test")), ErrorPage::kConnectionTimedOut,
       "502 Bad Gateway"},
      {std::make_exception_ptr(Fetcher::FailedToConnectException("origin.test", true)), ErrorPage::kConnectionTimedOut,
       "504 Gateway Timeout"},
      {std::make_exception_ptr(CannotStartEngineException()), ErrorPage::kEngineStartFailed, "502 Bad Gateway"},
      {std::make_exception_ptr(ExceptionFromEngine(u"no dictionary")), ErrorPage::kEngineError, "502 Bad Gateway"},
      {std::make_exception_ptr(SocketFailure()), ErrorPage::kGeneric, "500 Internal Server Error"},
      {std::make_exception_ptr(std::bad_alloc()), ErrorPage::kGeneric, "500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    ErrorAnswer answer = ErrorAnswerFor(c.failure);
    EXPECT_EQ(answer.page, c.page) << c.status;
    // Both sides are C strings, so EXPECT_EQ would compare their addresses and not their
    // characters.
    EXPECT_STREQ(answer.status, c.status);
  }
  EXPECT_EQ(ErrorAnswerFor(std::make_exception_ptr(ExceptionFromEngine(u"no dictionary"))).engineText,
            u"no dictionary");
}

TEST(ErrorPagesTest, SentWithAStatusLineAndACharsetHeader) {
  zr::net::TcpListener listener;
  // Port 0 lets the system choose a free port, which the client then takes from listener.Port().
  ASSERT_TRUE(listener.Bind(0, 1, 1));
  // Connecting before Accept works on one thread because the system completes the connection in
  // the listener's queue.
  zr::net::TcpStream client = zr::net::ConnectTcp(zr::net::LoopbackAddress(), listener.Port(), 5000);
  zr::net::TcpStream server = listener.Accept();
  SendErrorPage(server, "<p>x</p>", "403 Forbidden");
  std::string received;
  char buffer[1024];
  // server is still in scope while this loop reads, so the end of the data cannot come from its
  // destructor.
  for (ssize_t n; (n = client.Receive(buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  // The head has no Content-Length: under HTTP/1.0 the end of the connection marks the end of the
  // body.
  EXPECT_EQ(received, "HTTP/1.0 403 Forbidden\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n<p>x</p>");
}

}  // namespace
