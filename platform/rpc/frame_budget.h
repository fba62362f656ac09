// The memory the calls of other processes may hold while their frames are read, decoded and
// served: a share per connection and a ceiling for the whole process.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace zr::rpc {

// Defaults: one connection may hold 160 MiB of request bodies at once (two frames of the largest
// size), the process 384 MiB. A request past either is refused with E_OUTOFMEMORY before its
// body is kept.
constexpr uint64_t kDefaultConnectionFrameBudget = 160ull << 20;
constexpr uint64_t kDefaultProcessFrameBudget = 384ull << 20;

// Changes both limits (tests and programs with other needs); held requests keep their charge.
void SetFrameBudgets(uint64_t perConnection, uint64_t perProcess);

// The charge of one request body, given back when the last copy of the pointer goes (the call
// has been served or refused).
class FrameAllowance {
 public:
  // The charge of `bytes` against the connection's counter and the process's, or null when
  // either would pass its limit.
  static std::shared_ptr<FrameAllowance> Take(std::atomic<uint64_t>& connectionHeld, uint64_t bytes);
  FrameAllowance(std::atomic<uint64_t>& connectionHeld, uint64_t bytes) : held_(connectionHeld), bytes_(bytes) {}
  ~FrameAllowance();
  FrameAllowance(const FrameAllowance&) = delete;
  FrameAllowance& operator=(const FrameAllowance&) = delete;

 private:
  std::atomic<uint64_t>& held_;
  uint64_t bytes_;
};

// What the process's requests hold now.
uint64_t ProcessFrameBytesHeld();

// The reason a request of `bytes` is refused, in the words its caller is given: its size and
// both limits.
std::u16string FrameRefusalText(uint64_t bytes);

// Gives freed memory back to the system after a call that held a large body (at least
// kLargeFrame), so that one large call does not leave the process that much larger.
constexpr uint64_t kLargeFrame = 8ull << 20;
void ReleaseMemoryAfterLargeFrame(uint64_t bodyBytes);

}  // namespace zr::rpc
