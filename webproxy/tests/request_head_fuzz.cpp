// Reads arbitrary bytes as a browser's request head, in blocks of varying size, and takes the
// parsed message apart the way the dispatcher does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "webproxy/command_addresses.h"
#include "webproxy/http_message.h"

namespace {

class BytesSource : public HeadSource {
 public:
  BytesSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  ssize_t ReadBlock(char* buffer, size_t length) override {
    size_t count = std::min({length, size_ - at_, static_cast<size_t>(1 + (at_ * 7919) % 5000)});
    std::copy(data_ + at_, data_ + at_ + count, buffer);
    at_ += count;
    return static_cast<ssize_t>(count);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesSource source(data, size);
  HTTPMessage request;
  try {
    request.ReadRequest(source);
  } catch (const std::exception&) {
    return 0;
  }
  std::string engine;
  TakeEngineNamePrefix(request, engine);
  GetCommandId(request.host);
  request.RealHostPortPath();
  request.AbsoluteURL();
  request.RemoveFirstPrefixSegment();
  return 0;
}
