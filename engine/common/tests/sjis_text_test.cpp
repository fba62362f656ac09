// Tests of the Shift-JIS character helpers, with trail bytes that look like ASCII.
#include "engine/common/sjis_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/common/tests/sjis_literal.h"

namespace zr {
namespace {

using testing::Sjis;

// 0x835C is "ソ": its trail byte is a backslash. 0x8341 is "ア": trail byte 'A'. 0x8373 is "ピ":
// trail byte 's'. 0x837B is "ボ": trail byte '{'. 0x837D is "マ": trail byte '}'.
const char kSo[] = "\x83\x5C";
const char kA[] = "\x83\x41";

TEST(SjisLeadByte, CoversBothRangesAndNothingElse) {
  EXPECT_TRUE(IsSJISLeadByte(0x81));
  EXPECT_TRUE(IsSJISLeadByte(0x9F));
  EXPECT_TRUE(IsSJISLeadByte(0xE0));
  EXPECT_TRUE(IsSJISLeadByte(0xFC));
  EXPECT_FALSE(IsSJISLeadByte(0x80));
  EXPECT_FALSE(IsSJISLeadByte(0xA0));
  EXPECT_FALSE(IsSJISLeadByte(0xDF));  // half-width katakana are one byte
  EXPECT_FALSE(IsSJISLeadByte(0xFD));
  EXPECT_FALSE(IsSJISLeadByte('\\'));
}

TEST(SjisLength, CountsCharactersNotBytes) {
  std::string text = std::string("a") + kSo + "b" + kA;
  EXPECT_EQ(SJISByteLength(text.c_str(), 2), 3u);
  EXPECT_EQ(SJISByteLength(text.c_str(), 3), 4u);
  EXPECT_EQ(SJISByteLength(text.c_str(), 99), 6u);

  size_t count = 0;
  EXPECT_TRUE(SJISCharCount(text.c_str(), 6, count));
  EXPECT_EQ(count, 4u);
  EXPECT_FALSE(SJISCharCount(text.c_str(), 2, count)) << "the byte length ends inside a two-byte character";
  const char withNul[] = "ab\0cd";
  EXPECT_FALSE(SJISCharCount(withNul, 4, count));
}

TEST(SjisValidity, ChecksTheSecondByteAndStopsAtNul) {
  const char good[] =
      "\x82\xA0"
      "a";
  EXPECT_TRUE(IsValidSJISChar(good, good + 3));
  const char badTrail[] = "\x82\x20";
  EXPECT_FALSE(IsValidSJISChar(badTrail, badTrail + 2));
  const char trail7F[] = "\x82\x7F";
  EXPECT_FALSE(IsValidSJISChar(trail7F, trail7F + 2));
  const char cut[] = "\x82";
  EXPECT_FALSE(IsValidSJISChar(cut, cut + 1));

  std::string text = std::string("x") + kSo + "\x82\x20" + "y";
  EXPECT_EQ(FindInvalidSJISChar(text.data(), text.data() + text.size()), text.data() + 3);
  const char nul[] = "ab\0cd";
  EXPECT_EQ(FindInvalidSJISChar(nul, nul + 5), nul + 2);
  std::string valid = Sjis(u8"書いた");
  EXPECT_EQ(FindInvalidSJISChar(valid.data(), valid.data() + valid.size()), valid.data() + valid.size());
}

TEST(SjisSearch, NeverMatchesATrailByte) {
  std::string text = std::string(kSo) + "\\" + kA + "A";
  EXPECT_EQ(FindCharDBCS(text.c_str(), '\\'), text.c_str() + 2);
  EXPECT_EQ(FindCharDBCS(text.c_str(), 'A'), text.c_str() + 5);
  EXPECT_EQ(FindCharDBCS(kSo, '\\'), nullptr);
  EXPECT_EQ(FindCharDBCS("abc", '\0'), nullptr);

  EXPECT_EQ(FindSubstringDBCS(text.c_str(), "A"), text.c_str() + 5);
  EXPECT_EQ(FindSubstringDBCS(text.c_str(), ""), text.c_str() + text.size());
  EXPECT_EQ(FindSubstringDBCS(text.c_str(), "\\A"), nullptr);

  EXPECT_EQ(FindCharSJIS(text.c_str(), kA), text.c_str() + 3);
  EXPECT_EQ(FindCharSJIS(text.c_str(), "\\"), text.c_str() + 2);
  EXPECT_EQ(FindCharSJIS(text.c_str(), ""), nullptr);
}

TEST(SjisBlank, FullWidthSpacesCountAsBlank) {
  EXPECT_TRUE(IsBlankText("\x81\x40 "));
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_FALSE(IsBlankText("\x81\x41"));
  EXPECT_EQ(TrimSJIS(" \x81\x40"
                     "a\x81\x40"
                     "b \x81\x40\t"),
            "a\x81\x40"
            "b");
  EXPECT_EQ(TrimSJIS(" \x81\x40 "), "");
  // A trail byte equal to a blank's byte never ends the trim.
  EXPECT_EQ(TrimSJIS("\x81\x81\x40"), "\x81\x81\x40");
}

TEST(SjisPrevChar, FindsTheStartOfTheCharacterBeforeAPosition) {
  std::string text = std::string("a") + kSo + kA + "b";
  const char* s = text.c_str();
  EXPECT_EQ(PrevCharSJIS(s, s + 1), s);
  EXPECT_EQ(PrevCharSJIS(s, s + 3), s + 1) << "trail byte 0x5C";
  EXPECT_EQ(PrevCharSJIS(s, s + 5), s + 3) << "trail byte 'A'";
  EXPECT_EQ(PrevCharSJIS(s, s + 6), s + 5);
  // Lead-range bytes that are trail bytes: 0x88 0x9F is one character, then "a".
  const char run[] =
      "\x88\x9F\x88\x9F"
      "a";
  EXPECT_EQ(PrevCharSJIS(run, run + 4), run + 2);
  EXPECT_EQ(PrevCharSJIS(run, run + 5), run + 4);
}

TEST(SjisDigits, BecomeFullWidthAndHyphensAreBraced) {
  EXPECT_EQ(DigitsToFullWidth("1-2"), Sjis(u8"１") + "{-}" + Sjis(u8"２"));
  EXPECT_TRUE(IsFullWidthDigit(Sjis(u8"０").c_str()));
  EXPECT_TRUE(IsFullWidthDigit(Sjis(u8"９").c_str()));
  EXPECT_FALSE(IsFullWidthDigit(Sjis(u8"Ａ").c_str()));
  std::string longText(120, '7');
  EXPECT_EQ(DigitsToFullWidth(longText.c_str()), std::string(100, '7') + "...");
  // A long text is cut on a character boundary, never inside a two-byte character.
  std::string wide = "a";
  for (int i = 0; i < 120; ++i) wide += kA;
  EXPECT_EQ(DigitsToFullWidth(wide.c_str()), wide.substr(0, 99) + "...");
}

TEST(SjisBracedLiteral, RecognisesLiteralGroups) {
  EXPECT_TRUE(IsBracedLiteral("{IBM}"));
  EXPECT_TRUE(IsBracedLiteral("{-} x"));
  EXPECT_FALSE(IsBracedLiteral("{}"));
  EXPECT_FALSE(IsBracedLiteral("{ zxjOPENQ}"));
  EXPECT_FALSE(IsBracedLiteral("{IBM"));
  EXPECT_FALSE(IsBracedLiteral(("{" + std::string(kA) + "}").c_str())) << "second character is not ASCII";

  EXPECT_TRUE(EndsWithBracedLiteral("abc{IBM}"));
  EXPECT_FALSE(EndsWithBracedLiteral("{zxjX}"));
  EXPECT_FALSE(EndsWithBracedLiteral(("{" + std::string(kA) + "}").c_str()));
  EXPECT_FALSE(EndsWithBracedLiteral("x}"));
  // "マ" ends with a trail byte equal to '}': not a closing brace.
  EXPECT_FALSE(EndsWithBracedLiteral("{ab\x83\x7D"));
}

}  // namespace
}  // namespace zr
