// Host exclusion lists and their wildcards.
#include "webproxy/exclusion_list.h"

#include <gtest/gtest.h>

namespace {

// Pins down host matching at two levels: one pattern against the whole of a host name, ignoring
// case, and a list split at semicolons, commas and white space.
TEST(WildcardMatchTest, StarsMatchRunsWithoutBacktrackingPastTheEnd) {
  struct Case {
    const char* pattern;
    const char* host;
    bool match;
  } cases[] = {
      {"*b", "bab", false},
      {"a*", "abc", true},
      {"*", "", true},
      {"*intranet", "a.intranet", true},
      {"*.local", "X.LOCAL", true},
      {"10.*", "10.1.2.3", true},
      {"10.*", "110.1.2.3", false},
      {"abc", "abc", true},
      {"abc", "abcd", false},
      {"a*c", "abbbc", true},
      {"", "", true},
      {"", "a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.host), c.match) << c.pattern << " " << c.host;
}

TEST(ExclusionListTest, ItemsWithoutAStarMatchAsSuffixes) {
  // The item intranet has no star, so it becomes *intranet and matches badintranet too. The tab
  // and line break at the end must yield no item: an empty one given a star would match every
  // host.
  std::string list = "intranet;*.local, 10.*\t\r\n";
  EXPECT_EQ(SplitExclusionList(list), (std::vector<std::string>{"*intranet", "*.local", "10.*"}));
  for (const char* host : {"a.intranet", "badintranet", "x.local", "10.1.2.3"})
    EXPECT_TRUE(IsInExclusionList(list, host)) << host;
  for (const char* host : {"example.com", "intranet.example", "11.0.0.1"})
    EXPECT_FALSE(IsInExclusionList(list, host)) << host;
  EXPECT_FALSE(IsInExclusionList("", "anything"));
}

}  // namespace
