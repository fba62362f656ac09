// The head of a browser's request or of an origin server's response, with its reader.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "webproxy/socket_writer.h"

// Where a head's bytes come from: up to length bytes, 0 at the end, -1 on failure.
class HeadSource {
 public:
  virtual ~HeadSource() = default;
  virtual ssize_t ReadBlock(char* buffer, size_t length) = 0;
};

// A socket as the source of a head.
class StreamHeadSource : public HeadSource {
 public:
  explicit StreamHeadSource(zr::net::TcpStream& stream) : stream_(stream) {}
  ssize_t ReadBlock(char* buffer, size_t length) override { return stream_.Receive(buffer, length); }

 private:
  zr::net::TcpStream& stream_;
};

// A socket as the source of a head that must come whole by a deadline: a read fails once the
// deadline has passed, however slowly bytes keep coming.
class DeadlineHeadSource : public HeadSource {
 public:
  DeadlineHeadSource(zr::net::TcpStream& stream, std::chrono::steady_clock::time_point deadline)
      : stream_(stream), deadline_(deadline) {}
  ssize_t ReadBlock(char* buffer, size_t length) override;

 private:
  zr::net::TcpStream& stream_;
  std::chrono::steady_clock::time_point deadline_;
};

// A request head holds the request line's method, URL and version and the URL's host (with any
// command prefix such as "TranslatePage|"), path and port; a response head holds the protocol in
// `method`, the status code in `url` and the reason phrase in `version`. Header names are kept
// lower-cased in byte order; every value of a repeated header is kept in arrival order.
class HTTPMessage {
 public:
  // The largest head, request or response, that is read.
  static constexpr size_t kMaxHeadBytes = 64 * 1024;

  std::string firstLine;
  std::string method;
  std::string url;
  std::string version;
  std::string host;
  std::string path;
  int port = 80;
  bool originForm = false;  // the request line named a path ("/…"), not an absolute address

  // Reads a head up to its blank line and returns the bytes that followed it (the start of the
  // body), or the unfinished last line when the source ended first. SocketFailure when the source
  // fails; MessageTooLarge when the head passes kMaxHeadBytes. A request's URL is then split.
  std::string ReadRequest(HeadSource& source);
  std::string ReadResponseHead(HeadSource& source);

  // The first value of a header ("" when absent); the name is compared lower-cased.
  std::string GetHeader(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
  // Adds a value after those of the same name.
  void AddHeader(const std::string& name, const std::string& value);
  // Makes value the only value of the header.
  void SetHeader(const std::string& name, const std::string& value);
  void RemoveHeader(const std::string& name);
  // Every value of every header, in name order, through the writer's header lines.
  void WriteHeaders(AbstractBufferedWriteSocketWrapper& writer) const;
  const std::map<std::string, std::vector<std::string>>& Headers() const { return headers_; }

  // The host after its last '|' and the prefix up to and including it.
  std::string RealHost() const;
  std::string HostPrefix() const;
  // host + (":" port when not 80) + path, with and without the prefix.
  std::string HostPortPath() const;
  std::string RealHostPortPath() const;
  std::string AbsoluteURL() const { return "http://" + HostPortPath(); }
  // Removes the first '|'-ended segment of the host from the host, the URL and the first line.
  void RemoveFirstPrefixSegment();
  // Splits url into host, path and port.
  void SplitURL();
  // Takes one line of the head: the request or status line first, then header lines.
  void ProcessLine(const std::string& line);

 private:
  std::string ReadHead(HeadSource& source);

  bool firstLineDone_ = false;
  std::map<std::string, std::vector<std::string>> headers_;
};
