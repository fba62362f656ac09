// Reading request and response heads, and writing header lines.
#include "webproxy/http_message.h"

#include <gtest/gtest.h>

#include <vector>

#include "webproxy/proxy_errors.h"
#include "webproxy/tests/page_io_fixtures.h"

namespace {

// Hands out scripted blocks, then the end.
class BlockSource : public HeadSource {
 public:
  explicit BlockSource(std::vector<std::string> blocks) : blocks_(std::move(blocks)) {}
  // Gives at most one scripted block per call, so a block's end is a read boundary for the parser.
  // A block longer than the buffer is spread over several calls, its remainder staying at the
  // front until it is used up. Scripted blocks must not be empty: the count of 0 would read as the
  // end of the input.
  ssize_t ReadBlock(char* buffer, size_t length) override {
    if (next_ == blocks_.size()) return 0;
    std::string& block = blocks_[next_];
    size_t count = std::min(length, block.size());
    block.copy(buffer, count);
    block.erase(0, count);
    if (block.empty()) ++next_;
    return static_cast<ssize_t>(count);
  }

 private:
  std::vector<std::string> blocks_;
  size_t next_ = 0;
};

// Each read gives -1, as a failed socket does, which ReadRequest has to tell apart from 0, the
// ordinary end.
class FailingSource : public HeadSource {
 public:
  ssize_t ReadBlock(char*, size_t) override { return -1; }
};

// Parses a head given as one block; body, if not null, receives the bytes ReadRequest had read
// beyond the head. Tests that care about read boundaries build a BlockSource themselves.
HTTPMessage Read(const std::string& head, std::string* body = nullptr) {
  BlockSource source({head});
  HTTPMessage message;
  std::string rest = message.ReadRequest(source);
  if (body) *body = rest;
  return message;
}

TEST(HTTPMessageTest, RequestLinesAreTakenApart) {
  // The port is 80 when the address names none, and a run of spaces separates like one. %7C is
  // decoded in host but kept in url. An origin-form target loses its leading slash in both url and
  // path. A line that cannot be split leaves the fields empty without throwing, and firstLine
  // still holds it.
  struct Case {
    const char* line;
    const char* method;
    const char* url;
    const char* version;
    const char* host;
    const char* path;
    int port;
    bool originForm;
  } cases[] = {
      {"GET http://host/a HTTP/1.0", "GET", "http://host/a", "HTTP/1.0", "host", "/a", 80, false},
      {"GET /prxy|kOptions.gif HTTP/1.0", "GET", "prxy|kOptions.gif", "HTTP/1.0", "", "prxy|kOptions.gif", 80, true},
      {"GET http://host:8081/", "GET", "http://host:8081/", "", "host", "/", 8081, false},
      {"POST   http://TranslatePage%7Corigin/x   HTTP/1.1", "POST", "http://TranslatePage%7Corigin/x", "HTTP/1.1",
       "TranslatePage|origin", "/x", 80, false},
      {"NONSENSE", "", "", "", "", "", 80, false},
  };
  for (const Case& c : cases) {
    HTTPMessage m = Read(std::string(c.line) + "\r\n\r\n");
    EXPECT_EQ(m.firstLine, c.line);
    EXPECT_EQ(m.method, c.method) << c.line;
    EXPECT_EQ(m.url, c.url) << c.line;
    EXPECT_EQ(m.version, c.version) << c.line;
    EXPECT_EQ(m.host, c.host) << c.line;
    EXPECT_EQ(m.path, c.path) << c.line;
    EXPECT_EQ(m.port, c.port) << c.line;
    EXPECT_EQ(m.originForm, c.originForm) << c.line;
  }
}

TEST(HTTPMessageTest, HeadersKeepTheFirstValueForLookupAndEveryValueForWriting) {
  // The space before a value is dropped but the space after it is kept, and a line without a colon
  // is skipped.
  HTTPMessage m =
      Read("GET http://h/ HTTP/1.0\r\nAccept: a\r\nACCEPT: b\r\nX-Test:   v  \r\nno colon here\r\nEmpty:\r\n\r\n");
  EXPECT_EQ(m.GetHeader("accept"), "a");
  EXPECT_EQ(m.GetHeader("Accept"), "a");
  EXPECT_EQ(m.GetHeader("x-test"), "v  ");
  // GetHeader gives an empty string for a missing header, so only HasHeader can tell it from one
  // sent without a value.
  EXPECT_TRUE(m.HasHeader("empty"));
  EXPECT_EQ(m.GetHeader("missing"), "");
  StringWriter writer;
  m.WriteHeaders(writer);
  // The writer gathers bytes before it passes them to SendBlock, so sent may lag behind until
  // Flush.
  writer.Flush();
  // Headers are written grouped by name in alphabetical order, not as read: Empty precedes X-Test
  // although it arrived later.
  EXPECT_EQ(writer.sent, "Accept: a\r\nAccept: b\r\nEmpty: \r\nX-Test: v  \r\n");
}

TEST(HTTPMessageTest, HeadSplitAcrossBlocksAndTheBodyStartAreRead) {
  std::string body;
  // The blocks break inside CR LF pairs, once after the request line and once in the closing blank
  // line. The third block completes the head, so its ab is returned while cde stays in the source,
  // whatever Content-Length says.
  BlockSource source({"GET http://h/ HTTP/1.0\r", "\nHost: h\r\nContent-Length: 5\r\n\r", "\nab", "cde"});
  HTTPMessage m;
  body = m.ReadRequest(source);
  EXPECT_EQ(m.GetHeader("host"), "h");
  EXPECT_EQ(m.GetHeader("content-length"), "5");
  EXPECT_EQ(body, "ab") << "only the bytes of the block that held the blank line";
}

TEST(HTTPMessageTest, ABrowserThatClosesEarlyLeavesWhatWasRead) {
  std::string rest;
  // Input that ends without a blank line is not an error: finished lines are parsed and the
  // unfinished one comes back as the rest.
  HTTPMessage m = Read("GET http://h/ HTTP/1.0\r\nHost: h\r\nPartial", &rest);
  EXPECT_EQ(m.GetHeader("host"), "h");
  EXPECT_EQ(rest, "Partial");
}

TEST(HTTPMessageTest, OversizedHeadsAndFailingSourcesAreRefused) {
  // The head outgrows kMaxHeadBytes without ever reaching a blank line, so the size alone has to
  // stop the reading.
  std::string huge = "GET http://h/ HTTP/1.0\r\n";
  while (huge.size() <= HTTPMessage::kMaxHeadBytes) huge += "X-Filler: " + std::string(100, 'x') + "\r\n";
  BlockSource source({huge});
  HTTPMessage m;
  EXPECT_THROW(m.ReadRequest(source), MessageTooLarge);
  FailingSource failing;
  EXPECT_THROW(m.ReadRequest(failing), SocketFailure);
}

TEST(HTTPMessageTest, ResponseStatusLine) {
  BlockSource source({"HTTP/1.1 302 Found\r\nLocation: x\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n\r\nbody"});
  HTTPMessage m;
  EXPECT_EQ(m.ReadResponseHead(source), "body");
  // A status line is split like a request line, so method holds the protocol version, url the
  // status code and version the reason phrase.
  EXPECT_EQ(m.method, "HTTP/1.1");
  EXPECT_EQ(m.url, "302");
  EXPECT_EQ(m.version, "Found");
  ASSERT_EQ(m.Headers().at("set-cookie").size(), 2u) << "a repeated Set-Cookie is kept whole";
}

TEST(HTTPMessageTest, HostPartsAndPrefixRemoval) {
  HTTPMessage m = Read("GET http://f|TranslatePage|origin:8081/a HTTP/1.0\r\n\r\n");
  // The prefix runs up to and including the last separator; RealHost is what follows it.
  EXPECT_EQ(m.HostPrefix(), "f|TranslatePage|");
  EXPECT_EQ(m.RealHost(), "origin");
  EXPECT_EQ(m.HostPortPath(), "f|TranslatePage|origin:8081/a");
  EXPECT_EQ(m.RealHostPortPath(), "origin:8081/a");
  // Only the first segment, f and its separator, goes. host, url and firstLine have to change
  // together, or the request would name two different hosts.
  m.RemoveFirstPrefixSegment();
  EXPECT_EQ(m.host, "TranslatePage|origin");
  EXPECT_EQ(m.url, "http://TranslatePage|origin:8081/a");
  EXPECT_EQ(m.firstLine, "GET http://TranslatePage|origin:8081/a HTTP/1.0");

  // The segment is removed however the browser wrote its separator.
  for (const char* url : {"http://Some_Engine!origin/", "http://Some_Engine%7Corigin/"}) {
    HTTPMessage bang = Read(std::string("GET ") + url + " HTTP/1.0\r\n\r\n");
    bang.RemoveFirstPrefixSegment();
    EXPECT_EQ(bang.host, "origin") << url;
    EXPECT_EQ(bang.url, "http://origin/") << url;
  }
  HTTPMessage plain = Read("GET http://origin/ HTTP/1.0\r\n\r\n");
  // Without a prefix the call changes nothing, so it needs no check before it.
  plain.RemoveFirstPrefixSegment();
  EXPECT_EQ(plain.url, "http://origin/");
}

TEST(SocketWriterTest, HeaderNamesAreCapitalizedAndOverlongLinesRefused) {
  StringWriter writer;
  writer.WriteHeader("content-type", "text/html");
  // Only the first letter of each part between hyphens is raised; the rest keeps its case, so FOO
  // stays FOO.
  writer.WriteHeader("x-FOO-bar", "1");
  writer.Flush();
  EXPECT_EQ(writer.sent, "Content-Type: text/html\r\nX-FOO-Bar: 1\r\n");
  // The limit counts the whole line, so under a one-letter name this is the longest value that
  // passes; one more byte is refused.
  std::string fits(AbstractBufferedWriteSocketWrapper::kMaxHeaderLine - 5, 'v');  // "A: " + value + CRLF
  EXPECT_NO_THROW(writer.WriteHeader("a", fits));
  EXPECT_THROW(writer.WriteHeader("a", fits + "v"), HeaderLineTooLong);
}

TEST(SocketWriterTest, ThresholdSendsAsSoonAsEnoughHasGathered) {
  StringWriter writer;
  // The threshold is inclusive: three bytes wait, and the fourth sends all four without a Flush.
  writer.SetFlushThreshold(4);
  writer.Write("abc");
  EXPECT_EQ(writer.sent, "");
  writer.Write("d");
  EXPECT_EQ(writer.sent, "abcd");
}

}  // namespace
