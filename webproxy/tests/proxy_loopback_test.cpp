// The proxy on loopback, driven by curl and by raw sockets (curl refuses the '!' that the proxy
// writes into addresses for browsers, so its requests use '|' and "%7C"), with a fixture origin server that is
// also the outer proxy (so that no name is ever resolved and nothing leaves this machine).
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/registry/temporary_registry.h"
#include "platform/kernel/code_pages.h"
#include "webproxy/error_pages.h"
#include "webproxy/http_message.h"
#include "webproxy/page_cache.h"
#include "webproxy/proxy_connection.h"
#include "webproxy/proxy_listener.h"
#include "webproxy/proxy_prefs.h"
#include "webproxy/proxy_state.h"
#include "webproxy/tests/fixture_origin.h"
#include "webproxy/url_fetcher.h"

extern char** environ;

namespace {

std::string PageText() {
  return "<html><head><title>Caf\xe9</title></head><body><p>Hello <a href=\"#end\">end</a></p></body></html>";
}

// The answers of the fixture origin by path.
std::map<std::string, std::string> OriginAnswers() {
  return {
      {"/page.html", "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=iso-8859-1\r\nContent-Length: " +
                         std::to_string(PageText().size()) + "\r\n\r\n" + PageText()},
      {"/plain.html", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + PageText()},
      // Says it is larger than a page the proxy translates (the fixture sends only the start).
      {"/huge.html", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000000\r\n\r\n" + PageText()},
      {"/image.png",
       "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n"
       "Content-Length: 6\r\n\r\n" +
           std::string("\x89PNG\0\1", 6)},
  };
}

// Runs a program (found on PATH) with the arguments and gives its standard output (its standard
// error is dropped).
std::string RunForOutput(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child;
  int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  if (spawned == 0) waitpid(child, nullptr, 0);
  return output;
}

// Sends raw bytes to the proxy and reads its whole answer.
std::string RawExchange(uint16_t port, const std::string& request) {
  zr::net::TcpStream stream = zr::net::ConnectTcp(zr::net::LoopbackAddress(), port, 5000);
  stream.SetTimeouts(30000, 30000);
  stream.SendAll(request);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = stream.Receive(buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  return answer;
}

class ProxyLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecentFetchTable::Instance().Clear();
    SetLastPageMode(kPageModeUntranslated);
    origin_.UseAsOuterProxy();
    listener_ = std::make_unique<ProxyListener>(0);
    port_ = listener_->WaitForPort(5000);
    ASSERT_GT(port_, 0);
    proxy_ = "http://127.0.0.1:" + std::to_string(port_);
  }
  void TearDown() override { listener_.reset(); }

  std::string Curl(const std::string& url, std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"curl", "-s", "-i", "--max-time", "30"});
    extra.insert(extra.end(), {"-x", proxy_, url});
    return RunForOutput(extra);
  }

  zr::TemporaryRegistry registry_;
  FixtureOrigin origin_{OriginAnswers()};
  std::unique_ptr<ProxyListener> listener_;
  int port_ = -1;
  std::string proxy_;
};

TEST_F(ProxyLoopbackTest, UntranslatedPageCarriesTheCommandScriptInUTF8) {
  std::string answer = Curl("http://origin.test/page.html", {"-A", "Mozilla/5.0"});
  EXPECT_EQ(answer.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << answer;
  EXPECT_NE(answer.find("Content-Type: text/html;charset=UTF-8\r\n"), std::string::npos) << answer;
  EXPECT_EQ(answer.find("Content-Length"), std::string::npos) << answer;
  EXPECT_NE(answer.find("<title>Café</title>"), std::string::npos) << answer;
  EXPECT_NE(answer.find("<BASE HREF=\"http://origin.test/page.html\">"), std::string::npos) << answer;
  EXPECT_NE(answer.find("window.open(\"http://zrcmd!origin.test/page.html\",\"ZRProxyCommands\""), std::string::npos)
      << answer;

  // What went upstream: the absolute address to the outer proxy, HTTP/1.0, the Host without
  // any prefix, the browser's connection headers left out and Connection: close added.
  std::vector<HTTPMessage> requests = origin_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].firstLine, "GET http://origin.test/page.html HTTP/1.0");
  EXPECT_EQ(requests[0].GetHeader("host"), "origin.test");
  EXPECT_EQ(requests[0].GetHeader("connection"), "close");
  EXPECT_FALSE(requests[0].HasHeader("proxy-connection"));
}

TEST_F(ProxyLoopbackTest, InternetExplorerAndNonPagesGetTheOriginsAnswerUnchanged) {
  std::string image = Curl("http://origin.test/image.png");
  EXPECT_NE(image.find("Set-Cookie: a=1\r\nSet-Cookie: b=2\r\n"), std::string::npos) << image;
  EXPECT_EQ(image.substr(image.size() - 6), std::string("\x89PNG\0\1", 6));
  std::string ie = Curl("http://origin.test/page.html", {"-A", "Mozilla/4.0 (compatible; MSIE 6.0)"});
  EXPECT_NE(ie.find("Content-Type: text/html; charset=iso-8859-1"), std::string::npos) << ie;
  EXPECT_NE(ie.find("Caf\xe9"), std::string::npos) << "passed through as the origin sent it";
}

TEST_F(ProxyLoopbackTest, TranslatedInitialModeRedirectsAndTheRedirectIsAnsweredFromTheRememberedFetch) {
  HTTPProxyMainPrefFile().SetDWORDValue("InitialPageTranslation", kPageModeTranslated);
  std::string redirect = Curl("http://origin.test/plain.html");
  EXPECT_EQ(redirect.rfind("HTTP/1.0 302 Moved Temporarily\r\n", 0), 0u) << redirect;
  EXPECT_NE(redirect.find("Location: http://TranslatePage!origin.test/plain.html\r\n"), std::string::npos) << redirect;

  // No engine is in the proxy yet: the translated page is the engine-start error page.
  std::string translated = Curl("http://TranslatePage%7Corigin.test/plain.html");
  EXPECT_NE(translated.find("Failed to start the Translation Engine"), std::string::npos) << translated;
  EXPECT_NE(translated.find("charset=UTF-8"), std::string::npos);
  EXPECT_EQ(origin_.Requests().size(), 1u) << "the redirected request used the remembered response";
}

TEST_F(ProxyLoopbackTest, CommandPageAndImagesAreServedByTheProxy) {
  std::string page = Curl("http://zrcmd%7CTranslatePage%7Corigin.test/page.html");
  EXPECT_NE(page.find("kTranslatePageDisabled.gif"), std::string::npos) << page;
  EXPECT_NE(page.find("Content-Type: text/html; charset=UTF-8"), std::string::npos) << page;
  std::string image = Curl("http://prxy|kOptions.gif/");
  EXPECT_NE(image.find("Content-Type: image/gif\r\n"), std::string::npos) << image;
  EXPECT_NE(image.find("GIF89a"), std::string::npos);
  EXPECT_TRUE(origin_.Requests().empty()) << "neither went upstream";
}

TEST_F(ProxyLoopbackTest, OptionsCommandAnswersTheRestOfItsAddress) {
  std::string page =
      Curl("http://ShowOptionsDlg%7Czrcmd%7CTranslatePage%7Corigin.test/page.html", {"-e", "http://evil.test/"});
  EXPECT_NE(page.find("kTranslatePageDisabled.gif"), std::string::npos) << page;
  EXPECT_TRUE(origin_.Requests().empty());
}

TEST_F(ProxyLoopbackTest, UnreachableOriginGivesTheTimedOutPageInSpanishUTF8) {
  UILanguageState::Instance().Change(kUILanguageSpanish);
  HTTPProxyMainPrefFile().SetDWORDValue("OuterProxyPort", 1);  // nobody listens there
  std::string answer = Curl("http://TranslatePage%7Corigin.test/page.html");
  UILanguageState::Instance().Change(kUILanguageEnglish);
  EXPECT_EQ(answer.rfind("HTTP/1.0 502 Bad Gateway\r\n", 0), 0u) << answer;
  EXPECT_NE(answer.find("Agotado el tiempo de conexión"), std::string::npos) << answer;
}

TEST_F(ProxyLoopbackTest, RequestsThatWouldReachThisMachineOrTunnelAreRefused) {
  HTTPProxyMainPrefFile().SetDWORDValue("GoThroughOuterProxy", 0);
  struct Case {
    const char* name;
    std::string request;
  } cases[] = {
      {"direct fetch of a loopback address",
       "GET http://127.0.0.1:" + std::to_string(origin_.Port()) + "/page.html HTTP/1.0\r\n\r\n"},
      {"the proxy itself", "GET http://127.0.0.1:" + std::to_string(port_) + "/x HTTP/1.0\r\n\r\n"},
      {"CONNECT", "CONNECT origin.test:443 HTTP/1.0\r\n\r\n"},
      {"origin-form command from a page's origin",
       "GET /TranslatePage!intranet/ HTTP/1.0\r\nHost: origin.test:" + std::to_string(port_) + "\r\n\r\n"},
      {"origin-form that is no command",
       "GET /page.html HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n"},
      {"another scheme", "GET ftp://origin.test/ HTTP/1.0\r\n\r\n"},
  };
  for (const Case& c : cases) {
    std::string answer = RawExchange(static_cast<uint16_t>(port_), c.request);
    EXPECT_EQ(answer.rfind("HTTP/1.0 403 Forbidden\r\n", 0), 0u) << c.name << "\n" << answer;
    EXPECT_NE(answer.find("Unknown Error"), std::string::npos) << c.name;
  }
  EXPECT_TRUE(origin_.Requests().empty());

  // The proxy's own command address asked of the proxy by its own name is served.
  std::string image =
      RawExchange(static_cast<uint16_t>(port_),
                  "GET /prxy!kOptions.gif HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n");
  EXPECT_EQ(image.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << image;
}

TEST_F(ProxyLoopbackTest, OuterProxyThatIsThisProxyIsRefusedInsteadOfLooping) {
  HTTPProxyMainPrefFile prefs;
  prefs.SetDWORDValue("OuterProxyPort", static_cast<DWORD>(port_));
  std::string answer = Curl("http://origin.test/page.html");
  EXPECT_NE(answer.find("Connection Timed Out"), std::string::npos) << answer;
}

TEST_F(ProxyLoopbackTest, OversizedAndMalformedRequestsGetTheGenericPageAsBadRequests) {
  std::string oversized = "GET http://origin.test/page.html HTTP/1.0\r\n";
  while (oversized.size() <= HTTPMessage::kMaxHeadBytes) oversized += "X-Filler: " + std::string(200, 'x') + "\r\n";
  for (const std::string& request : {oversized + "\r\n", std::string("hello\r\n\r\n")}) {
    std::string answer = RawExchange(static_cast<uint16_t>(port_), request);
    EXPECT_EQ(answer.rfind("HTTP/1.0 400 Bad Request\r\n", 0), 0u) << answer.substr(0, 200);
    EXPECT_NE(answer.find("If this problem persists"), std::string::npos) << answer.substr(0, 200);
  }
  EXPECT_TRUE(origin_.Requests().empty());
}

TEST_F(ProxyLoopbackTest, PostBodiesGoUpstreamAndOversizedOnesAreRefusedUnread) {
  std::string answer = Curl("http://origin.test/form", {"--data", "a=1&b=2"});
  EXPECT_NE(answer.find("no such page"), std::string::npos) << "the origin's 404 passes through";
  ASSERT_EQ(origin_.Requests().size(), 1u);
  EXPECT_EQ(origin_.Requests()[0].firstLine, "POST http://origin.test/form HTTP/1.0");
  EXPECT_EQ(origin_.BodyStarts()[0], "a=1&b=2");

  std::string refused = RawExchange(static_cast<uint16_t>(port_),
                                    "POST http://origin.test/form HTTP/1.0\r\nContent-Length: 999999999\r\n\r\nx");
  EXPECT_NE(refused.find("If this problem persists"), std::string::npos) << refused;
  EXPECT_EQ(origin_.Requests().size(), 1u);
}

// Connections that send `first` and then one more byte at a time (their request heads, unless
// `first` is a whole head), from a thread of their own, until the test ends.
class DrippingClients {
 public:
  DrippingClients(uint16_t port, size_t count, std::chrono::milliseconds pause, const std::string& first = "G") {
    for (size_t i = 0; i < count; ++i) {
      streams_.push_back(zr::net::ConnectTcp(zr::net::LoopbackAddress(), port, 5000));
      streams_.back().SendAll(first);
    }
    thread_ = std::thread([this, pause] {
      std::unique_lock lock(mutex_);
      while (!stop_.wait_for(lock, pause, [this] { return stopping_; }))
        for (zr::net::TcpStream& stream : streams_) stream.SendAll("E");
    });
  }
  ~DrippingClients() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
  }
  // Whether the proxy has closed the connection (waits up to timeoutMs for its end).
  bool Closed(size_t index, unsigned timeoutMs) {
    std::lock_guard lock(mutex_);
    streams_[index].SetTimeouts(timeoutMs, 0);
    char byte;
    return streams_[index].Receive(&byte, 1) == 0;
  }
  // What the proxy answered before it closed the connection (waits up to timeoutMs for each part
  // of it); nullopt when the connection did not end.
  std::optional<std::string> Answer(size_t index, unsigned timeoutMs) {
    std::lock_guard lock(mutex_);
    streams_[index].SetTimeouts(timeoutMs, 0);
    std::string answer;
    char buffer[4096];
    for (;;) {
      const ssize_t n = streams_[index].Receive(buffer, sizeof buffer);
      if (n == 0) return answer;
      if (n < 0) return std::nullopt;
      answer.append(buffer, static_cast<size_t>(n));
    }
  }

 private:
  std::vector<zr::net::TcpStream> streams_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

TEST_F(ProxyLoopbackTest, SlowClientsInEverySlotGiveWayToANewConnection) {
  // Every slot is held by a client that sends its head one byte every 200 ms.
  DrippingClients drippers(static_cast<uint16_t>(port_), ConnectionLimits{}.maxConnections,
                           std::chrono::milliseconds(200));
  const std::string request = "GET http://prxy|kOptions.gif/ HTTP/1.0\r\n\r\n";
  for (int i = 0; i < 3; ++i) {
    std::string served = RawExchange(static_cast<uint16_t>(port_), request);
    EXPECT_EQ(served.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << "request " << i << ": " << served;
  }
  // The oldest slow client made room (a later request takes the place an earlier one left, or
  // that of the next slow client when the earlier one has not quite ended); the newest ones still
  // hold their slots.
  EXPECT_TRUE(drippers.Closed(0, 5000));
  EXPECT_FALSE(drippers.Closed(ConnectionLimits{}.maxConnections - 1, 300));
}

TEST_F(ProxyLoopbackTest, AHeadThatDoesNotComeWholeInTimeClosesTheConnection) {
  listener_.reset();
  listener_ = std::make_unique<ProxyListener>(0, ConnectionLimits{64, 500});
  port_ = listener_->WaitForPort(5000);
  ASSERT_GT(port_, 0);
  // A byte every 50 ms: never idle for long, but the head is not whole after 500 ms.
  DrippingClients dripper(static_cast<uint16_t>(port_), 1, std::chrono::milliseconds(50));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(dripper.Closed(0, 10000)) << "closed without an answer";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
  // A request that comes whole in time is served.
  std::string served = RawExchange(static_cast<uint16_t>(port_), "GET http://prxy|kOptions.gif/ HTTP/1.0\r\n\r\n");
  EXPECT_EQ(served.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << served;
}

// Fault fixed: a request body was read whole into memory before anything went upstream. It goes
// upstream as it comes: the origin has the request while the browser is still sending its body.
TEST_F(ProxyLoopbackTest, APostBodyGoesUpstreamAsItComes) {
  zr::net::TcpStream browser = zr::net::ConnectTcp(zr::net::LoopbackAddress(), static_cast<uint16_t>(port_), 5000);
  ASSERT_TRUE(browser.SendAll("POST http://origin.test/form HTTP/1.0\r\nContent-Length: 20\r\n\r\nfirst half"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (origin_.Requests().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(origin_.Requests().size(), 1u) << "the origin has the request before the body is whole";
  EXPECT_EQ(origin_.Requests()[0].firstLine, "POST http://origin.test/form HTTP/1.0");
  ASSERT_TRUE(browser.SendAll("and second"));
  browser.SetTimeouts(30000, 30000);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = browser.Receive(buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  EXPECT_NE(answer.find("no such page"), std::string::npos) << "the origin's 404 passes through: " << answer;
}

// Fault fixed: a connection counted as served once its head was in, and a body could take as long
// as it liked, so POSTs that dripped their bodies held every slot and no other request was
// answered. A body is held to the head's deadline and then a rate floor, and until it is whole its
// connection gives its slot to a new one, as a connection still sending its head does.
TEST_F(ProxyLoopbackTest, DrippingPostBodiesAreCutAndGiveWayToOtherRequests) {
  listener_.reset();
  listener_ = std::make_unique<ProxyListener>(0, ConnectionLimits{4, 500});
  port_ = listener_->WaitForPort(5000);
  ASSERT_GT(port_, 0);
  const std::string head = "POST http://origin.test/form HTTP/1.0\r\nContent-Length: 100000\r\n\r\n";
  {
    // Every slot is held by a POST whose body comes a byte every 200 ms.
    DrippingClients drippers(static_cast<uint16_t>(port_), 4, std::chrono::milliseconds(200), head);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 3; ++i) {
      const std::string served =
          RawExchange(static_cast<uint16_t>(port_), "GET http://prxy|kOptions.gif/ HTTP/1.0\r\n\r\n");
      EXPECT_EQ(served.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << "request " << i << ": " << served;
    }
  }
  // Without other requests about, a dripping body is cut once it falls behind the rate floor.
  DrippingClients dripper(static_cast<uint16_t>(port_), 1, std::chrono::milliseconds(200), head);
  const auto start = std::chrono::steady_clock::now();
  const std::optional<std::string> answer = dripper.Answer(0, 20000);
  ASSERT_TRUE(answer.has_value()) << "cut";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(answer->empty() || answer->rfind("HTTP/1.0 5", 0) == 0) << "an error page at most: " << *answer;
}

TEST_F(ProxyLoopbackTest, ConnectionsBeyondTheLimitAreClosedWhenEverySlotServesARequest) {
  // Two slots, both serving a request whose upstream answer never comes.
  listener_.reset();
  listener_ = std::make_unique<ProxyListener>(0, ConnectionLimits{2, 10000});
  port_ = listener_->WaitForPort(5000);
  ASSERT_GT(port_, 0);
  zr::net::TcpListener silent;
  ASSERT_TRUE(silent.Bind(0, 1, 4));
  HTTPProxyMainPrefFile().SetDWORDValue("OuterProxyPort", silent.Port());
  std::vector<zr::net::TcpStream> busy;
  for (int i = 0; i < 2; ++i) {
    busy.push_back(zr::net::ConnectTcp(zr::net::LoopbackAddress(), static_cast<uint16_t>(port_), 5000));
    busy.back().SendAll("GET http://origin.test/page.html HTTP/1.0\r\n\r\n");
  }
  zr::net::TcpStream upstream[2] = {silent.Accept(), silent.Accept()};  // both requests are being served
  std::string beyond = RawExchange(static_cast<uint16_t>(port_), "GET http://prxy|kOptions.gif/ HTTP/1.0\r\n\r\n");
  EXPECT_EQ(beyond, "") << "closed without an answer";
  busy.front().Close();
  upstream[0].Close();  // that request ends, and its slot is free again
  std::string served;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (served.empty() && std::chrono::steady_clock::now() < deadline)
    served = RawExchange(static_cast<uint16_t>(port_), "GET http://prxy|kOptions.gif/ HTTP/1.0\r\n\r\n");
  EXPECT_EQ(served.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
  silent.Stop();
}

TEST_F(ProxyLoopbackTest, StopEndsConnectionsThatWaitForTheirRequest) {
  zr::net::TcpStream idle = zr::net::ConnectTcp(zr::net::LoopbackAddress(), static_cast<uint16_t>(port_), 5000);
  ASSERT_TRUE(idle.IsOpen());
  idle.SendAll("GET http://origin.test/");  // an unfinished head
  listener_->Stop();
  char byte;
  EXPECT_LE(idle.Receive(&byte, 1), 0) << "ended without an answer";
  listener_.reset();
  EXPECT_EQ(ServerPort(), -1);
}

TEST_F(ProxyLoopbackTest, AClientOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root; PeerIsAllowedTest covers the decision";
  const std::string request = "GET http://prxy|kOptions.gif/ HTTP/1.0\r\n\r\n";
  pid_t child = fork();
  if (child == 0) {
    // As "nobody": the proxy closes the connection without a word.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    std::string answer = RawExchange(static_cast<uint16_t>(port_), request);
    _exit(answer.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the other user got an answer; 2: could not become another user";
  EXPECT_EQ(RawExchange(static_cast<uint16_t>(port_), request).rfind("HTTP/1.0 200 OK", 0), 0u)
      << "this user is served";
}

// A real browser: it sends the '!' of the addresses the proxy writes, and shows the pages.
TEST_F(ProxyLoopbackTest, HeadlessChromiumShowsPagesThroughTheProxy) {
  if (access("/usr/bin/chromium", X_OK) != 0) GTEST_SKIP() << "chromium is not installed";
  char profile[] = "/tmp/zr-chromium-XXXXXX";
  ASSERT_NE(mkdtemp(profile), nullptr);
  // Its home is its profile folder: chromium writes its crash-report folder (.config/chromium) into
  // the home even with a profile folder of its own, and the tests' home is not for it.
  auto dumpDom = [&](const std::string& url) {
    return RunForOutput({"/usr/bin/env", "HOME=" + std::string(profile), "/usr/bin/chromium", "--headless",
                         "--no-sandbox", "--disable-gpu", "--no-first-run", "--user-data-dir=" + std::string(profile),
                         "--proxy-server=" + proxy_, "--dump-dom", url});
  };
  std::string page = dumpDom("http://origin.test/page.html");
  EXPECT_NE(page.find("<title>Café</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("<base href=\"http://origin.test/page.html\">"), std::string::npos) << page;
  EXPECT_NE(page.find("http://zrcmd!origin.test/page.html"), std::string::npos) << page;

  std::string command = dumpDom("http://zrcmd!TranslatePage!origin.test/page.html");
  EXPECT_NE(command.find("kTranslatePageDisabled.gif"), std::string::npos) << command;

  HTTPProxyMainPrefFile().SetDWORDValue("InitialPageTranslation", kPageModeTranslated);
  std::string redirected = dumpDom("http://origin.test/plain.html");
  EXPECT_NE(redirected.find("Failed to start the Translation Engine"), std::string::npos)
      << "the redirect to the '!' address was followed: " << redirected;
  std::filesystem::remove_all(profile);
}

TEST_F(ProxyLoopbackTest, APageTooLargeToTranslateComesUntranslatedWithANote) {
  // No engine is registered here: a page that tried to translate would get the engine-start page.
  std::string answer = Curl("http://TranslatePage%7Corigin.test/huge.html", {"-A", "Mozilla/5.0"});
  EXPECT_EQ(answer.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << answer;
  EXPECT_NE(answer.find("this page is larger than 4 MB and is shown untranslated"), std::string::npos) << answer;
  EXPECT_NE(answer.find("<p>Hello <a href="), std::string::npos) << answer;
  EXPECT_EQ(answer.find("Failed to start the Translation Engine"), std::string::npos) << answer;
}

TEST_F(ProxyLoopbackTest, APageStoredInThePageCacheIsServedByItsNameAndAMissingOneGetsItsErrorPage) {
  std::u16string name;
  ASSERT_TRUE(GetProxyPageCache().SetPage(u"<html><body><p>Stored \u732B</p></body></html>", u"utf-8",
                                          u"http://stored.test/a.html", name));
  std::string address = zr::Utf16ToUtf8(name);
  for (char& c : address)
    if (c == '|') c = '!';
  // Through the browser's '!' address; the stored page never goes to the network.
  std::string answer = RawExchange(static_cast<uint16_t>(port_), "GET http://UnTranslated!" + address +
                                                                     " HTTP/1.0\r\nUser-Agent: Mozilla/5.0\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
  EXPECT_NE(answer.find("<p>Stored \xe7\x8c\xab</p>"), std::string::npos) << answer;
  EXPECT_TRUE(origin_.Requests().empty());

  std::string missing = RawExchange(static_cast<uint16_t>(port_),
                                    "GET http://UnTranslated!ZRPagewright!00000000-0000-0000-0000-000000000000!x/ "
                                    "HTTP/1.0\r\n\r\n");
  EXPECT_NE(missing.find(BuildErrorPage(ErrorPage::kNotInPageCache, CurrentUILanguage())), std::string::npos)
      << missing;
}

TEST(PeerIsAllowedTest, OnlyTheUserRunningTheProxy) {
  uid_t self = 1000;
  EXPECT_TRUE(PeerIsAllowed(1000u, self));
  EXPECT_FALSE(PeerIsAllowed(1001u, self)) << "another user on this machine";
  EXPECT_FALSE(PeerIsAllowed(0u, self)) << "root is another user too";
  EXPECT_FALSE(PeerIsAllowed(std::nullopt, self)) << "a peer whose socket cannot be found";
}

}  // namespace
