// Downloads from a loopback server and from local files: every byte kept, and each failure
// (redirect loop, redirect off the web, error status, size and time limits, other schemes and
// hosts) saying why, with nothing of the body kept.
#include "platform/net/url_fetcher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/net/tests/loopback_http_server.h"

namespace zr::net {
namespace {

class DownloadTest : public ::testing::Test {
 protected:
  LoopbackHttpServer server_;
};

TEST_F(DownloadTest, ThePageItsTypeAndCharsetAndEveryByte) {
  const std::string wide("<\0p\0>\0", 6);
  server_.Set("/nul", {"HTTP/1.1 200 OK\r\nContent-Type: Text/HTML; Charset=\"UTF-16LE\"", wide});
  server_.Set("/bare", {"HTTP/1.1 200 OK", "x"});
  const UrlFetcher fetcher;
  const FetchResult page = fetcher.Fetch(server_.Url("/nul"));
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_EQ(page.body, wide);
  EXPECT_EQ(page.contentType, "text/html");
  EXPECT_EQ(page.charset, "utf-16le");
  const FetchResult bare = fetcher.Fetch(server_.Url("/bare"));
  ASSERT_TRUE(bare.ok) << bare.error;
  EXPECT_EQ(bare.contentType, "");
  EXPECT_EQ(bare.charset, "");
}

TEST_F(DownloadTest, FailuresSayWhy) {
  server_.Set("/loop", {"HTTP/1.1 302 Found\r\nLocation: /loop", ""});
  server_.Set("/to-file", {"HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd", ""});
  server_.Set("/big", {"HTTP/1.1 200 OK\r\nContent-Type: text/html", std::string(2048, 'a')});
  server_.Set("/stall", {"HTTP/1.1 200 OK\r\nContent-Type: text/html", "abcdef", true});
  FetchLimits limits;
  limits.maxBytes = 1024;
  limits.totalSeconds = 2;
  UrlFetcher fetcher(limits);
  struct Case {
    const char* path;
    const char* why;
  } cases[] = {
      {"/loop", "redirect"},        {"/to-file", "file"},    {"/missing", "404"},
      {"/big", "larger than 1024"}, {"/stall", "timed out"},
  };
  for (const Case& c : cases) {
    const FetchResult result = fetcher.Fetch(server_.Url(c.path));
    EXPECT_FALSE(result.ok) << c.path;
    EXPECT_NE(result.error.find(c.why), std::string::npos) << c.path << ": " << result.error;
    EXPECT_TRUE(result.body.empty()) << c.path;
  }
  EXPECT_FALSE(fetcher.Fetch("ftp://127.0.0.1/x").ok);
  EXPECT_FALSE(fetcher.Fetch("file://elsewhere/etc/hosts").ok);
}

// A stalled download that is called off ends as cancelled, not when its time limit runs out.
TEST_F(DownloadTest, ACancelledDownloadEndsAtOnce) {
  server_.Set("/stall", {"HTTP/1.1 200 OK\r\nContent-Type: text/html", "abcdef", true});
  std::atomic<bool> cancel{false};
  std::thread caller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
  });
  const FetchResult result = UrlFetcher().Fetch(server_.Url("/stall"), &cancel);
  caller.join();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "cancelled");
  EXPECT_TRUE(result.body.empty());
}

// A file address of a named pipe opened it and waited for a writer for ever; only regular files
// are read, and a pipe or a folder fails at once.
TEST(LocalFiles, OnlyRegularFilesAreReadAndNothingWaits) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zr-url-fetcher-pipe";
  std::filesystem::create_directories(folder);
  const std::string fifo = (folder / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, folder.string()}) {
    auto fetched = std::async(std::launch::async, [&] { return UrlFetcher().Fetch("file://" + path); });
    if (fetched.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << path << " is waited for";
      close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // a writer lets the opening go on
    }
    const FetchResult result = fetched.get();
    EXPECT_FALSE(result.ok) << path;
    EXPECT_EQ(result.error, "not a regular file") << path;
  }
  std::filesystem::remove_all(folder);
}

TEST(LocalFiles, FileAddressesOfThisComputerOnly) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zr-url-fetcher-test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "a b.txt") << "Plain.";
  const std::string path = (folder / "a b.txt").string();
  FetchLimits limits;
  limits.maxBytes = 3;
  struct Case {
    std::string url;
    bool ok;
    const char* body;
  } cases[] = {
      {"file://" + folder.string() + "/a%20b.txt", true, "Plain."},
      {"FILE://LocalHost" + folder.string() + "/a%20b.txt?x#y", true, "Plain."},
      {"file://elsewhere" + path, false, ""},
      {"file://" + folder.string() + "/missing", false, ""},
  };
  for (const Case& c : cases) {
    const FetchResult result = UrlFetcher().Fetch(c.url);
    EXPECT_EQ(result.ok, c.ok) << c.url << ": " << result.error;
    EXPECT_EQ(result.body, c.body) << c.url;
  }
  const FetchResult big = UrlFetcher(limits).Fetch(cases[0].url);
  EXPECT_FALSE(big.ok);
  EXPECT_NE(big.error.find("larger than 3"), std::string::npos) << big.error;
  EXPECT_TRUE(big.body.empty());
  std::filesystem::remove_all(folder);
}

TEST(LocalFiles, PathsOfFileAddresses) {
  struct Case {
    const char* url;
    const char* path;
  } cases[] = {
      {"file:///home/u/My%20Notes.txt", "/home/u/My Notes.txt"},
      {"file://localhost/tmp/a%2Fb", "/tmp/a/b"},
      {"file:///tmp/x%4", "/tmp/x%4"},       // a cut escape stays as it is
      {"file:///tmp/x%zz", "/tmp/x%zz"},     // so does one without hex digits
      {"file:///bad%00name", ""},            // a NUL never reaches a path
      {"file://elsewhere/share/x.txt", ""},  // another computer's file
      {"file:relative", ""},
      {"http://example.com/x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalPathOfFileUrl(c.url), c.path) << c.url;
}

}  // namespace
}  // namespace zr::net
