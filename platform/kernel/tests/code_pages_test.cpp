// Tests of MultiByteToWideChar / WideCharToMultiByte and the code page queries.
#include "platform/kernel/code_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/errors.h"

namespace {

// Whole-string conversions through the Win32 calls, size query first as callers do.
std::u16string Decode(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  // The explicit length lets the input contain zero bytes, as the UTF-16 tests need, and keeps a
  // terminator out of the result. A failed query returns 0 and so gives an empty string.
  int size = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string text(static_cast<size_t>(size), u'\0');
  if (size > 0) {
    int written = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    // The conversion must write exactly what the size query promised.
    EXPECT_EQ(written, size);
  }
  return text;
}

// Both calls receive the default character and usedDefault, so the flag seen by the test comes
// from the conversion whenever the query succeeds. Tests for CP_UTF8 must leave both null, since
// that page refuses them.
std::string Encode(UINT codePage, const std::u16string& text, const char* defaultChar = nullptr,
                   BOOL* usedDefault = nullptr) {
  int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, defaultChar,
                                 usedDefault);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (size > 0) {
    int written = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                                      defaultChar, usedDefault);
    EXPECT_EQ(written, size);
  }
  return bytes;
}

// One character as code page bytes and as a UTF-16 unit. The bytes end at the first zero, so a
// code containing a zero byte cannot be listed.
struct Mapping {
  const char* bytes;
  char16_t unit;
};

// The codes where Shift-JIS variants disagree, and samples of the NEC and IBM rows, as Windows'
// code page 932 maps them.
const Mapping kShiftJis[] = {
    {"\x5C", u'\\'},         {"\x7E", u'~'},          {"\x81\x5F", u'\uFF3C'}, {"\x81\x60", u'\uFF5E'},
    {"\x81\x61", u'\u2225'}, {"\x81\x7C", u'\uFF0D'}, {"\x81\x91", u'\uFFE0'}, {"\x81\x92", u'\uFFE1'},
    {"\x81\xCA", u'\uFFE2'}, {"\x81\x40", u'\u3000'}, {"\x82\xA0", u'\u3042'}, {"\x88\x9F", u'\u4E9C'},
    {"\x87\x40", u'\u2460'}, {"\x87\x54", u'\u2160'}, {"\x87\x82", u'\u2116'}, {"\x87\x9C", u'\u222A'},
    {"\xFA\x40", u'\u2170'}, {"\xFA\x5C", u'\u7E8A'}, {"\xFC\x4B", u'\u9ED1'}, {"\xED\x40", u'\u7E8A'},
    {"\xB1", u'\uFF71'},     {"\xDF", u'\uFF9F'},     {"\xF0\x40", u'\uE000'},
};

// Checks decoding only, because the table does not hold in reverse: 0xED 0x40 and 0xFA 0x5C both
// decode to U+7E8A, but only the second is ever written for it.
TEST(ShiftJis, DecodesWindowsMappings) {
  for (const Mapping& m : kShiftJis) {
    EXPECT_EQ(Decode(932, m.bytes), std::u16string(1, m.unit)) << "bytes " << m.bytes;
  }
}

// Where a character has two codes (JIS X 0208 and NEC row 13 or the IBM rows), Windows writes
// the JIS X 0208 one, then NEC row 13, then the IBM extension; never the NEC-selected IBM rows.
TEST(ShiftJis, EncodesThePreferredOfDuplicateCodes) {
  const Mapping cases[] = {
      {"\x81\xE0", u'\u2252'}, {"\x81\xE6", u'\u2235'}, {"\x81\xCA", u'\uFFE2'}, {"\x87\x54", u'\u2160'},
      {"\xFA\x40", u'\u2170'}, {"\xFA\x5C", u'\u7E8A'}, {"\x5C", u'\\'},         {"\x81\x60", u'\uFF5E'},
  };
  for (const Mapping& m : cases) {
    EXPECT_EQ(Encode(932, std::u16string(1, m.unit)), m.bytes) << "U+" << std::hex << int(m.unit);
  }
}

TEST(ShiftJis, RoundTripsMixedText) {
  std::u16string text = u"Hello, 世界! ｶﾀｶﾅ ～∥－￠￡￢ ①Ⅰⅰ \\~ 表示";
  // Holds for characters with several codes too: whichever code is written decodes to the same
  // character.
  EXPECT_EQ(Decode(932, Encode(932, text)), text);
}

// 表 is 0x95 0x5C: the trail byte is a backslash and must not be taken for one.
TEST(ShiftJis, TrailByteBackslashStaysInItsCharacter) { EXPECT_EQ(Decode(932, "\x95\x5C\x5C"), u"表\\"); }

TEST(ShiftJis, CharactersWithoutCodeUseTheDefaultCharacter) {
  BOOL used = TRUE;
  EXPECT_EQ(Encode(932, u"a\u00E9b", nullptr, &used), "a?b");  // é is not in 932
  EXPECT_TRUE(used);
  EXPECT_EQ(Encode(932, u"a\u00E9b", "*", &used), "a*b");
  EXPECT_TRUE(used);
  // The default is two bytes, written as they are. The expected literal is split because 'b' is a
  // hexadecimal digit and would otherwise be read as part of the \x45 escape.
  EXPECT_EQ(Encode(932, u"a\u00E9b", "\x81\x45", &used),
            "a\x81\x45"
            "b");  // a two-byte default
  // The flag is still TRUE from the call before, so this also shows that a conversion without
  // defaults clears it.
  EXPECT_EQ(Encode(932, u"ab", "*", &used), "ab");
  EXPECT_FALSE(used);
}

// No best fit: characters that only look like a 932 character are not written as it.
TEST(ShiftJis, HasNoBestFitMappings) {
  BOOL used = FALSE;
  // The yen sign is not written as the backslash 0x5C, nor the wave dash U+301C as 0x81 0x60,
  // which belongs to U+FF5E.
  EXPECT_EQ(Encode(932, u"\u00A5\u2014\u301C", nullptr, &used), "???");
  EXPECT_TRUE(used);
}

TEST(ShiftJis, SurrogatePairIsOneUnmappableCharacter) {
  BOOL used = FALSE;
  // The text has four units, but the two surrogate halves together give one default character, not
  // two.
  EXPECT_EQ(Encode(932, u"a\U0001F600b", nullptr, &used), "a?b");
  EXPECT_TRUE(used);
}

// How much input a bad sequence takes depends on its second byte. 0x0A is no trail byte, so 0x81
// is replaced alone and the line feed survives; 0x40 is one, so 0x85 0x40 is used up as a whole
// and gives a single replacement.
TEST(ShiftJis, InvalidSequencesDecodeToTheReplacementOrFailTheCall) {
  struct Case {
    std::string bytes;
    std::u16string decoded;
  } cases[] = {
      {std::string("a\x81", 2), u"a\u30FB"},  // lone lead byte at the end
      {std::string("\x81\x0A"
                   "b",
                   3),
       u"\u30FB\nb"},                           // lead byte before a non-trail byte
      {std::string("\x85\x40", 2), u"\u30FB"},  // unassigned code in an empty row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(932, c.bytes), c.decoded);
    SetLastError(0);
    // With the flag even the size query fails, so a caller learns of bad input before allocating a
    // buffer.
    EXPECT_EQ(
        MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0),
        0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  }
}

TEST(ShiftJis, InfoGivesLeadByteRanges) {
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(932, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  EXPECT_EQ(info.DefaultChar[0], '?');
  // Pairs of first and last lead byte, ended by zeros: 0x81 to 0x9F and 0xE0 to 0xFC.
  const BYTE expected[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(info.LeadByte[i], expected[i]) << i;
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x81));
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xFC));
  // 0xA0 lies in the gap between the two ranges.
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA0));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 'A'));
  // The same byte is a lead byte in 932, but a single-byte page has none.
  EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0x81));
}

TEST(AnsiCodePage, Is932ByDefault) {
  // The default can only be seen when the environment does not choose a page.
  if (getenv("ZR_ANSI_CODEPAGE") != nullptr) GTEST_SKIP() << "ZR_ANSI_CODEPAGE is set";
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_TRUE(IsDBCSLeadByte(0x82));
  EXPECT_EQ(Decode(CP_ACP, "\x82\xA0"), u"あ");
}

// The setting is read once per process, so each case runs in a fresh child process.
TEST(AnsiCodePageDeathTest, FollowsTheSettingWhenItNamesASupportedPage) {
  // In this style the child runs the test program anew instead of continuing from a fork, so it
  // does not inherit a code page that this process has already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* setting;
    // 1200 can be converted but is not accepted as the ANSI page. It falls back to 932, as do an
    // unknown number and a number with trailing text.
    UINT expected;
  } cases[] = {{"1252", 1252}, {"65001", 65001}, {"1200", 932}, {"12345", 932}, {"932x", 932}};
  for (const Case& c : cases) {
    setenv("ZR_ANSI_CODEPAGE", c.setting, 1);
    // The child inherits the variable and reports the comparison through its exit code, 0 meaning
    // that the page matched.
    EXPECT_EXIT(std::exit(GetACP() == c.expected ? 0 : 1), testing::ExitedWithCode(0), "") << c.setting;
  }
  // Keeps the last setting from reaching whatever runs later in this process.
  unsetenv("ZR_ANSI_CODEPAGE");
}

TEST(Utf8, RoundTripsSurrogatePairs) {
  std::u16string text = u"a\u00E9\u3042\U0001F600z";
  std::string bytes = Encode(CP_UTF8, text);
  // The characters take 1, 2, 3, 4 and 1 bytes: six units become 11 bytes, with the surrogate pair
  // encoded as one four-byte sequence.
  EXPECT_EQ(bytes, "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80z");
  EXPECT_EQ(Decode(CP_UTF8, bytes), text);
}

// The number of replacements is part of the contract. 0xE3 0x81 is the start of a possible
// character and gives one; 0xED 0xA0 0x80 cannot begin any character that way, so each of its
// three bytes gives one.
TEST(Utf8, InvalidInputBecomesReplacementOrFailsWithTheFlag) {
  struct Case {
    std::string bytes;
    std::u16string decoded;
  } cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xE3\x81", u"\uFFFD"},                            // truncated sequence: one replacement
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(CP_UTF8, c.bytes), c.decoded);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()),
                                  nullptr, 0),
              0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  }
}

TEST(Utf8, LoneSurrogateIsReplacedOrFailsWithTheFlag) {
  std::u16string text = u"a";
  text += char16_t(0xD800);
  text += u"b";
  EXPECT_EQ(Encode(CP_UTF8, text),
            "a\xEF\xBF\xBD"
            "b");
  char out[16];
  SetLastError(0);
  // The buffer is large enough, so the failure can only come from the lone surrogate.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), 3, out, sizeof out, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(Utf8, RefusesADefaultCharacter) {
  BOOL used;
  char out[8];
  // The default character and, below, the usedDefault pointer are refused separately, even though
  // the text itself converts without needing a default.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 8, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 8, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Conversion, MinusOneLengthIncludesTheTerminator) {
  WCHAR wide[8];
  EXPECT_EQ(MultiByteToWideChar(932, 0, "ab", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "ab", -1, wide, 8), 3);
  // Reads the buffer up to its terminator, which is there only because a length of -1 converts it
  // along with the text.
  EXPECT_EQ(std::u16string(wide), u"ab");
  char narrow[8];
  // Two bytes for the kana and one for the terminator.
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", -1, nullptr, 0, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", -1, narrow, 8, nullptr, nullptr), 3);
  EXPECT_STREQ(narrow, "\x82\xA0");
}

TEST(Conversion, TooSmallBufferFailsWholeCall) {
  WCHAR wide[2];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  char narrow[3];
  SetLastError(0);
  // Four bytes are needed. The call returns 0 rather than the 2 bytes of the one character that
  // would fit.
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"あい", 2, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  char exact[4];
  // An exact fit is enough: with an explicit length no room is needed for a terminator.
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"あい", 2, exact, 4, nullptr, nullptr), 4);
}

TEST(Conversion, BadArgumentsFail) {
  WCHAR wide[4];
  // Each row breaks one argument and leaves the others valid. -1 is the special length for
  // terminated text, while -2 is an error.
  struct Case {
    UINT codePage;
    DWORD flags;
    const char* src;
    int srcLength;
    DWORD error;
  } cases[] = {
      {932, 0, nullptr, 3, ERROR_INVALID_PARAMETER}, {932, 0, "abc", 0, ERROR_INVALID_PARAMETER},
      {932, 0, "abc", -2, ERROR_INVALID_PARAMETER},  {12345, 0, "abc", 3, ERROR_INVALID_PARAMETER},
      {932, 0x100, "abc", 3, ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, c.src, c.srcLength, wide, 4), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(Windows1252, MapsItsOwnRowAndUndefinedBytesToC1) {
  // 0x81 has no character in 1252 and decodes to the control U+0081, which the next line encodes
  // back to the same byte. 0x80 does have one, the euro sign, so it does not become a control.
  EXPECT_EQ(Decode(1252, "\x80\x81\x93\xE9"), u"\u20AC\u0081\u201C\u00E9");
  EXPECT_EQ(Encode(1252, u"\u20AC\u0081\u00E9"), "\x80\x81\xE9");
  BOOL used = FALSE;
  EXPECT_EQ(Encode(1252, u"\u3042", nullptr, &used), "?");
  EXPECT_TRUE(used);
}

TEST(OtherPages, ConvertTheirCharacters) {
  // Each row is checked in both directions, so its bytes must be exactly what the encoder writes.
  // For 50220 that includes the escape into the two-byte set before the kana and the one back to
  // ASCII before the final letter.
  struct Case {
    UINT codePage;
    const char* bytes;
    std::u16string text;
  } cases[] = {
      {1251, "\xC0\xFF", u"Ая"},
      {1250, "\x8A\xE8", u"Šč"},
      {936, "\xC4\xE3\xBA\xC3", u"你好"},
      {949, "\xC7\xD1\xB1\xDB", u"한글"},
      {950, "\xA4\xA4\xA4\xE5", u"中文"},
      {51932,
       "\xA4\xA2\xB4\xC1\x8E\xB1"
       "a",
       u"あ漢ｱa"},
      {51932, "\xAD\xA1", u"①"},  // NEC row 13
      {50220,
       "\x1B$B$\"4A\x1B(B"
       "a",
       u"あ漢a"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(IsValidCodePage(c.codePage)) << c.codePage;
    EXPECT_EQ(Decode(c.codePage, c.bytes), c.text) << c.codePage;
    EXPECT_EQ(Encode(c.codePage, c.text), c.bytes) << c.codePage;
  }
}

TEST(Iso2022Jp, WidensHalfWidthKatakanaAndEndsInAscii) {
  // The half-width kana and its sound mark join into one full-width character: three units become
  // two characters of two bytes each, between the two escapes.
  EXPECT_EQ(Encode(50220, u"ｶﾞｷ"), "\x1B$B%\x2C%-\x1B(B");  // ガキ
  // Decoding does not widen: half-width katakana announced by their own escape stay half-width, so
  // the two directions are not symmetric.
  EXPECT_EQ(Decode(50220, "\x1B(I1\x1B(B"), u"ｱ");
}

// The amount replaced differs by case. The three-byte JIS X 0212 code gives one replacement, while
// for an unknown escape only the escape byte is replaced and the rest is read as text.
TEST(JapaneseStreams, BadSequencesAreReplacedOrFailTheCall) {
  struct Case {
    UINT codePage;
    std::string bytes;
    std::u16string decoded;
  } cases[] = {
      {51932, "a\xA4", u"a\uFFFD"},  // lone first byte at the end
      {51932,
       "\x8F\xA2\xAF"
       "b",
       u"\uFFFD"
       "b"},  // JIS X 0212 is not supported
      {51932,
       "\x8E"
       "a",
       u"\uFFFD"
       "a"},                                  // 0x8E without a kana byte
      {50220, "\x1B$B$\"\x1B(B", u"\u3042"},  // あ
      {50220, "\x1B$B$", u"\uFFFD"},          // half a character at the end
      {50220, "\x1B%Gx", u"\uFFFD%Gx"},       // unknown escape
      {50220,
       "\x0E"
       "1\x0F"
       "1",
       u"\uFF71"
       "1"},  // SO/SI half-width katakana
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.codePage, c.bytes), c.decoded) << c.codePage << " " << c.bytes;
    // Rows whose expected text has no U+FFFD are valid input, which the strict flag must accept;
    // the others must fail.
    bool valid = c.decoded.find(u'\uFFFD') == std::u16string::npos;
    EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()),
                                  nullptr, 0) != 0,
              valid);
  }
}

TEST(Utf16Bytes, ConvertBothByteOrders) {
  // The lengths are given because the data contains zero bytes, at which a plain literal would
  // end.
  std::string little("a\0\x42\x30", 4);
  std::string big("\0a\x30\x42", 4);
  EXPECT_EQ(Decode(1200, little), u"aあ");
  EXPECT_EQ(Decode(1201, big), u"aあ");
  EXPECT_EQ(Encode(1200, u"aあ"), little);
  EXPECT_EQ(Encode(1201, u"aあ"), big);
  // The third byte has no partner to form a unit, so it becomes one replacement.
  EXPECT_EQ(Decode(1200, std::string("a\0b", 3)), u"a\uFFFD");
}

TEST(CodePages, UnknownPagesAreInvalid) {
  EXPECT_FALSE(IsValidCodePage(12345));
  // CP_ACP stands for the current ANSI page; it can be used to convert but is not itself a valid
  // page number.
  EXPECT_FALSE(IsValidCodePage(CP_ACP));
  CPINFO info;
  SetLastError(0);
  EXPECT_FALSE(GetCPInfo(12345, &info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(ZrHelpers, ConvertWholeStrings) {
  EXPECT_EQ(zr::Utf8ToUtf16("a\xE3\x81\x82"), u"aあ");
  EXPECT_EQ(zr::Utf16ToUtf8(u"aあ"), "a\xE3\x81\x82");
  // The last character has no code in 932 and becomes the default '?'.
  EXPECT_EQ(zr::FromUtf16(u"aあé", 932), "a\x82\xA0?");
  EXPECT_EQ(zr::ToUtf16("a\x82\xA0", 932), u"aあ");
}

// A long text is converted to UTF-8 in pieces: a surrogate pair met at a piece's end, a lone
// surrogate there and at the very end come out as a text converted whole gives them, and the
// result holds no more than it needs.
TEST(ZrHelpers, LongTextsConvertToUtf8AsAWhole) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    const char* name;
    std::u16string tail;
    std::string expected;
  } cases[] = {
      {"pair across the piece's end", u"\U0001F600b", emoji + "b"},
      {"lone high surrogate at the piece's end", std::u16string(1, u'\xD83D') + u"b", replacement + "b"},
      {"lone high surrogate at the text's end", std::u16string(1, u'\xD83D'), replacement},
      {"kana", u"あい", "\xE3\x81\x82\xE3\x81\x84"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With pieces of 64 * 1024 units, the first and third sizes put the first unit of the tail
    // last in a piece, splitting a surrogate pair between two pieces; the second starts the tail
    // on a new piece.
    for (size_t before : {size_t{64 * 1024 - 1}, size_t{64 * 1024}, size_t{3 * 64 * 1024 - 1}}) {
      const std::u16string text = std::u16string(before, u'a') + c.tail;
      const std::string converted = zr::Utf16ToUtf8(text);
      EXPECT_EQ(converted, std::string(before, 'a') + c.expected) << before;
      // Kana through the whole text: three bytes a unit, in one buffer.
      const std::u16string kana = std::u16string(before, u'あ') + c.tail;
      const std::string wide = zr::Utf16ToUtf8(kana);
      EXPECT_EQ(wide.size(), 3 * before + c.expected.size()) << before;
      // Allows a little slack for the string's own rounding, but not a buffer sized for the worst
      // case and left that large.
      EXPECT_LE(wide.capacity(), wide.size() + 32) << before;
      EXPECT_LE(converted.capacity(), converted.size() + 32) << before;
    }
  }
}

}  // namespace
