// Tests of the narrow (Shift-JIS) and wide dictionary string helpers.
#include "engine/dictionary/lexical_strings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zr {
namespace {

// Reduces a comparison result to -1, 0 or 1, so the tests can check the direction exactly without
// depending on the size of the number returned.
int Sign(int v) { return (v > 0) - (v < 0); }

// Passes begin and end pointers taken from the string sizes, so a NUL inside the text takes part
// in the comparison instead of ending it.
int CompareRanges(const std::string& a, const std::string& b) {
  return Sign(CompareRangesNoCaseDBCS(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()));
}

TEST(CompareRangesNoCaseDBCS, FoldsAsciiButNeverTrailBytes) {
  EXPECT_EQ(CompareRanges("Apple", "apple"), 0);
  // A range that ends while still equal sorts before the longer one, so "app" against "apple"
  // gives -1 and the swapped call gives 1.
  EXPECT_EQ(CompareRanges("app", "apple"), -1);
  EXPECT_EQ(CompareRanges("apple", "app"), 1);
  EXPECT_EQ(CompareRanges("", ""), 0);
  // Same lead byte, trail bytes 0x41 and 0x61: different characters, not a case pair.
  EXPECT_NE(CompareRanges("\x83\x41", "\x83\x61"), 0);
  // The literal is split because a hex escape takes every hex digit that follows: "\x41B" would be
  // read as a single escape.
  EXPECT_EQ(CompareRanges("\x83\x41"
                          "B",
                          "\x83\x41"
                          "b"),
            0);
  // A trail byte in the lead range (0x88 0x9F) is not itself a lead byte: the next byte folds.
  EXPECT_EQ(CompareRanges("\x88\x9F"
                          "A",
                          "\x88\x9F"
                          "a"),
            0);
  // NUL is an ordinary byte inside a range.
  EXPECT_EQ(CompareRanges(std::string("a\0b", 3), std::string("a\0c", 3)), -1);
}

TEST(CompareNoCaseDBCSN, StopsAfterNBytesOrAtTheFirstStringsEnd) {
  EXPECT_EQ(CompareNoCaseDBCSN("ABCdef", "abcxyz", 3), 0);
  // The limit of 4 brings in 'd' against 'x'; with 3 the same strings were equal.
  EXPECT_LT(CompareNoCaseDBCSN("ABCdef", "abcxyz", 4), 0);
  EXPECT_LT(CompareNoCaseDBCSN("ab", "abc", 10), 0);
  EXPECT_EQ(CompareNoCaseDBCSN("ab", "AB", 10), 0);
  EXPECT_GT(CompareNoCaseDBCSN("abc", "ab", 10), 0) << "b's NUL is an ordinary byte";
  // Two bytes cover exactly one double-byte character, so the differing trail bytes must not be
  // folded as 'A' and 'a'.
  EXPECT_NE(CompareNoCaseDBCSN("\x83\x41", "\x83\x61", 2), 0);
}

TEST(EqualsAllowingCapitals, CapitalsInTheFirstOnly) {
  EXPECT_TRUE(EqualsAllowingCapitals("Paris", "paris"));
  // The argument order matters: a capital in the first string may match a small letter in the
  // second, but a small letter in the first does not match a capital.
  EXPECT_FALSE(EqualsAllowingCapitals("paris", "Paris"));
  EXPECT_FALSE(EqualsAllowingCapitals("Paris", "pari"));
  EXPECT_TRUE(EqualsAllowingCapitals("A\x83\x41", std::string("a\x83\x41")));
  // The trail byte 'A' of a double-byte character must match exactly.
  EXPECT_FALSE(EqualsAllowingCapitals("\x83\x41", "\x83\x61"));
}

TEST(FirstWordEqualsLowered, ComparesFirstWords) {
  EXPECT_TRUE(FirstWordEqualsLowered("Hello world", "hello"));
  // Words after the first are ignored on either side, but the first words must have equal length:
  // "hell" does not match "hello".
  EXPECT_TRUE(FirstWordEqualsLowered("Hello", "hello there"));
  EXPECT_FALSE(FirstWordEqualsLowered("Help", "hello"));
  // Only the first argument is lowered, so a capital in the second can never match.
  EXPECT_FALSE(FirstWordEqualsLowered("hello", "Hello"));
  EXPECT_FALSE(FirstWordEqualsLowered("hell", "hello"));
}

TEST(EqualsIgnoringAsciiCase, LettersOnly) {
  EXPECT_TRUE(EqualsIgnoringAsciiCase("ABC", "abc"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{")) << "0x5B and 0x7B are not letters";
  EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
  // These bytes differ by 0x20, just as ASCII case pairs do, yet they lie outside the ASCII
  // letters and must stay distinct.
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC1", "\xE1"));
}

TEST(Suffixes, OneByteSuffixNeverStartsOnATrailByte) {
  // "ピ" is 0x83 0x73: its trail byte is 's'.
  EXPECT_EQ(SuffixStartDBCS("\x83\x73", "s"), nullptr);
  EXPECT_FALSE(EndsWithDBCS("\x83\x73", "s"));
  const char word[] = "ab\x83\x73";
  // The result is only the position 4 - 2 = 2; the bytes there are not "es", so a caller must
  // still compare them.
  EXPECT_EQ(SuffixStartDBCS(word, "es"), word + 2) << "longer suffixes are returned unchecked";
  EXPECT_TRUE(EndsWithDBCS("books", "s"));
  EXPECT_TRUE(EndsWithIgnoringAsciiCase("BOOKS", "ks"));
  EXPECT_EQ(SuffixStartDBCS("s", "es"), nullptr);

  const char text[] = "ab\x83\x73";
  // An empty suffix matches at the terminating NUL, four bytes in.
  EXPECT_EQ(FindSuffixOnCharBoundary(text, ""), text + 4);
  EXPECT_EQ(FindSuffixOnCharBoundary("ab", "xab"), nullptr);
  EXPECT_EQ(FindSuffixOnCharBoundary(text, "\x83\x73"), text + 2);
  EXPECT_EQ(FindSuffixOnCharBoundary(text, "s"), nullptr) << "the walk steps over the trail byte";
  // A backslash trail byte (0x83 0x5C "ソ") is not a one-byte "\\".
  EXPECT_EQ(FindSuffixOnCharBoundary("x\x83\x5C", "\\"), nullptr);
}

TEST(NarrowWhitespace, TrimsAndCollapses) {
  // Each run of white space becomes one space, and the runs at both ends are reduced rather than
  // removed.
  EXPECT_EQ(CollapseWhitespace("  a \t b  "), " a b ");
  EXPECT_EQ(TrimLeadingWhitespace(" \t\na b "), "a b ");
  EXPECT_EQ(TrimTrailingWhitespace(" a b \r\n"), " a b");
  // 0x85 (a lead byte) and 0xA0 are never white space.
  EXPECT_EQ(TrimTrailingWhitespace("a\xA0"), "a\xA0");

  // The bytes 0x81 0x40 are the Shift-JIS full-width space, which does not split a token here. The
  // cursor moves past each token, and once the text is used up the token is empty.
  const char* cursor = "  look\x81\x40up  next";
  EXPECT_EQ(NextWhitespaceToken(cursor), "look\x81\x40up");
  EXPECT_EQ(NextWhitespaceToken(cursor), "next");
  EXPECT_EQ(NextWhitespaceToken(cursor), "");
}

TEST(NarrowCase, DoubleByteCharactersKeepTheirTrailBytes) {
  std::string s = "ab\x83\x73z";  // "ピ" has the trail byte 's'
  LowercaseStringFromDBCS(s, 0);
  EXPECT_EQ(s, "ab\x83\x73z");
  // Starting at index 1 keeps the capital 'A', lowers 'B' and 'Z', and leaves the trail byte 0x41
  // alone although it equals 'A'.
  s = "AB\x83\x41Z";
  LowercaseStringFromDBCS(s, 1);
  EXPECT_EQ(s, "Ab\x83\x41z");
  s = "ab\x83\x73z";
  UppercaseStringFrom(s, 1);
  EXPECT_EQ(s, "aB\x83\x73Z");
}

TEST(Words, SplitsFromTheEnd) {
  std::string rest;
  EXPECT_EQ(SplitLastWord("to look up  ", rest), "up");
  // The blanks after the last word are dropped, but the one in front of it stays in the rest.
  EXPECT_EQ(rest, "to look ");
  EXPECT_EQ(WordFromEnd("to look up", 0), "up");
  EXPECT_EQ(WordFromEnd("to look up", 1), "look");
  EXPECT_EQ(WordFromEnd("to look up", 2), "to");
  // Words count from 0 at the end; an index past the first word gives an empty string.
  EXPECT_EQ(WordFromEnd("to look up", 5), "");
}

TEST(WideStrings, CompareTrimAndCase) {
  // A length of -1 means the string runs to its NUL. The lengths must then agree, so "abcd" fails
  // against three characters.
  EXPECT_TRUE(WideNCompareNoCase(u"ABC", 3, u"abc", -1));
  EXPECT_FALSE(WideNCompareNoCase(u"ABC", 3, u"abcd", -1));
  EXPECT_TRUE(WideNCompareNoCase(u"ABCx", 3, u"abcy", 3));
  EXPECT_FALSE(WideNCompareNoCase(u"\u00C9", 1, u"\u00E9", 1)) << "only ASCII letters map";

  EXPECT_EQ(TrimLeadingWhitespaceW(u"\u3000 a "), u"a ");
  EXPECT_EQ(TrimTrailingWhitespaceW(u" a\t\u3000"), u" a");
  EXPECT_EQ(CollapseWhitespaceW(u"a \u3000\tb"), u"a b");
  EXPECT_EQ(WStringLeft(u"abc", 2), u"ab");
  EXPECT_EQ(WStringLeft(u"abc", 9), u"abc");
  // The copy stops at the embedded NUL, so "de" is not part of the result.
  EXPECT_EQ(WStringFromIndex(std::u16string(u"abc\0de", 6), 1), u"bc");
  EXPECT_EQ(WStringFromIndex(u"abc", 3), u"");

  std::u16string s = u"abc\u00e9";
  UppercaseWStringFrom(s, 1);
  EXPECT_EQ(s, u"aBC\u00e9");
  LowercaseWStringFrom(s, 2);
  EXPECT_EQ(s, u"aBc\u00e9");
}

}  // namespace
}  // namespace zr
