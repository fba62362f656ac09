// Tests of the common English word list.
#include "engine/common/common_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zr {
namespace {

// Pins the size, the ends and the uniqueness of a null-terminated word table, then the lookup that
// folds ASCII case over it.
TEST(CommonEnglishWords, ListIsInItsFixedOrder) {
  int count = 0;
  while (CommonEnglishWords[count] != nullptr) ++count;
  // An assertion, because a shorter table would make the reads at 275 and 276 run past its end.
  ASSERT_EQ(count, 277);
  const char* const first[] = {"the", "of", "to", "a", "and", "in", "that", "for", "is", "on"};
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(CommonEnglishWords[i], first[i]);
  EXPECT_STREQ(CommonEnglishWords[275], "anyplace");
  EXPECT_STREQ(CommonEnglishWords[276], "oughtn");
  EXPECT_EQ(std::set<std::string>(CommonEnglishWords, CommonEnglishWords + count).size(), 277u);
}

TEST(CommonEnglishWords, MatchIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(IsCommonEnglishWord(u"The"));
  EXPECT_TRUE(IsCommonEnglishWord(u"OUGHTN"));
  EXPECT_FALSE(IsCommonEnglishWord(u"th"));
  EXPECT_FALSE(IsCommonEnglishWord(u"them2"));
  EXPECT_FALSE(IsCommonEnglishWord(u""));
  EXPECT_FALSE(IsCommonEnglishWord(u"Etc"));
  EXPECT_FALSE(IsCommonEnglishWord(u"th\u00E9")) << "non-ASCII never matches";
  // The explicit length keeps the NUL and the 'x' in the string, so a comparison that stopped at
  // NUL would wrongly find "the".
  EXPECT_FALSE(IsCommonEnglishWord(std::u16string(u"the\0x", 5)));
}

}  // namespace
}  // namespace zr
