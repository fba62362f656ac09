// Key=value lists: splitting, parsing with trimming and first-wins, joining in key order.
#include "engine/dictionary/key_value_text.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyValueText, SplitLeavesOutEmptyPieces) {
  // Splitting does not trim: the space inside "b c" stays, while the empty pieces at both ends and
  // between the doubled separators are dropped.
  EXPECT_EQ(SplitText(";a;;b c;", ';'), (std::vector<std::string>{"a", "b c"}));
  EXPECT_TRUE(SplitText("", ';').empty());
  EXPECT_TRUE(SplitText(";;;", ';').empty());
  EXPECT_EQ(SplitText("whole", ';'), std::vector<std::string>{"whole"});
}

TEST(KeyValueText, ParseTrimsSkipsEmptyPiecesAndKeepsTheFirstValue) {
  // The later "a=3" loses to "a=1", so a repeated key cannot override an earlier one.
  KeyValueMap map = ParseKeyValueText("a=1;; b = 2 ;a=3", ';');
  EXPECT_EQ(map, (KeyValueMap{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(JoinKeyValueText(map, ';'), "a=1;b=2");
}

TEST(KeyValueText, PieceWithoutEqualsIsAKeyWithAnEmptyValue) {
  // Only the first '=' divides key from value, so "x=a=b" keeps "a=b" whole.
  EXPECT_EQ(ParseKeyValueText("  flag  |x=a=b", '|'), (KeyValueMap{{"flag", ""}, {"x", "a=b"}}));
}

TEST(KeyValueText, KeysJoinInByteOrder) {
  KeyValueMap map = ParseKeyValueText("b=2,B=3,\xE9=4,a=1", ',');
  // 0x42 < 0x61 < 0x62 < 0xE9; as a signed char, 0xE9 would be -23 and come first.
  EXPECT_EQ(JoinKeyValueText(map, ','), "B=3,a=1,b=2,\xE9=4");  // bytes compare unsigned
}

TEST(KeyValueText, EmptyTextAndEmptyMap) {
  EXPECT_TRUE(ParseKeyValueText("", ';').empty());
  EXPECT_EQ(JoinKeyValueText({}, ';'), "");
}

}  // namespace
