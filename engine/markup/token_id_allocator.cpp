// Token value allocation for one translator chain.
#include "engine/markup/token_id_allocator.h"

// Forms token values from a kind byte and a serial counted under a lock that lives as long as the
// allocator.
TokenIdAllocator::TokenIdAllocator() { InitializeCriticalSection(&lock_); }

TokenIdAllocator::~TokenIdAllocator() { DeleteCriticalSection(&lock_); }

uint32_t TokenIdAllocator::NewTokenId(int kind) {
  zr::CriticalSectionGuard guard(lock_);
  // Testing before the increment keeps the serial within 24 bits, so the shift by 8 loses nothing.
  if (count_ >= kMaxSerial) throw TokenIdsExhausted();
  ++count_;
  return (static_cast<uint32_t>(kind) & 0xFFu) | (static_cast<uint32_t>(count_) << 8);
}

LONG TokenIdAllocator::Count() const {
  zr::CriticalSectionGuard guard(lock_);
  return count_;
}
