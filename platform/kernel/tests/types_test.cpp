// Tests of the helpers that come with the basic types.
#include "platform/kernel/types.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroInSixtyFourBits) {
  struct Case {
    INT a, b, c, result;
  } cases[] = {
      {10, 3, 4, 8},    // 7.5 rounds up
      {-10, 3, 4, -8},  // -7.5 rounds away from zero
      {10, 3, -4, -8},
      {7, 1, 3, 2},                  // 2.33 rounds down
      {INT32_MAX, 2, 2, INT32_MAX},  // the product exceeds 32 bits, the result does not
      {INT32_MAX, 2, 1, -1},         // the result does not fit
      {5, 5, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
  }
}

TEST(WordHelpers, SplitAndJoinHalves) {
  EXPECT_EQ(MAKELONG(0x1234, 0xABCD), 0xABCD1234u);
  EXPECT_EQ(LOWORD(0xABCD1234u), 0x1234);
  EXPECT_EQ(HIWORD(0xABCD1234u), 0xABCD);
  EXPECT_EQ(MAKEWORD(0x34, 0x12), 0x1234);
}

}  // namespace
