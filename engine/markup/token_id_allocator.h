// Hands out the token values of one translator chain: a kind byte under a rising serial.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/kernel/synchronization.h"
#include "platform/kernel/types.h"

// Raised when a chain asks for more token values than 24-bit serials can name. The chain's run
// ends on it; serials are never reused, since a reused serial would find another token's text.
class TokenIdsExhausted : public std::runtime_error {
 public:
  TokenIdsExhausted() : std::runtime_error("token serials of the translation exhausted") {}
};

// One allocator per chain, shared by every stage that makes tokens. NewTokenId may be called
// from any thread: the count is guarded by the allocator's critical section.
class TokenIdAllocator {
 public:
  // The largest serial a token value can carry (24 bits).
  static constexpr LONG kMaxSerial = 0xFFFFFF;

  TokenIdAllocator();
  ~TokenIdAllocator();
  TokenIdAllocator(const TokenIdAllocator&) = delete;
  TokenIdAllocator& operator=(const TokenIdAllocator&) = delete;

  // A fresh token value: (kind & 0xFF) | (serial << 8), serials counting from 1 in each chain.
  // Throws TokenIdsExhausted once kMaxSerial serials have been handed out (the count stays put).
  uint32_t NewTokenId(int kind);

  // Serials handed out so far.
  LONG Count() const;

 private:
  LONG count_ = 0;
  mutable CRITICAL_SECTION lock_;
};
