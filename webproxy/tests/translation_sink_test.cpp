// The translated page's sink on a loopback socket: the engine's pieces come out as one page in
// UTF-8 after the page's head, with the command script and its META charset relabelled; an error
// text follows the page outside its open elements; a page abandoned before its first byte sends
// nothing, so the connection can still answer with an error page.
#include "webproxy/translation_sink.h"

#include <gtest/gtest.h>

#include "platform/net/tcp.h"

namespace {

class TranslationSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(listener_.Bind(0, 1, 4));
    browser_ = zr::net::ConnectTcp(zr::net::LoopbackAddress(), listener_.Port(), 5000);
    proxySide_ = listener_.Accept();
    ASSERT_TRUE(browser_.IsOpen() && proxySide_.IsOpen());
    browser_.SetTimeouts(10000, 10000);
    response_.firstLine = "HTTP/1.0 200 OK";
    response_.SetHeader("content-type", "text/html; charset=Shift_JIS");
    response_.SetHeader("content-length", "1234");
  }
  // Everything the browser got once the proxy's side has ended.
  std::string Received() {
    proxySide_.Shutdown();
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = browser_.Receive(buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    return answer;
  }
  static void Write(ProxyTranslationSink& sink, const std::u16string& text) {
    BSTR piece = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    EXPECT_EQ(sink.WriteCharacters(piece), S_OK);
    SysFreeString(piece);
  }

  zr::net::TcpListener listener_;
  zr::net::TcpStream browser_, proxySide_;
  HTTPMessage response_;
};

TEST_F(TranslationSinkTest, PiecesBecomeOnePageInUTF8AfterItsHead) {
  auto sink = zr::MakeObject<ProxyTranslationSink>(proxySide_, response_);
  sink->SetStartOfBodyText(u"<script>bar()</script>");
  PageAddresses addresses;
  addresses.documentURL = u"http://origin.test/a.html";
  sink->SetAddresses(addresses);
  sink->Start();
  // A tag split between two pieces, and text arriving after the thread has waited.
  for (std::u16string piece :
       {u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></he",
        u"ad><body><p>\u732B\u304C\u3044\u308B\u3002</p>", u"", u"</body></html>"})
    Write(*sink, piece);
  sink->EndOfText();
  EXPECT_TRUE(sink->WaitForOutputThread());
  std::string page = Received();
  EXPECT_EQ(page.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("Content-Type: text/html;charset=UTF-8\r\n"), std::string::npos) << page;
  EXPECT_EQ(page.find("Content-Length"), std::string::npos) << "the translation's length is not the origin's";
  EXPECT_NE(page.find("CHARSET=utf-8\""), std::string::npos) << page;
  EXPECT_EQ(page.find("Shift_JIS"), std::string::npos) << page;
  EXPECT_NE(page.find("<script>bar()</script>"), std::string::npos) << page;
  EXPECT_NE(page.find("<p>\xE7\x8C\xAB\xE3\x81\x8C\xE3\x81\x84\xE3\x82\x8B\xE3\x80\x82</p>"), std::string::npos)
      << page;  // 猫がいる。
  EXPECT_NE(page.find("<BASE HREF=\"http://origin.test/a.html\">"), std::string::npos) << page;
}

TEST_F(TranslationSinkTest, AnErrorTextFollowsThePageOutsideItsOpenElements) {
  auto sink = zr::MakeObject<ProxyTranslationSink>(proxySide_, response_);
  sink->Start();
  Write(*sink, u"<html><body><table><tr><td>\u732B");
  sink->SetErrorText(u"\u30A8\u30E9\u30FC");
  sink->EndOfText();
  EXPECT_TRUE(sink->WaitForOutputThread());
  std::string page = Received();
  size_t close = page.find(kCloseOpenElements);
  ASSERT_NE(close, std::string::npos) << page;
  EXPECT_LT(page.find("\xE7\x8C\xAB"), close);
  EXPECT_EQ(page.substr(close + strlen(kCloseOpenElements)), "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC");
}

TEST_F(TranslationSinkTest, APageAbandonedBeforeItsFirstByteSendsNothing) {
  {
    auto sink = zr::MakeObject<ProxyTranslationSink>(proxySide_, response_);
    sink->Start();
    EXPECT_TRUE(sink->AbandonUnlessSent());
    Write(*sink, u"<html><body>late text that must not be sent</body></html>");
    sink->EndOfText();
    sink->WaitForOutputThread();
  }
  EXPECT_EQ(Received(), "");
}

TEST_F(TranslationSinkTest, APageThatHasStartedCannotBeAbandoned) {
  auto sink = zr::MakeObject<ProxyTranslationSink>(proxySide_, response_);
  sink->Start();
  std::u16string words = u"<html><body>";
  for (int i = 0; i < 100; ++i) words += u"xxxx ";
  Write(*sink, words);
  // The writer sends every 128 bytes: wait for the first block to reach the browser.
  char first[16];
  ASSERT_GT(browser_.Receive(first, sizeof first), 0);
  EXPECT_FALSE(sink->AbandonUnlessSent());
  sink->EndOfText();
  EXPECT_TRUE(sink->WaitForOutputThread());
  EXPECT_NE((std::string(first, 16) + Received()).find("xxxx"), std::string::npos);
}

}  // namespace
