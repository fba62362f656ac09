/*
 * Checks an integer array's growth rule, its refilling, its inserts and its trimming. Capacities
 * are compared as exact numbers, so a change to the growth rule shows up here at once. Contents
 * are read back through a helper that copies the counted elements into a vector.
 */
#include "engine/markup/int_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Elements(const IntArray& array) {
  std::vector<int32_t> out;
  for (uint32_t i = 0; i < array.Count(); ++i) out.push_back(array[i]);
  return out;
}

// The slack is 16 up to size 160 and a tenth of the size beyond: 161 gives 161 + 16 = 177, and
// 1000 gives 1100.
TEST(IntArray, GrowsBySixteenUpToOneHundredSixtyAndByATenthBeyond) {
  struct Case {
    uint32_t size, capacity;
  } cases[] = {{1, 17}, {16, 32}, {160, 176}, {161, 177}, {1000, 1100}};
  for (const Case& c : cases) {
    IntArray array;
    array.Resize(c.size, 7);
    EXPECT_EQ(array.Capacity(), c.capacity) << c.size;
    EXPECT_EQ(array.Count(), c.size);
    EXPECT_EQ(array[c.size - 1], 7);
  }
}

// Slots regained after shrinking take the new fill value, so the 9 stored in slot 3 does not come
// back.
TEST(IntArray, ShrinkingKeepsTheBufferAndGrowingBackRefills) {
  IntArray array;
  array.Resize(5, 1);
  const uint32_t capacity = array.Capacity();
  array[3] = 9;
  array.Resize(3, 2);
  EXPECT_EQ(array.Capacity(), capacity);
  array.Resize(5, 4);
  EXPECT_EQ(Elements(array), (std::vector<int32_t>{1, 1, 1, 4, 4}));
  // Up to the capacity nothing moves.
  array.Resize(capacity, 0);
  EXPECT_EQ(array.Capacity(), capacity);
}

// Reserve trims the slack first, so the insert has to grow: 100 elements become 101, plus 16 makes
// 117.
TEST(IntArray, InsertingKeepsOrderAndGrowsAFullArrayByTheSameRule) {
  struct Case {
    uint32_t full, capacity;
  } cases[] = {{160, 177}, {100, 117}};
  for (const Case& c : cases) {
    IntArray array;
    array.Resize(c.full, 0);
    array.Reserve(c.full);
    ASSERT_EQ(array.Capacity(), c.full);
    for (uint32_t i = 0; i < c.full; ++i) array[i] = static_cast<int32_t>(i);
    array.InsertAt(-1, 2);
    EXPECT_EQ(array.Capacity(), c.capacity) << c.full;
    ASSERT_EQ(array.Count(), c.full + 1);
    EXPECT_EQ(array[1], 1);
    EXPECT_EQ(array[2], -1);
    EXPECT_EQ(array[3], 2);
    EXPECT_EQ(array[c.full], static_cast<int32_t>(c.full - 1));
  }
  IntArray array;
  array.InsertAt(5, 0);
  array.InsertAt(6, 9);  // past the end: appended
  array.InsertAt(4, 0);
  EXPECT_EQ(Elements(array), (std::vector<int32_t>{4, 5, 6}));
}

// A smaller reserve cuts the count too, and an array reserved to 0 can still be appended to.
TEST(IntArray, ReserveKeepsTheFirstElementsThatFit) {
  IntArray array;
  for (int32_t v : {1, 2, 3, 4}) array.Append(v);
  array.Reserve(2);
  EXPECT_EQ(array.Capacity(), 2u);
  EXPECT_EQ(Elements(array), (std::vector<int32_t>{1, 2}));
  array.Reserve(0);
  EXPECT_EQ(array.Count(), 0u);
  array.Append(8);
  EXPECT_EQ(Elements(array), (std::vector<int32_t>{8}));
}

}  // namespace
