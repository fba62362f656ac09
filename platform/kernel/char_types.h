// UTF-16 character classes, case mapping and comparison (from ICU, independent of the process
// locale), and the locale services GetStringTypeEx and LCMapString for the Japanese locale.
#pragma once

#include <string_view>

#include "platform/kernel/types.h"

namespace zr {

// Classes of one UTF-16 code unit by its Unicode properties. A surrogate unit belongs to none.
// Beyond ASCII, answered from the Unicode tables.
bool IsNonAsciiLetter(char16_t c);
bool IsNonAsciiDigit(char16_t c);
// ASCII is answered here without the tables: markup names, tags and most text are ASCII, and these
// tests run for every character of them.
// Letters (also kana and ideographs).
inline bool iswalpha(char16_t c) { return c < 0x80 ? (c | 0x20) >= u'a' && (c | 0x20) <= u'z' : IsNonAsciiLetter(c); }
// Decimal digits of any script (also full-width digits).
inline bool iswdigit(char16_t c) { return c < 0x80 ? c >= u'0' && c <= u'9' : IsNonAsciiDigit(c); }
bool iswspace(char16_t c);  // white space, also U+3000 and no-break spaces
bool iswpunct(char16_t c);  // punctuation and symbols
bool iswalnum(char16_t c);
bool iswupper(char16_t c);
bool iswlower(char16_t c);
// Simple (one unit to one unit) case mapping; units without a mapping are returned unchanged.
char16_t towupper(char16_t c);
char16_t towlower(char16_t c);

// Compares two UTF-16 strings ignoring case (Unicode simple case folding, then code point
// order); <0, 0 or >0.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace zr

// Case-insensitive and plain comparison of null-terminated strings in code point order (nulls
// count as empty). lstrcmpiA compares ANSI-code-page text converted to UTF-16.
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
// Length in units without the terminator; 0 for null.
int lstrlenW(LPCWSTR s);
int lstrlenA(LPCSTR s);

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_NEUTRAL = 0x0000;
constexpr LCID LOCALE_INVARIANT = 0x007F;
constexpr LCID LCID_JAPANESE = 0x0411;    // 1041
constexpr LCID LCID_ENGLISH_US = 0x0409;  // 1033

// 1041 when the ANSI code page is 932, else 1033.
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();

constexpr DWORD CT_CTYPE1 = 0x0001;
constexpr DWORD CT_CTYPE2 = 0x0002;
constexpr DWORD CT_CTYPE3 = 0x0004;

constexpr WORD C1_UPPER = 0x0001;
constexpr WORD C1_LOWER = 0x0002;
constexpr WORD C1_DIGIT = 0x0004;
constexpr WORD C1_SPACE = 0x0008;
constexpr WORD C1_PUNCT = 0x0010;
constexpr WORD C1_CNTRL = 0x0020;
constexpr WORD C1_BLANK = 0x0040;
constexpr WORD C1_XDIGIT = 0x0080;
constexpr WORD C1_ALPHA = 0x0100;
constexpr WORD C1_DEFINED = 0x0200;

constexpr WORD C2_LEFTTORIGHT = 0x0001;
constexpr WORD C2_RIGHTTOLEFT = 0x0002;
constexpr WORD C2_EUROPENUMBER = 0x0003;
constexpr WORD C2_EUROPESEPARATOR = 0x0004;
constexpr WORD C2_EUROPETERMINATOR = 0x0005;
constexpr WORD C2_ARABICNUMBER = 0x0006;
constexpr WORD C2_COMMONSEPARATOR = 0x0007;
constexpr WORD C2_BLOCKSEPARATOR = 0x0008;
constexpr WORD C2_SEGMENTSEPARATOR = 0x0009;
constexpr WORD C2_WHITESPACE = 0x000A;
constexpr WORD C2_OTHERNEUTRAL = 0x000B;
constexpr WORD C2_NOTAPPLICABLE = 0x0000;

constexpr WORD C3_NONSPACING = 0x0001;
constexpr WORD C3_DIACRITIC = 0x0002;
constexpr WORD C3_VOWELMARK = 0x0004;
constexpr WORD C3_SYMBOL = 0x0008;
constexpr WORD C3_KATAKANA = 0x0010;
constexpr WORD C3_HIRAGANA = 0x0020;
constexpr WORD C3_HALFWIDTH = 0x0040;
constexpr WORD C3_FULLWIDTH = 0x0080;
constexpr WORD C3_IDEOGRAPH = 0x0100;
constexpr WORD C3_KASHIDA = 0x0200;
constexpr WORD C3_LEXICAL = 0x0400;
constexpr WORD C3_HIGHSURROGATE = 0x0800;
constexpr WORD C3_LOWSURROGATE = 0x1000;
constexpr WORD C3_ALPHA = 0x8000;
constexpr WORD C3_NOTAPPLICABLE = 0x0000;

// One type word per UTF-16 unit of src (srcLength -1: through the terminator) for the class
// set infoType (CT_CTYPE1, CT_CTYPE2 or CT_CTYPE3, one at a time). The classes do not depend on
// the locale (any LCID is accepted); they are the ones the Japanese locale 1041 gives. FALSE with
// ERROR_INVALID_PARAMETER for null pointers or a zero length, ERROR_INVALID_FLAGS for another
// infoType.
BOOL GetStringTypeExW(LCID locale, DWORD infoType, LPCWSTR src, int srcLength, LPWORD charType);
BOOL GetStringTypeW(DWORD infoType, LPCWSTR src, int srcLength, LPWORD charType);
// As GetStringTypeExW over text in the locale's code page (932 for 1041, else the ANSI code
// page): one type word per byte, both bytes of a double-byte character getting its types.
BOOL GetStringTypeExA(LCID locale, DWORD infoType, LPCSTR src, int srcLength, LPWORD charType);

constexpr DWORD LCMAP_LOWERCASE = 0x00000100;
constexpr DWORD LCMAP_UPPERCASE = 0x00000200;
constexpr DWORD LCMAP_HIRAGANA = 0x00100000;
constexpr DWORD LCMAP_KATAKANA = 0x00200000;
constexpr DWORD LCMAP_HALFWIDTH = 0x00400000;
constexpr DWORD LCMAP_FULLWIDTH = 0x00800000;
constexpr DWORD LCMAP_LINGUISTIC_CASING = 0x01000000;

// Maps text: case (LCMAP_UPPERCASE or LCMAP_LOWERCASE), kana (LCMAP_HIRAGANA or
// LCMAP_KATAKANA) and width (LCMAP_HALFWIDTH or LCMAP_FULLWIDTH), any one of each group.
// Full width turns ASCII into the U+FF01-U+FF5E forms (space into U+3000) and half-width
// katakana into full-width katakana, a following half-width voiced or semi-voiced mark
// combining with its kana (ｶﾞ → ガ); half width does the reverse (ガ → ｶﾞ, so the text may grow).
// Kana mapping applies to full-width kana only. srcLength -1 includes the terminator. With
// dstLength 0 returns the units needed; else the units written, or 0 with
// ERROR_INSUFFICIENT_BUFFER. 0 with ERROR_INVALID_FLAGS for conflicting or unknown
// flags, ERROR_INVALID_PARAMETER for null pointers or src == dst with a width mapping.
int LCMapStringW(LCID locale, DWORD mapFlags, LPCWSTR src, int srcLength, LPWSTR dst, int dstLength);
// As LCMapStringW over text in the locale's code page (932 for 1041, else the ANSI code page);
// lengths count bytes.
int LCMapStringA(LCID locale, DWORD mapFlags, LPCSTR src, int srcLength, LPSTR dst, int dstLength);
