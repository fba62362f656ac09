// Tests of the UTF-16 and Shift-JIS conversions of token texts.
#include "engine/common/sjis_strings.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(SjisStrings, ConvertBothWays) {
  EXPECT_EQ(WCharsToSJISString(u"日本 ok"), "\x93\xfa\x96\x7b ok");
  EXPECT_EQ(SJISToWString("\x93\xfa\x96\x7b ok"), u"日本 ok");
  EXPECT_EQ(WCharsToSJISString(u"～"), "\x81\x60") << "the wave dash of code page 932";
  EXPECT_EQ(WCharsToSJISString(u""), "");
  EXPECT_EQ(SJISToWString(""), u"");
}

}  // namespace
}  // namespace zr
