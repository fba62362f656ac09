// For tests of page stages: a page body held in memory, and a writer that keeps everything it is
// given to send.
#pragma once

#include <string>

#include "webproxy/socket_writer.h"
#include "webproxy/url_fetcher.h"

namespace {

class MemoryBody : public ResponseBodySource {
 public:
  explicit MemoryBody(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t Read(char* buffer, size_t length) override {
    size_t count = bytes_.copy(buffer, length, position_);
    position_ += count;
    return count;
  }
  size_t Available() override { return bytes_.size() - position_; }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

class StringWriter : public AbstractBufferedWriteSocketWrapper {
 public:
  std::string sent;

 protected:
  void SendBlock(const char* bytes, size_t length) override { sent.append(bytes, length); }
};

}  // namespace
