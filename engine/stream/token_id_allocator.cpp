// Token value allocation for one translator chain.
#include "engine/stream/token_id_allocator.h"

uint32_t TokenIdAllocator::NewTokenId(int kind) {
  LONG serial = count_.load(std::memory_order_relaxed);
  // A failed exchange loads the current count into serial, so the limit is tested again on every
  // turn and the count cannot pass kMaxSerial.
  do {
    if (serial >= kMaxSerial) throw TokenIdsExhausted();
  } while (!count_.compare_exchange_weak(serial, serial + 1, std::memory_order_relaxed));
  return (static_cast<uint32_t>(kind) & 0xFFu) | (static_cast<uint32_t>(serial + 1) << 8);
}

LONG TokenIdAllocator::Count() const { return count_.load(std::memory_order_relaxed); }
