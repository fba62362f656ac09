// Tests of Shift-JIS wildcard matching, captures and replacement.
#include "engine/text/wildcard_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zr {
namespace {

// "あ" and "い" in Shift-JIS; the second byte of "ア" (0x83 0x41) is the letter 'A'.
constexpr const char* kA = "\x82\xa0";
constexpr const char* kI = "\x82\xa2";
constexpr const char* kKatakanaA = "\x83\x41";

TEST(WildcardMatch, MatchesWholeTextsCharacterByCharacter) {
  const std::string a = kA, i = kI, ka = kKatakanaA;
  const struct {
    std::string pattern, text;
    bool matches;
  } cases[] = {
      {"a*c", "abbc", true},
      {"a*c", "abbd", false},
      {"a*c", "ac", true},
      {"*", "", true},
      {"**", "", true},
      {"?", "", false},
      {"?x", a + "x", true},  // a two-byte character is one unit
                              // for '?'
      {"??x", a + "x", false},
      {"*" + i, a + a + i, true},
      {"*A", ka, false},       // '*' never splits a two-byte character
      {"a\\*c", "a*c", true},  // an escaped asterisk is literal
      {"a\\*c", "abc", false},
      {"a\\?", "a?", true},
      {"ab\\", "ab", true},  // a backslash at the end matches only
                             // the end
      {"ab\\", "abc", false},
      {"abc", "ABC", false},  // case matters
      {"ab", "abc", false},
      {"abc", "ab", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern.c_str(), c.text.c_str()), c.matches) << c.pattern << " / " << c.text;
    std::vector<WildcardCapture> captures;
    EXPECT_EQ(WildcardMatchCapture(captures, c.pattern.c_str(), c.text.c_str()), c.matches) << c.pattern;
  }
}

TEST(WildcardMatchCapture, RecordsEachWildcardInPatternOrder) {
  std::vector<WildcardCapture> captures;
  ASSERT_TRUE(WildcardMatchCapture(captures, "a?c*", "abcde"));
  ASSERT_EQ(captures.size(), 2u);
  EXPECT_EQ(captures[0].patternPosition, 1u);
  EXPECT_EQ(std::string("abcde").substr(captures[0].start, captures[0].end - captures[0].start), "b");
  EXPECT_EQ(captures[1].patternPosition, 3u);
  EXPECT_EQ(captures[1].start, 3u);
  EXPECT_EQ(captures[1].end, 5u);

  captures.clear();
  ASSERT_TRUE(WildcardMatchCapture(captures, "ab*c", "abc"));
  ASSERT_EQ(captures.size(), 1u);
  EXPECT_EQ(captures[0].start, captures[0].end) << "a '*' that takes nothing";

  // A star over a long text takes its run without a stack frame per character.
  const std::string longText = std::string(200000, 'a') + "x";
  captures.clear();
  ASSERT_TRUE(WildcardMatchCapture(captures, "*x", longText.c_str()));
  EXPECT_EQ(captures[0].end, 200000u);

  std::vector<WildcardCapture> kept = {{9, 1, 2}};
  EXPECT_FALSE(WildcardMatchCapture(kept, "a?", "abc"));
  EXPECT_EQ(kept.size(), 1u) << "a failed match leaves the list";
}

TEST(WildcardReplace, FillsTheTemplateFromTheCaptures) {
  const struct {
    const char *pattern, *replacement, *text, *expected;
  } cases[] = {
      {"*ing", "\\1", "making", "mak"},
      {"*ing", "\\3", "making", "3"},  // more than the captures: the digit itself
      {"*ing", "\\0x", "making", "0x"},
      {"*ing", "\\1ed", "walking", "walked"},
      {"*ing", "\\1", "walked", "walked"},  // no match: the text unchanged
      {"a?c*", "\\2-\\1\\\\", "abcde", "de-b\\"},
      {"*", "x\\", "abc", "x"},  // a backslash at the end stands for nothing
  };
  for (const auto& c : cases) {
    std::string out = "old";
    EXPECT_EQ(WildcardReplace(out, c.pattern, c.replacement, c.text), c.expected) << c.pattern << " " << c.text;
  }
  const std::string text = std::string(kA) + "ru";
  EXPECT_EQ(JapanesePatternSubstitute("?ru", "\\1ta", text.c_str()), std::string(kA) + "ta");
  EXPECT_TRUE(JapaneseWildcardMatch("*ru", text.c_str()));
}

TEST(AssignCString, CopiesTheWholeText) {
  std::unique_ptr<char[]> buffer;
  EXPECT_EQ(AssignCString(buffer, "node"), 5u);
  EXPECT_STREQ(buffer.get(), "node");
  // A text beyond 16 bits of length is copied whole, not cut to its length's low 16 bits.
  std::string longText(70000, 'x');
  EXPECT_EQ(AssignCString(buffer, longText.c_str()), 70001u);
  EXPECT_EQ(std::string(buffer.get()), longText);
}

}  // namespace
}  // namespace zr
