// HGLOBAL blocks: fixed and moveable, lock counts, resizing.
#include "platform/com/memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, MoveableBlockKeepsItsHandleAndContentsWhenResized) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
  ASSERT_NE(mem, nullptr);
  auto* data = static_cast<char*>(GlobalLock(mem));
  std::memcpy(data, "abcd", 4);
  // FALSE is the expected result here: the lock count has dropped to zero.
  EXPECT_FALSE(GlobalUnlock(mem));
  EXPECT_EQ(GlobalReAlloc(mem, 1000, GMEM_MOVEABLE | GMEM_ZEROINIT), mem);
  EXPECT_EQ(GlobalSize(mem), 1000u);
  // Resizing keeps the handle but may move the bytes, so the earlier pointer is stale and the
  // block is locked again.
  data = static_cast<char*>(GlobalLock(mem));
  EXPECT_EQ(std::memcmp(data, "abcd", 4), 0);
  EXPECT_EQ(data[999], 0) << "growth is zeroed with GMEM_ZEROINIT";
  GlobalUnlock(mem);
  EXPECT_EQ(GlobalFree(mem), nullptr);
}

TEST(GlobalMemory, LocksNest) {
  HGLOBAL mem = GlobalAlloc(GHND, 8);
  void* a = GlobalLock(mem);
  void* b = GlobalLock(mem);
  EXPECT_EQ(a, b);
  // Two locks need two unlocks: the first leaves a count of 1 and returns TRUE, the second reaches
  // 0 and returns FALSE.
  EXPECT_TRUE(GlobalUnlock(mem));
  EXPECT_FALSE(GlobalUnlock(mem));
  EXPECT_FALSE(GlobalUnlock(mem)) << "unlocking an unlocked block reports it is not locked";
  GlobalFree(mem);
}

TEST(GlobalMemory, FixedBlockIsItsOwnAddress) {
  HGLOBAL mem = GlobalAlloc(GPTR, 16);
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(GlobalLock(mem), mem);
  EXPECT_EQ(GlobalSize(mem), 16u);
  EXPECT_EQ(static_cast<char*>(mem)[15], 0);
  // A fixed block's handle is its address, so the result has to replace mem in case the block
  // moved.
  mem = GlobalReAlloc(mem, 64, GMEM_ZEROINIT);
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(GlobalSize(mem), 64u);
  EXPECT_EQ(GlobalFree(mem), nullptr);
}

TEST(GlobalMemory, EmptyMoveableBlockLocksToNull) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(GlobalSize(mem), 0u);
  // A zero-byte block has a valid handle but no memory to point at, and the handle still has to be
  // freed.
  EXPECT_EQ(GlobalLock(mem), nullptr);
  GlobalFree(mem);
}

TEST(TaskMemory, ReallocFromNullAllocatesAndToZeroFrees) {
  void* p = CoTaskMemRealloc(nullptr, 10);
  ASSERT_NE(p, nullptr);
  // Size zero frees p, so null is not a failure here and p must not be freed again.
  EXPECT_EQ(CoTaskMemRealloc(p, 0), nullptr);
  CoTaskMemFree(nullptr);
}

}  // namespace
