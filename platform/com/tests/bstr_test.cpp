// BSTR allocation: lengths, embedded zeros, odd byte counts, reallocation.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/oleauto.h"

namespace {

// Checks that a BSTR's length is stored with it rather than found by scanning, so embedded zeros
// and odd byte counts survive, and that null input, overlapping reallocation and impossible sizes
// are handled.
TEST(Bstr, LengthComesFromThePrefixNotTheTerminator) {
  const OLECHAR text[] = {u'a', 0, u'b', u'c'};
  BSTR s = SysAllocStringLen(text, 4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 4u);
  EXPECT_EQ(SysStringByteLen(s), 8u);
  EXPECT_EQ(s[2], u'b');
  EXPECT_EQ(s[4], 0) << "always terminated";
  SysFreeString(s);
}

TEST(Bstr, OddByteLengthKeepsItsBytesAndATerminator) {
  BSTR s = SysAllocStringByteLen("abc", 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringByteLen(s), 3u);
  // Three bytes hold one whole 2-byte unit, 3 / 2 = 1. The comparison below covers the 3 bytes and
  // a 2-byte terminator after them.
  EXPECT_EQ(SysStringLen(s), 1u);
  EXPECT_EQ(std::memcmp(s, "abc\0\0", 5), 0);
  SysFreeString(s);
}

TEST(Bstr, NullIsAnEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
  // A null source with a length still allocates: 3 zeroed units, unlike SysAllocString(nullptr),
  // which gives null.
  BSTR zeroed = SysAllocStringLen(nullptr, 3);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(SysStringLen(zeroed), 3u);
  EXPECT_EQ(zeroed[0], 0);
  SysFreeString(zeroed);
}

TEST(Bstr, ReallocFromItsOwnTextIsSafe) {
  BSTR s = SysAllocString(u"hello world");
  // The new text must be copied before the old block is released.
  ASSERT_TRUE(SysReAllocStringLen(&s, s + 6, 5));  // the source lies inside the old string
  EXPECT_EQ(std::u16string(s, SysStringLen(s)), u"world");
  ASSERT_TRUE(SysReAllocString(&s, u"x"));
  EXPECT_EQ(SysStringLen(s), 1u);
  SysFreeString(s);
}

TEST(Bstr, AbsurdLengthFailsCleanly) {
  // 0xFFFFFFFF units would need 0x1FFFFFFFE bytes, more than a 32-bit length can hold.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

}  // namespace
