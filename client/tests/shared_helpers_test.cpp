// The helpers several front ends share.
#include "client/shared_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(LeftSubstringTest, TakesLeadingBytesAndNeverMoreThanTheText) {
  EXPECT_EQ(LeftSubstring("abcdef", 3), "abc");
  EXPECT_EQ(LeftSubstring("abc", 99), "abc");
  EXPECT_EQ(LeftSubstring("abc", 0), "");
  EXPECT_EQ(LeftSubstring(std::string("a\0b", 3), 3), std::string("a\0b", 3)) << "zero bytes are kept";
}

TEST(IsSystemDictionaryNameTest, WithoutPreferencesTheSuffixDecidesWithoutCase) {
  struct Case {
    const char16_t* name;
    bool system;
  } cases[] = {{u"core.sd", true},     {u"CORE.SD", true}, {u".Sd", true}, {u"core.sdx", false},
               {u"core.zruej", false}, {u"sd", false},     {u"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSystemDictionaryName(nullptr, c.name), c.system);
}

}  // namespace
