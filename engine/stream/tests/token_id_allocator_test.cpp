// Tests of token value allocation: layout of the value, serial order, threads, exhaustion.
#include "engine/stream/token_id_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

TEST(TokenIdAllocatorTest, FirstIdOfAChainHasSerialOne) {
  TokenIdAllocator allocator;
  // Kind 23 is 0x17 and serial 1 shifted up by 8 bits is 0x100, which gives 0x117; the next call
  // gets serial 2.
  EXPECT_EQ(allocator.NewTokenId(23), 0x00000117u);
  EXPECT_EQ(allocator.NewTokenId(1), 0x00000201u);
}

TEST(TokenIdAllocatorTest, OnlyTheLowByteOfTheKindIsKept) {
  TokenIdAllocator allocator;
  EXPECT_EQ(allocator.NewTokenId(0x145) & 0xFF, 0x45u);
  // -1 has every bit set, so without the mask it would overwrite the serial bits; the next line
  // checks that the third call still gets serial 3.
  EXPECT_EQ(allocator.NewTokenId(-1) & 0xFF, 0xFFu);
  EXPECT_EQ(allocator.NewTokenId(-1) >> 8, 3u);
}

TEST(TokenIdAllocatorTest, ChainsCountIndependently) {
  TokenIdAllocator first, second;
  first.NewTokenId(23);
  first.NewTokenId(23);
  EXPECT_EQ(second.NewTokenId(23) >> 8, 1u);
}

// Several threads share one allocator: every serial from 1 to the total is handed out once.
TEST(TokenIdAllocatorTest, ConcurrentCallersGetDistinctConsecutiveSerials) {
  TokenIdAllocator allocator;
  constexpr int kThreads = 8;
  constexpr int kPerThread = 20000;
  std::vector<std::vector<uint32_t>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread appends only to its own vector, and the outer vector has its full size before
      // the first thread starts, so the allocator is the only object they contend for.
      for (int i = 0; i < kPerThread; ++i) got[t].push_back(allocator.NewTokenId(t));
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<uint32_t> serials;
  for (int t = 0; t < kThreads; ++t) {
    // All values of one thread share the same kind byte, so comparing whole values compares their
    // serials.
    EXPECT_TRUE(std::is_sorted(got[t].begin(), got[t].end())) << "serials of one thread rise";
    for (uint32_t value : got[t]) {
      EXPECT_EQ(value & 0xFF, static_cast<uint32_t>(t));
      serials.push_back(value >> 8);
    }
  }
  std::sort(serials.begin(), serials.end());
  ASSERT_EQ(serials.size(), size_t{kThreads * kPerThread});
  // After sorting, entry i must be i + 1 up to 160000, which rules out both gaps and duplicates.
  for (size_t i = 0; i < serials.size(); ++i) ASSERT_EQ(serials[i], i + 1);
  EXPECT_EQ(allocator.Count(), kThreads * kPerThread);
}

// Past 24-bit serials the value would wrap into serial 0 and collide; the allocator refuses.
TEST(TokenIdAllocatorTest, RefusesToHandOutMoreSerialsThanTwentyFourBitsHold) {
  TokenIdAllocator allocator;
  uint32_t last = 0;
  // This uses up all 16777215 serials, so the last value is 0xFFFFFF above kind byte 0x17.
  for (LONG i = 0; i < TokenIdAllocator::kMaxSerial; ++i) last = allocator.NewTokenId(23);
  EXPECT_EQ(last, 0xFFFFFF17u);
  EXPECT_THROW(allocator.NewTokenId(23), TokenIdsExhausted);
  EXPECT_THROW(allocator.NewTokenId(4), TokenIdsExhausted);
  // The refused calls must not have moved the count.
  EXPECT_EQ(allocator.Count(), TokenIdAllocator::kMaxSerial);
}
