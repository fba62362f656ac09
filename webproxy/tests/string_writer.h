// A writer for tests of page stages: it keeps everything it is given to send.
#pragma once

#include <string>

#include "webproxy/socket_writer.h"

namespace {

class StringWriter : public AbstractBufferedWriteSocketWrapper {
 public:
  std::string sent;

 protected:
  void SendBlock(const char* bytes, size_t length) override { sent.append(bytes, length); }
};

}  // namespace
