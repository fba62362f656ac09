// Tests of the ASCII case-folding comparisons, byte-order fields and the wide-string set.
#include "engine/common/ascii_compare.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/common/byte_order.h"
#include "engine/common/common_words.h"
#include "engine/common/sjis_text.h"

namespace zr {
namespace {

// Pins the edge behaviour of small free functions: ASCII case folding, big-endian fields, a sorted
// string set and Shift-JIS length. Each test works on literals and shares no state with the
// others, so they can run in any order.
TEST(AsciiCompare, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("Apple", "aPPLE"));
  EXPECT_FALSE(EqualsIgnoreCase("Apple", "Apples"));
  EXPECT_FALSE(EqualsIgnoreCase("\xc0", "\xe0")) << "bytes above 0x7F compare exactly";
  EXPECT_TRUE(EqualsIgnoreCaseN("Apple pie", "APPLE tart", 5));
  // The seventh characters are 'p' and 't', so a limit of 7 reaches the first difference that a
  // limit of 5 stops short of.
  EXPECT_FALSE(EqualsIgnoreCaseN("Apple pie", "APPLE tart", 7));
  EXPECT_TRUE(EqualsIgnoreCaseN("ab", "AB", 10)) << "both end before n";
  EXPECT_FALSE(EqualsIgnoreCaseN("ab", "ABC", 10));
  EXPECT_TRUE(EqualsIgnoreCaseWide(u"Tokyo", u"TOKYO"));
  EXPECT_FALSE(EqualsIgnoreCaseWide(u"Tokyo", u"Tokyo2"));
  // U+0141 and U+0241 are different letters, but both have the low byte 0x41.
  EXPECT_TRUE(EqualsIgnoreCaseWide(u"\u0141", u"\u0241")) << "only the low bytes are compared";

  EXPECT_TRUE(IsCommonEnglishWord(u"The"));
  EXPECT_TRUE(IsCommonEnglishWord(u"OUGHTN"));
  EXPECT_FALSE(IsCommonEnglishWord(u"apple"));
}

TEST(ByteOrder, BigEndianFields) {
  const uint8_t bytes[] = {0x00, 0x01, 0x02, 0x03};
  EXPECT_EQ(ReadU32BE(bytes), 0x10203u);
  EXPECT_EQ(ReadU16BE(bytes + 2), 0x0203u);
  uint8_t out[4] = {};
  WriteU16BE(out, 0x1234);
  EXPECT_EQ(out[0], 0x12);
  EXPECT_EQ(out[1], 0x34);
  WriteU32BE(out, 0xA1B2C3D4u);
  EXPECT_EQ(ReadU32BE(out), 0xA1B2C3D4u);
  EXPECT_EQ(out[0], 0xA1);
}

TEST(WideStringSet, SortsAndDropsDuplicates) {
  // The null pointer ends the list, since the function receives no length.
  const char16_t* const list[] = {u"pear", u"apple", u"pear", nullptr};
  std::set<std::u16string> set = WideStringSet(list);
  EXPECT_EQ(std::vector<std::u16string>(set.begin(), set.end()), (std::vector<std::u16string>{u"apple", u"pear"}));
  EXPECT_TRUE(WideStringSet(nullptr).empty());
}

TEST(SJISByteLengthOf, CountsACutLeadByteOnce) {
  EXPECT_EQ(SJISByteLengthOf("ab\x82\xa0"), 4u);
  // 0x82 is a lead byte, but NUL follows it, so it counts 1 and the total is 2 + 1.
  EXPECT_EQ(SJISByteLengthOf("ab\x82"), 3u);
  EXPECT_EQ(SJISByteLengthOf(""), 0u);
}

}  // namespace
}  // namespace zr
