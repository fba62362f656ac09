// Hands out the token values of one translator chain: a kind byte under a rising serial.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "platform/kernel/types.h"

// Raised when a chain asks for more token values than 24-bit serials can name. The chain's run
// ends on it; serials are never reused, since a reused serial would find another token's text.
// The message is meant for the user: the worker reports it as the engine's internal error 23.
class TokenIdsExhausted : public std::runtime_error {
 public:
  TokenIdsExhausted() : std::runtime_error("the text is too long for one translation (more than 16777215 tokens)") {}
};

// One allocator per chain, shared by every stage that makes tokens. NewTokenId may be called
// from any thread: the count is one atomic counter, so every caller gets its own serial without
// a lock (every token of a chain passes here, often one per input character).
class TokenIdAllocator {
 public:
  // The largest serial a token value can carry (24 bits).
  static constexpr LONG kMaxSerial = 0xFFFFFF;  // 16777215, as TokenIdsExhausted tells the user

  TokenIdAllocator() = default;
  TokenIdAllocator(const TokenIdAllocator&) = delete;
  TokenIdAllocator& operator=(const TokenIdAllocator&) = delete;

  // A fresh token value: (kind & 0xFF) | (serial << 8), serials counting from 1 in each chain.
  // Throws TokenIdsExhausted once kMaxSerial serials have been handed out (the count stays put).
  uint32_t NewTokenId(int kind);

  // Serials handed out so far.
  LONG Count() const;

 private:
  std::atomic<LONG> count_{0};
};
