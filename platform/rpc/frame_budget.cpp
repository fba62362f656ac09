// The memory budget of request frames per connection and per process.
#include "platform/rpc/frame_budget.h"

#include <malloc.h>

namespace zr::rpc {

namespace {

// Counts the bytes requests hold against two limits, one per connection and one for the process.
// Take charges the connection's counter first, then the process's; Grow adds to that charge, and
// the destructor returns the total to both. No lock spans the two counters, so a charge the
// process limit refuses shows briefly in the connection's.
std::atomic<uint64_t> connectionBudget{kDefaultConnectionFrameBudget};
std::atomic<uint64_t> processBudget{kDefaultProcessFrameBudget};
std::atomic<uint64_t> processHeld{0};

// Adds `bytes` to `counter` unless the sum passes `limit`.
bool Charge(std::atomic<uint64_t>& counter, uint64_t bytes, uint64_t limit) {
  uint64_t now = counter.load();
  do {
    // A failed exchange reloads `now`, so the limit is tested again against what other threads
    // have added.
    if (now + bytes > limit) return false;
  } while (!counter.compare_exchange_weak(now, now + bytes));
  return true;
}

}  // namespace

void SetFrameBudgets(uint64_t perConnection, uint64_t perProcess) {
  connectionBudget.store(perConnection);
  processBudget.store(perProcess);
}

std::shared_ptr<FrameAllowance> FrameAllowance::Take(std::atomic<uint64_t>& connectionHeld, uint64_t bytes) {
  if (!Charge(connectionHeld, bytes, connectionBudget.load())) return nullptr;
  if (!Charge(processHeld, bytes, processBudget.load())) {
    connectionHeld -= bytes;
    return nullptr;
  }
  return std::make_shared<FrameAllowance>(connectionHeld, bytes);
}

bool FrameAllowance::Grow(uint64_t bytes) {
  if (!Charge(held_, bytes, connectionBudget.load())) return false;
  if (!Charge(processHeld, bytes, processBudget.load())) {
    held_ -= bytes;
    return false;
  }
  // Added only once both charges stand, so the destructor subtracts exactly what was taken.
  bytes_ += bytes;
  return true;
}

FrameAllowance::~FrameAllowance() {
  // `held_` refers to the caller's counter, which must outlive the allowance.
  held_ -= bytes_;
  processHeld -= bytes_;
}

uint64_t ProcessFrameBytesHeld() { return processHeld.load(); }

namespace {

// "(N MiB for one connection, M MiB for all)."
std::string Limits() {
  // Rounds up: a limit of 1 byte reads as 1 MiB, one of 136 MiB as 136.
  auto mebibytes = [](uint64_t n) { return std::to_string((n + (1u << 20) - 1) >> 20); };
  return "(" + mebibytes(connectionBudget.load()) + " MiB for one connection, " + mebibytes(processBudget.load()) +
         " MiB for all).";
}

}  // namespace

std::u16string FrameRefusalText(uint64_t bytes) {
  const std::string text = "The call was refused unread: its request of " + std::to_string(bytes) +
                           " bytes would pass what the called process holds of requests at once " + Limits();
  // Widening char by char holds only while the text is ASCII.
  return std::u16string(text.begin(), text.end());
}

std::u16string DecodeRefusalText() {
  const std::string text =
      "The call was refused: the values of its request would take more memory than the called process holds of "
      "requests at once " +
      Limits();
  return std::u16string(text.begin(), text.end());
}

void ReleaseMemoryAfterLargeFrame(uint64_t bodyBytes) {
  // Only memory already freed can go back, so the body must be released before this call.
  if (bodyBytes >= kLargeFrame) malloc_trim(0);
}

}  // namespace zr::rpc
