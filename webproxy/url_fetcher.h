// Fetching a page from its origin server, directly or through an outer proxy, as an HTTP/1.0
// client on a thread of its own; and the table of recent responses that a request redirected to
// a mode address is answered from.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/net/tcp.h"
#include "webproxy/http_message.h"

class RecentFetchTable;

// Whether the outer proxy is used for a host: "GoThroughOuterProxy" is set and the host is not in
// "OuterProxyExclude".
bool UseOuterProxy(const std::string& host);

// The body of a response as the page decoder reads it.
class ResponseBodySource {
 public:
  virtual ~ResponseBodySource() = default;
  // Up to length bytes, waiting for them; 0 at the end.
  virtual size_t Read(char* buffer, size_t length) = 0;
  // Bytes that can be read without waiting.
  virtual size_t Available() = 0;
};

// The body of a request as the fetch sends it upstream, block by block, while it arrives.
class RequestBodySource {
 public:
  virtual ~RequestBodySource() = default;
  // Up to `length` bytes of the body, waiting for them; 0 at its end. What it throws ends the
  // fetch with that failure.
  virtual size_t ReadBodyBlock(char* buffer, size_t length) = 0;
};

// The stream of one upstream response for one page handler.
class SimpleURLFetcher : public HeadSource, public ResponseBodySource {
 public:
  // The origin or the outer proxy could not be reached; carries the host name, and whether the
  // connection attempt ran out of time (rather than being refused or the name not resolving).
  class ConnectException : public std::runtime_error {
   public:
    explicit ConnectException(const std::string& host, bool timedOut = false)
        : std::runtime_error("cannot reach " + host), host_(host), timedOut_(timedOut) {}
    const std::string& Host() const { return host_; }
    bool TimedOut() const { return timedOut_; }

   private:
    std::string host_;
    bool timedOut_;
  };
  class FailedToConnectException : public ConnectException {
   public:
    using ConnectException::ConnectException;
  };
  // A page-cache name that the cache no longer holds.
  class CLSIDNoLongerInCache : public std::runtime_error {
   public:
    CLSIDNoLongerInCache() : std::runtime_error("page no longer in the cache") {}
  };

  // Time limits upstream: connecting, and waiting for the next bytes.
  static constexpr unsigned kConnectTimeoutMs = 30000;
  static constexpr unsigned kIdleTimeoutMs = 120000;
  // A response is cut off (its readers see the end) after this many bytes.
  static constexpr size_t kMaxResponseBytes = 32u << 20;

  // Starts fetching the request (its version sent as HTTP/1.0) with its body (null: none), which
  // goes upstream as it arrives; when mayUseRemembered, a recent response of the same address is
  // used instead (and the body is not read).
  SimpleURLFetcher(const HTTPMessage& request, std::shared_ptr<RequestBodySource> body, bool mayUseRemembered);
  ~SimpleURLFetcher() override;
  SimpleURLFetcher(const SimpleURLFetcher&) = delete;
  SimpleURLFetcher& operator=(const SimpleURLFetcher&) = delete;

  // Up to length bytes, waiting for them; 0 at the end of the response. Raises the recorded
  // failure of the fetch (ConnectException, FailedToConnectException, RequestRefused).
  size_t Read(char* buffer, size_t length) override;
  ssize_t ReadBlock(char* buffer, size_t length) override { return static_cast<ssize_t>(Read(buffer, length)); }
  // Moves back n bytes (the bytes after a head are given back to be read as the body).
  void Unread(size_t n) { position_ -= n < position_ ? n : position_; }
  // Bytes received and not yet read, without waiting.
  size_t Available() override;
  // Keeps the response in the recent-fetch table when flag is set (a network fetch only).
  void Remember(bool flag);
  // Ends a network fetch early (the upstream socket is shut down); readers see the end.
  void Cancel();

  class Agent;

 private:
  std::shared_ptr<Agent> agent_;
  std::string ownCopy_;
  size_t position_ = 0;
};

// The five most recently remembered responses, by address, process-wide.
class RecentFetchTable {
 public:
  static constexpr int kEntries = 5;
  static RecentFetchTable& Instance();
  // Forgets everything (tests).
  void Clear();
  // The number of entries holding a complete response (tests).
  int EntriesWithData();

 private:
  friend class SimpleURLFetcher;
  friend class SimpleURLFetcher::Agent;
  struct Entry {
    bool hasData = false;
    std::shared_ptr<SimpleURLFetcher::Agent> filling;  // set while in use
    std::string response;
    std::string key;
  };
  std::mutex mutex_;  // guards the entries
  Entry entries_[kEntries];
};
