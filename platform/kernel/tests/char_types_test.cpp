// Tests of the UTF-16 character classes, case-insensitive comparison, GetStringTypeEx and
// LCMapString for the Japanese locale.
#include "platform/kernel/char_types.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "platform/kernel/errors.h"

namespace {

// Pins down how UTF-16 units are classified, compared and mapped, often with tables of inputs and
// expected results. Type and Map wrap the Win32 calls so that a case reads as one input and one
// result; Map also checks that the size query and the conversion agree. Failure checks read the
// last error, which later calls can overwrite, so each one directly follows the call it concerns.
TEST(CharClasses, FollowUnicodeProperties) {
  struct Case {
    char16_t c;
    bool alpha, digit, space, punct, upper, lower;
  } cases[] = {
      {u'a', true, false, false, false, false, true},
      {u'Q', true, false, false, false, true, false},
      {u'7', false, true, false, false, false, false},
      {u'\uFF10', false, true, false, false, false, false},  // full-width 0
      {u'\uFF21', true, false, false, false, true, false},   // full-width A
      {u'\u3042', true, false, false, false, false, false},  // あ
      {u'\u6F22', true, false, false, false, false, false},  // 漢
      {u'\u3000', false, false, true, false, false, false},  // ideographic space
      {u'\t', false, false, true, false, false, false},
      {u'!', false, false, false, true, false, false},
      {u'\uFF04', false, false, false, true, false, false},  // full-width $, a symbol
      {u'\u3002', false, false, false, true, false, false},  // 。
      {u'\u00E9', true, false, false, false, false, true},
      {char16_t(0xD800), false, false, false, false, false, false},  // a lone surrogate is nothing
  };
  for (const Case& c : cases) {
    // All cases share the expectations below, so a failure needs the unit in its message to be
    // traced to its row.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.c));
    EXPECT_EQ(zr::iswalpha(c.c), c.alpha);
    EXPECT_EQ(zr::iswdigit(c.c), c.digit);
    EXPECT_EQ(zr::iswspace(c.c), c.space);
    EXPECT_EQ(zr::iswpunct(c.c), c.punct);
    EXPECT_EQ(zr::iswupper(c.c), c.upper);
    EXPECT_EQ(zr::iswlower(c.c), c.lower);
    // Has no column of its own: the answer must follow from the two others.
    EXPECT_EQ(zr::iswalnum(c.c), c.alpha || c.digit);
  }
}

// The ASCII answers are taken without the Unicode tables: they must agree with them everywhere,
// at the edges of the letter and digit ranges above all ('@', '[', '`', '{', '/', ':').
TEST(CharClasses, AsciiAgreesWithTheUnicodeTables) {
  // Covers the 128 units from 0 to 0x7F and compares each with what ICU says about it.
  for (char16_t c = 0; c < 0x80; ++c) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c));
    EXPECT_EQ(zr::iswalpha(c), u_hasBinaryProperty(c, UCHAR_ALPHABETIC) != 0);
    EXPECT_EQ(zr::iswdigit(c), u_charType(c) == U_DECIMAL_DIGIT_NUMBER);
  }
}

TEST(CaseMapping, MapsOneUnitToOne) {
  EXPECT_EQ(zr::towupper(u'a'), u'A');
  EXPECT_EQ(zr::towupper(u'\uFF41'), u'\uFF21');  // ａ → Ａ
  // The full capital form is "SS", two units, which a function returning one unit cannot give, so
  // the character comes back unchanged.
  EXPECT_EQ(zr::towupper(u'\u00DF'), u'\u00DF');  // ß has no one-unit capital
  // Capital sigma becomes the ordinary small sigma, not the word-final form U+03C2.
  EXPECT_EQ(zr::towlower(u'\u03A3'), u'\u03C3');
  EXPECT_EQ(zr::towlower(u'\u3042'), u'\u3042');
}

TEST(CompareNoCase, IgnoresCaseAndOrdersByCodePoint) {
  EXPECT_EQ(lstrcmpiW(u"Hello", u"hELLO"), 0);
  // Shows that case is folded before ordering: by raw code, 'B' (0x42) would come before 'a'
  // (0x61) and the result would be reversed.
  EXPECT_LT(lstrcmpiW(u"apple", u"Banana"), 0);
  EXPECT_GT(lstrcmpiW(u"b", u"A"), 0);
  // Folding has to reach beyond ASCII, here to a letter with an umlaut.
  EXPECT_EQ(lstrcmpiW(u"\u00C4rger", u"\u00E4RGER"), 0);
  // A null string counts as an empty one instead of failing.
  EXPECT_EQ(lstrcmpiW(nullptr, u""), 0);
  EXPECT_LT(lstrcmpW(u"B", u"a"), 0);  // plain compare keeps case
  EXPECT_EQ(lstrcmpiA("ABC", "abc"), 0);
  EXPECT_EQ(lstrlenW(u"abc"), 3);
  EXPECT_EQ(lstrlenA(nullptr), 0);
}

// Classifies one unit. The result starts as 0xFFFF so that a call that leaves it untouched cannot
// pass for the 0 expected of an unassigned character.
WORD Type(DWORD infoType, char16_t c) {
  WORD type = 0xFFFF;
  EXPECT_TRUE(GetStringTypeExW(LCID_JAPANESE, infoType, &c, 1, &type));
  return type;
}

TEST(GetStringTypeEx, CType1Classes) {
  // 'A' is also a hexadecimal digit, while 'z' below is not. The full-width 5 is a digit but not a
  // hexadecimal one: that flag is expected for ASCII only.
  EXPECT_EQ(Type(CT_CTYPE1, u'A'), C1_UPPER | C1_XDIGIT | C1_ALPHA | C1_DEFINED);
  EXPECT_EQ(Type(CT_CTYPE1, u'z'), C1_LOWER | C1_ALPHA | C1_DEFINED);
  EXPECT_EQ(Type(CT_CTYPE1, u'5'), C1_DIGIT | C1_XDIGIT | C1_DEFINED);
  EXPECT_EQ(Type(CT_CTYPE1, u'\uFF15'), C1_DIGIT | C1_DEFINED);  // full-width 5
  EXPECT_EQ(Type(CT_CTYPE1, u' '), C1_SPACE | C1_BLANK | C1_DEFINED);
  EXPECT_EQ(Type(CT_CTYPE1, u'\u3000'), C1_SPACE | C1_BLANK | C1_DEFINED);
  // A line feed is a space and a control character but not a blank, unlike the two space
  // characters above.
  EXPECT_EQ(Type(CT_CTYPE1, u'\n'), C1_SPACE | C1_CNTRL | C1_DEFINED);
  EXPECT_EQ(Type(CT_CTYPE1, u','), C1_PUNCT | C1_DEFINED);
  EXPECT_EQ(Type(CT_CTYPE1, u'\u30A2'), C1_ALPHA | C1_DEFINED);
  EXPECT_EQ(Type(CT_CTYPE1, u'\uFF21'), C1_UPPER | C1_ALPHA | C1_DEFINED);
  EXPECT_EQ(Type(CT_CTYPE1, u'\u0378'), 0);  // unassigned
}

// Kana and ideographs carry C3_ALPHA besides their script and width. The long vowel mark belongs
// to both kana scripts, and a surrogate half gets its surrogate flag alone, without a width.
TEST(GetStringTypeEx, CType3JapaneseClasses) {
  struct Case {
    char16_t c;
    WORD type;
  } cases[] = {
      {u'A', C3_ALPHA | C3_HALFWIDTH},
      {u'\uFF21', C3_ALPHA | C3_FULLWIDTH},                                             // Ａ
      {u'\u30A2', C3_KATAKANA | C3_ALPHA | C3_FULLWIDTH},                               // ア
      {u'\uFF71', C3_KATAKANA | C3_ALPHA | C3_HALFWIDTH},                               // ｱ
      {u'\u3042', C3_HIRAGANA | C3_ALPHA | C3_FULLWIDTH},                               // あ
      {u'\u6F22', C3_IDEOGRAPH | C3_ALPHA | C3_FULLWIDTH},                              // 漢
      {u'\u30FC', C3_KATAKANA | C3_HIRAGANA | C3_DIACRITIC | C3_ALPHA | C3_FULLWIDTH},  // ー
      {u'\uFF0B', C3_SYMBOL | C3_FULLWIDTH},                                            // ＋
      {u'!', C3_HALFWIDTH},
      {char16_t(0xD83D), C3_HIGHSURROGATE},
      {char16_t(0xDE00), C3_LOWSURROGATE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Type(CT_CTYPE3, c.c), c.type) << "U+" << std::hex << int(c.c);
  }
  EXPECT_EQ(Type(CT_CTYPE2, u'a'), C2_LEFTTORIGHT);
  EXPECT_EQ(Type(CT_CTYPE2, u'1'), C2_EUROPENUMBER);
}

TEST(GetStringTypeEx, AnsiFormGivesBothBytesTheCharacterType) {
  WORD types[3];
  // The ANSI form writes one type for each byte, not for each character: three bytes fill three
  // entries, and both bytes of the kana receive the same value.
  ASSERT_TRUE(GetStringTypeExA(LCID_JAPANESE, CT_CTYPE3, "A\x82\xA0", 3, types));  // Aあ in 932
  EXPECT_EQ(types[0], C3_ALPHA | C3_HALFWIDTH);
  EXPECT_EQ(types[1], C3_HIRAGANA | C3_ALPHA | C3_FULLWIDTH);
  EXPECT_EQ(types[2], types[1]);
}

TEST(GetStringTypeEx, RejectsBadArguments) {
  WORD type;
  SetLastError(0);
  // The information types cannot be combined; a call asks for one of them.
  EXPECT_FALSE(GetStringTypeExW(LCID_JAPANESE, CT_CTYPE1 | CT_CTYPE3, u"a", 1, &type));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_FALSE(GetStringTypeExW(LCID_JAPANESE, CT_CTYPE1, u"a", 0, &type));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Asks for the size, then maps into a buffer of exactly that size. When the query fails with 0 the
// result is an empty string, which then differs from any non-empty expected text.
std::u16string Map(DWORD flags, const std::u16string& text) {
  int size = LCMapStringW(LCID_JAPANESE, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(size), u'\0');
  if (size > 0) {
    EXPECT_EQ(LCMapStringW(LCID_JAPANESE, flags, text.data(), static_cast<int>(text.size()), out.data(), size), size);
  }
  return out;
}

// A mapping can change the length: the 4 full-width units of the second row become 7, because
// three of them split into a kana and a sound mark, and the FULLWIDTH row with 8 half-width units
// joins them into 4. LCMAP_HIRAGANA alone leaves half-width katakana as they are; only together
// with LCMAP_FULLWIDTH are they converted.
TEST(LCMapString, JapaneseMappingTable) {
  struct Case {
    DWORD flags;
    std::u16string from;
    std::u16string to;
  } cases[] = {
      {LCMAP_HALFWIDTH, u"ＡＢＣ　１２３！", u"ABC 123!"},
      {LCMAP_HALFWIDTH, u"ガパヴカ", u"ｶﾞﾊﾟｳﾞｶ"},
      {LCMAP_HALFWIDTH, u"。「」、・ー゛", u"｡｢｣､･ｰﾞ"},
      {LCMAP_HALFWIDTH, u"ひらがな漢字", u"ひらがな漢字"},
      {LCMAP_HALFWIDTH, u"￥￢", u"\u00A5\u00AC"},
      {LCMAP_FULLWIDTH, u"Abc 12", u"Ａｂｃ　１２"},
      {LCMAP_FULLWIDTH, u"ｶﾞｷﾞﾊﾟｳﾞ", u"ガギパヴ"},
      {LCMAP_FULLWIDTH, u"ｱﾞｶﾟﾞ", u"ア゛カ゜゛"},  // marks without a combined form stay separate
      {LCMAP_FULLWIDTH, u"漢ｶﾅ", u"漢カナ"},
      {LCMAP_KATAKANA, u"ひらがなゔ", u"ヒラガナヴ"},
      {LCMAP_HIRAGANA, u"カタカナｶﾀ", u"かたかなｶﾀ"},
      {LCMAP_FULLWIDTH | LCMAP_HIRAGANA, u"ｶﾞｯｺｳ", u"がっこう"},
      {LCMAP_HALFWIDTH | LCMAP_KATAKANA, u"がっこう", u"ｶﾞｯｺｳ"},
      {LCMAP_UPPERCASE, u"abcａé", u"ABCＡÉ"},
      {LCMAP_LOWERCASE | LCMAP_HALFWIDTH, u"ＡＢＣ", u"abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Map(c.flags, c.from), c.to) << "flags " << std::hex << c.flags;
  }
}

TEST(LCMapString, SizesAndErrors) {
  EXPECT_EQ(LCMapStringW(LCID_JAPANESE, LCMAP_HALFWIDTH, u"ガ", -1, nullptr, 0), 3);  // grows, plus terminator
  WCHAR small[1];
  SetLastError(0);
  // The result needs two units, the kana and its sound mark, so a buffer of one makes the call
  // fail.
  EXPECT_EQ(LCMapStringW(LCID_JAPANESE, LCMAP_HALFWIDTH, u"ガ", 1, small, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  WCHAR out[8];
  // No mapping at all, pairs that contradict each other, and a bit that the call does not accept.
  for (DWORD flags : {DWORD{0}, LCMAP_UPPERCASE | LCMAP_LOWERCASE, LCMAP_HALFWIDTH | LCMAP_FULLWIDTH,
                      LCMAP_HIRAGANA | LCMAP_KATAKANA, DWORD{0x40000000}}) {
    SetLastError(0);
    EXPECT_EQ(LCMapStringW(LCID_JAPANESE, flags, u"a", 1, out, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  }
  WCHAR inPlace[] = u"abc";
  // Source and destination may be the same buffer here. Only 3 of the 4 units are mapped, so the
  // terminator stays and the string can be read back.
  EXPECT_EQ(LCMapStringW(LCID_JAPANESE, LCMAP_UPPERCASE, inPlace, 3, inPlace, 3), 3);
  EXPECT_EQ(std::u16string(inPlace), u"ABC");
  // The same buffer is refused for a width mapping, which can change the length of the text.
  EXPECT_EQ(LCMapStringW(LCID_JAPANESE, LCMAP_FULLWIDTH, inPlace, 3, inPlace, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(LCMapString, AnsiFormWorksInShiftJis) {
  char out[8];
  // Three bytes become four: 'A' turns into 0x82 0x60, and the half-width kana and its sound mark
  // join into 0x83 0x4B.
  int length = LCMapStringA(LCID_JAPANESE, LCMAP_FULLWIDTH, "A\xB6\xDE", 3, out, sizeof out);  // Aｶﾞ
  // The length is passed because, with an explicit source length, the output has no terminator to
  // rely on.
  EXPECT_EQ(std::string(out, static_cast<size_t>(length)), "\x82\x60\x83\x4B");                // Ａガ
}

}  // namespace
