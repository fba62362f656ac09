// The buffered writer through which every answer to the browser and every upstream request goes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net/tcp.h"

// Sends every byte on the stream; SocketFailure when it cannot.
void SendAllBytes(zr::net::TcpStream& stream, const char* bytes, size_t length);

// Gathers bytes and hands them to SendBlock on Flush, or whenever the flush threshold (0: only
// on Flush) has been reached.
class AbstractBufferedWriteSocketWrapper {
 public:
  // The longest header line, its CR LF included, that WriteHeader writes.
  static constexpr size_t kMaxHeaderLine = 8191;

  virtual ~AbstractBufferedWriteSocketWrapper() = default;
  void SetFlushThreshold(size_t bytes) { threshold_ = bytes; }
  void Reserve(size_t bytes) { buffer_.reserve(bytes); }
  void Write(const char* bytes, size_t length);
  void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
  void Flush();
  // Writes "Name: value\r\n" with the name's first letter and every letter after a '-' upper-cased
  // (ASCII only; other bytes stay). HeaderLineTooLong when the line would be longer than
  // kMaxHeaderLine: a cut line would lose its CR LF and run into the next header.
  void WriteHeader(std::string_view name, std::string_view value);

 protected:
  virtual void SendBlock(const char* bytes, size_t length) = 0;

 private:
  std::string buffer_;
  size_t threshold_ = 0;
};

// The writer on a socket. Destroying it sends what it still holds; a failure of that last send
// is swallowed.
class BufferedWriteSocketWrapper : public AbstractBufferedWriteSocketWrapper {
 public:
  explicit BufferedWriteSocketWrapper(zr::net::TcpStream& stream) : stream_(stream) {}
  ~BufferedWriteSocketWrapper() override;

 protected:
  void SendBlock(const char* bytes, size_t length) override { SendAllBytes(stream_, bytes, length); }

 private:
  zr::net::TcpStream& stream_;
};

// "content-type" → "Content-Type", "x-FOO-bar" → "X-FOO-Bar".
std::string CapitalizeHeaderName(std::string_view name);
