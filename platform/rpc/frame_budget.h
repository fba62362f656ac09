// The memory the calls of other processes may hold while their frames are read, decoded and
// served: a share per connection and a ceiling for the whole process.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/rpc/wire_format.h"

namespace zr::rpc {

// Defaults: one connection, and the whole process, may hold 136 MiB at once of request bodies and
// of what decoding them allocates: a frame of the largest size holding one string, decoded (twice
// kMaxFrameBody), and a little for the rest of its call. Past that a process would grow with its
// callers, not with its work. A request whose body passes either is refused with E_OUTOFMEMORY
// before its body is kept; one whose decoding passes either is refused with E_OUTOFMEMORY once
// what it made is freed.
constexpr uint64_t kDefaultConnectionFrameBudget = 136ull << 20;
constexpr uint64_t kDefaultProcessFrameBudget = 136ull << 20;

// Changes both limits (tests and programs with other needs); held requests keep their charge.
void SetFrameBudgets(uint64_t perConnection, uint64_t perProcess);

// The charge of one request body and of what decoding it allocates, given back when the last copy
// of the pointer goes (the call has been served or refused).
class FrameAllowance final : public DecodeBudget {
 public:
  // The charge of `bytes` against the connection's counter and the process's, or null when
  // either would pass its limit.
  static std::shared_ptr<FrameAllowance> Take(std::atomic<uint64_t>& connectionHeld, uint64_t bytes);
  FrameAllowance(std::atomic<uint64_t>& connectionHeld, uint64_t bytes) : held_(connectionHeld), bytes_(bytes) {}
  ~FrameAllowance();
  FrameAllowance(const FrameAllowance&) = delete;
  FrameAllowance& operator=(const FrameAllowance&) = delete;
  // Charges `bytes` more against both counters (decoded memory); false when either would pass
  // its limit. Not for use from two threads at once.
  bool Grow(uint64_t bytes) override;

 private:
  std::atomic<uint64_t>& held_;
  uint64_t bytes_;
};

// What the process's requests hold now.
uint64_t ProcessFrameBytesHeld();

// The reason a request of `bytes` is refused, in the words its caller is given: its size and
// both limits.
std::u16string FrameRefusalText(uint64_t bytes);
// The reason a request whose decoding passed a limit is refused, with both limits.
std::u16string DecodeRefusalText();

// Gives freed memory back to the system after a call that held a large body (at least
// kLargeFrame), so that one large call does not leave the process that much larger.
constexpr uint64_t kLargeFrame = 8ull << 20;
void ReleaseMemoryAfterLargeFrame(uint64_t bodyBytes);

}  // namespace zr::rpc
