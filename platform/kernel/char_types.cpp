// UTF-16 character classes, case mapping and comparison from ICU; GetStringTypeEx and
// LCMapString with the Japanese width and kana mappings.
#include "platform/kernel/char_types.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/kernel/code_pages.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/kana.h"

namespace {

// Classifies, compares and maps UTF-16 text using ICU's character data, and offers this through
// Win32-style calls. The classifying and mapping A calls convert through the locale's code page
// and then share TypeOf and MapText with the W calls. Katakana width changes rest on WidthTables,
// which is built on first use and then only read. Classification looks at one UTF-16 unit at a
// time, while case mapping joins surrogate pairs. The classifying and mapping calls report bad
// arguments through SetLastError and return FALSE or 0.
constexpr char16_t kHalfKanaFirst = 0xFF61;
constexpr char16_t kHalfKanaLast = 0xFF9F;
constexpr char16_t kVoicedMark = 0x309B;      // ゛
constexpr char16_t kSemiVoicedMark = 0x309C;  // ゜
constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// U_GET_GC_MASK turns the character's category into a single bit, so one test covers all the
// punctuation and symbol categories.
bool IsPunctOrSymbol(UChar32 c) { return (U_GET_GC_MASK(c) & (U_GC_P_MASK | U_GC_S_MASK)) != 0; }

// Width tables of the Japanese mappings, built once from ICU's compatibility decompositions.
class WidthTables {
 public:
  static const WidthTables& Get() {
    // Created once, even when threads race for the first call, and never deleted, so it stays
    // usable while other static objects are being destroyed at exit.
    static const WidthTables* tables = new WidthTables;
    return *tables;
  }

  // Full-width form of a half-width katakana unit (U+FF61-U+FF9F).
  char16_t Wide(char16_t half) const { return wide_[half - kHalfKanaFirst]; }

  // The kana with the voiced (or semi-voiced) mark, or 0 when there is none.
  char16_t Voiced(char16_t kana, char16_t halfMark) const {
    // ICU composes only with the combining marks, so the half-width mark is swapped for U+3099 or
    // U+309A first: U+30AB with U+3099 gives U+30AC.
    UChar32 mark = halfMark == kHalfVoicedMark ? 0x3099 : 0x309A;
    UChar32 composed = unorm2_composePair(nfc_, kana, mark);
    // composePair returns a negative value when the two do not combine, which becomes 0 here.
    return composed > 0 && composed <= 0xFFFF ? static_cast<char16_t>(composed) : 0;
  }

  // Half-width form of a full-width kana or kana punctuation: one or two units (a voiced kana
  // gives its base and a half-width mark); empty when it has none.
  std::u16string Narrow(char16_t full) const {
    // The table covers only the block U+3000 to U+30FF; inside it, characters without a half-width
    // form have an empty entry.
    if (full < 0x3000 || full > 0x30FF) return std::u16string();
    return narrow_[full - 0x3000];
  }

 private:
  WidthTables() {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* nfkc = unorm2_getNFKCInstance(&error);
    nfc_ = unorm2_getNFCInstance(&error);
    // Fills both directions in one pass: U+FF76 decomposes to U+30AB, so wide_ maps the first to
    // the second and narrow_ the second to the first.
    for (char16_t half = kHalfKanaFirst; half <= kHalfKanaLast; ++half) {
      UChar decomposition[4];
      UErrorCode status = U_ZERO_ERROR;
      int32_t length = unorm2_getRawDecomposition(nfkc, half, decomposition, 4, &status);
      // A unit without a one-unit decomposition stands for itself; that lies outside the narrow_
      // block, so no reverse entry is made for it.
      char16_t full = U_SUCCESS(status) && length == 1 ? decomposition[0] : half;
      if (full == 0x3099) full = kVoicedMark;  // standing alone the marks keep their spacing form
      if (full == 0x309A) full = kSemiVoicedMark;
      wide_[half - kHalfKanaFirst] = full;
      if (full >= 0x3000 && full <= 0x30FF) narrow_[full - 0x3000] = std::u16string(1, half);
    }
    // Voiced and semi-voiced katakana split into base and mark.
    for (char16_t full = 0x30A1; full <= 0x30FA; ++full) {
      // U+30AC decomposes into U+30AB and U+3099, so its entry becomes U+FF76 followed by U+FF9E.
      UChar decomposition[4];
      UErrorCode status = U_ZERO_ERROR;
      int32_t length = unorm2_getRawDecomposition(nfc_, full, decomposition, 4, &status);
      if (!U_SUCCESS(status) || length != 2 || decomposition[0] < 0x3000 || decomposition[0] > 0x30FF) continue;
      // Relies on the first loop having filled the entries of the plain kana; run earlier, this
      // would find them all empty.
      const std::u16string& base = narrow_[decomposition[0] - 0x3000];
      // Some bases have no half-width form, such as U+30F0, the base of U+30F8; the voiced kana
      // then has none either.
      if (base.size() != 1) continue;
      char16_t mark = decomposition[1] == 0x3099 ? kHalfVoicedMark : kHalfSemiVoicedMark;
      narrow_[full - 0x3000] = base + mark;
    }
  }

  // Belongs to ICU, which keeps it for the life of the process; it must not be closed.
  const UNormalizer2* nfc_ = nullptr;
  std::array<char16_t, kHalfKanaLast - kHalfKanaFirst + 1> wide_{};
  std::array<std::u16string, 0x100> narrow_;  // by full - U+3000
};

// Latin-1 signs that have full-width forms at U+FFE0-U+FFE5.
constexpr char16_t kSigns[][2] = {{0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2},
                                  {0x00AF, 0xFFE3}, {0x00A6, 0xFFE4}, {0x00A5, 0xFFE5}};

std::u16string FullWidth(const std::u16string& text) {
  // Widening never adds units, so the source length is enough room. The resize then cuts off what
  // was saved where a kana and its mark became one unit.
  std::u16string wide(text.size(), u'\0');
  wide.resize(zr::WidenHalfWidthKatakana(text.data(), text.size(), wide.data()));
  for (char16_t& c : wide) {
    // The space needs its own case, because U+3000 does not follow the fixed offset of the other
    // ASCII characters.
    if (c == u' ') {
      c = u'\u3000';
    } else if (c >= 0x21 && c <= 0x7E) {
      // The printable ASCII characters keep their order in the full-width block: 'A', 0x41,
      // becomes U+FF21.
      c = static_cast<char16_t>(c - 0x21 + 0xFF01);
    } else {
      for (const auto& sign : kSigns) {
        if (sign[0] == c) c = sign[1];
      }
    }
  }
  return wide;
}

// The result can be longer than the input, since a voiced kana turns into a base and a separate
// mark.
std::u16string HalfWidth(const std::u16string& text) {
  const WidthTables& tables = WidthTables::Get();
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\u3000') {
      out += u' ';
    } else if (c >= 0xFF01 && c <= 0xFF5E) {
      out += static_cast<char16_t>(c - 0xFF01 + 0x21);
    } else if (std::u16string narrow = tables.Narrow(c); !narrow.empty()) {
      out += narrow;
    } else {
      // What has no narrow form, hiragana and kanji included, is passed through unchanged.
      char16_t mapped = c;
      for (const auto& sign : kSigns) {
        if (sign[1] == c) mapped = sign[0];
      }
      out += mapped;
    }
  }
  return out;
}

char16_t ToHiragana(char16_t c) {
  // The two kana blocks run in parallel 0x60 apart, so U+30A2 becomes U+3042. Katakana without a
  // hiragana partner, such as U+30F7, and the prolonged sound mark U+30FC stay as they are.
  if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE) return static_cast<char16_t>(c - 0x60);
  return c;
}

char16_t ToKatakana(char16_t c) {
  // The mirror of ToHiragana, covering the same letters and the two iteration marks.
  if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) return static_cast<char16_t>(c + 0x60);
  return c;
}

// Case mapping by code point, so that surrogate pairs map as one character.
void MapCase(std::u16string& text, bool upper) {
  for (size_t i = 0; i < text.size(); ++i) {
    UChar32 c = text[i];
    // Both halves must be present and in order; a lone surrogate is treated as a single unit.
    bool pair = IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]);
    if (pair) c = U16_GET_SUPPLEMENTARY(text[i], text[i + 1]);
    UChar32 mapped = upper ? u_toupper(c) : u_tolower(c);
    // The text is changed in place, so a mapping is stored only if it takes as many units as the
    // original. The pair for U+10428 becomes the one for U+10400. One-to-many mappings are not
    // made: U+00DF stays as it is in upper case.
    if (pair && mapped > 0xFFFF) {
      text[i] = U16_LEAD(mapped);
      text[i + 1] = U16_TRAIL(mapped);
    } else if (!pair && mapped <= 0xFFFF) {
      text[i] = static_cast<char16_t>(mapped);
    }
    // Steps over the low half, which was handled together with its high half.
    if (pair) ++i;
  }
}

WORD CType1(char16_t c) {
  if (IsSurrogate(c)) return 0;
  int8_t category = u_charType(c);
  // An unassigned character gets 0, without even C1_DEFINED, so callers can tell it from a defined
  // character that has no other class.
  if (category == U_UNASSIGNED) return 0;
  WORD type = C1_DEFINED;
  // Titlecase letters such as U+01C5 have no flag of their own and count as upper case.
  if (category == U_UPPERCASE_LETTER || category == U_TITLECASE_LETTER) type |= C1_UPPER;
  if (category == U_LOWERCASE_LETTER) type |= C1_LOWER;
  // Takes decimal digits of every script, full-width ones included, whereas C1_XDIGIT below is
  // limited to ASCII.
  if (category == U_DECIMAL_DIGIT_NUMBER) type |= C1_DIGIT;
  if (u_isUWhiteSpace(c)) type |= C1_SPACE;
  if (IsPunctOrSymbol(c)) type |= C1_PUNCT;
  if (category == U_CONTROL_CHAR) type |= C1_CNTRL;
  // The tab is named because its category is control character, not space separator.
  if (c == u'\t' || category == U_SPACE_SEPARATOR) type |= C1_BLANK;
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')) type |= C1_XDIGIT;
  // Kana and kanji are alphabetic without being upper or lower case. The property test also adds
  // characters outside the letter categories, such as the Roman numeral U+2160.
  if (u_isalpha(c) || (category == U_OTHER_LETTER) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) type |= C1_ALPHA;
  return type;
}

// Returns exactly one direction class, not a set of flags to combine as in CType1 and CType3.
WORD CType2(char16_t c) {
  if (IsSurrogate(c)) return C2_NOTAPPLICABLE;
  switch (u_charDirection(c)) {
    case U_LEFT_TO_RIGHT: return C2_LEFTTORIGHT;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC: return C2_RIGHTTOLEFT;
    case U_EUROPEAN_NUMBER: return C2_EUROPENUMBER;
    case U_EUROPEAN_NUMBER_SEPARATOR: return C2_EUROPESEPARATOR;
    case U_EUROPEAN_NUMBER_TERMINATOR: return C2_EUROPETERMINATOR;
    case U_ARABIC_NUMBER: return C2_ARABICNUMBER;
    case U_COMMON_NUMBER_SEPARATOR: return C2_COMMONSEPARATOR;
    case U_BLOCK_SEPARATOR: return C2_BLOCKSEPARATOR;
    case U_SEGMENT_SEPARATOR: return C2_SEGMENTSEPARATOR;
    case U_WHITE_SPACE_NEUTRAL: return C2_WHITESPACE;
    case U_OTHER_NEUTRAL: return C2_OTHERNEUTRAL;
    // Covers the remaining ICU directions, among them non-spacing marks and the embedding
    // controls.
    default: return C2_NOTAPPLICABLE;
  }
}

WORD CType3(char16_t c) {
  // Surrogate halves have classes of their own here, while CType1 gives them 0 and CType2 gives
  // C2_NOTAPPLICABLE.
  if (IsHigh(c)) return C3_HIGHSURROGATE;
  if (IsLow(c)) return C3_LOWSURROGATE;
  int8_t category = u_charType(c);
  if (category == U_UNASSIGNED) return C3_NOTAPPLICABLE;
  WORD type = 0;
  if (category == U_NON_SPACING_MARK) type |= C3_NONSPACING;
  if (u_hasBinaryProperty(c, UCHAR_DIACRITIC)) type |= C3_DIACRITIC;
  if ((U_GET_GC_MASK(c) & U_GC_S_MASK) != 0) type |= C3_SYMBOL;
  UErrorCode error = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(c, &error);
  // The prolonged sound mark and the voiced marks (full and half width) serve both kana.
  bool bothKana = c == 0x30FC || c == 0xFF70 || c == kVoicedMark || c == kSemiVoicedMark || c == kHalfVoicedMark ||
                  c == kHalfSemiVoicedMark;
  // ICU files these shared marks under the common script, so the script tests alone would miss
  // them.
  if (script == USCRIPT_KATAKANA || bothKana) type |= C3_KATAKANA;
  if (script == USCRIPT_HIRAGANA || bothKana) type |= C3_HIRAGANA;
  int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  // Characters of neutral or ambiguous width get neither width flag.
  if (width == U_EA_HALFWIDTH || width == U_EA_NARROW) type |= C3_HALFWIDTH;
  if (width == U_EA_FULLWIDTH || width == U_EA_WIDE) type |= C3_FULLWIDTH;
  if (u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC) || script == USCRIPT_HAN) type |= C3_IDEOGRAPH;
  if (c == 0x0640) type |= C3_KASHIDA;
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) type |= C3_ALPHA;
  return type;
}

// infoType has been checked by TypeArgumentsValid before this runs, so the default case can only
// be CT_CTYPE3.
WORD TypeOf(DWORD infoType, char16_t c) {
  switch (infoType) {
    case CT_CTYPE1: return CType1(c);
    case CT_CTYPE2: return CType2(c);
    default: return CType3(c);
  }
}

// Checks the arguments of GetStringTypeEx, setting the last error when they are bad.
bool TypeArgumentsValid(const void* src, int srcLength, LPWORD charType, DWORD infoType) {
  // -1 is the one negative length allowed and means null-terminated text. A null pointer or bad
  // length is reported ahead of a bad infoType.
  if (src == nullptr || charType == nullptr || srcLength == 0 || srcLength < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Exactly one class can be asked for per call; values combined from several are refused.
  if (infoType != CT_CTYPE1 && infoType != CT_CTYPE2 && infoType != CT_CTYPE3) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  return true;
}

// The code page of a locale's ANSI text: 932 for Japanese, the process's ANSI page otherwise.
UINT CodePageOfLocale(LCID locale) { return (locale & 0x3FF) == (LCID_JAPANESE & 0x3FF) ? 932 : CP_ACP; }

// Byte length of the character that starts at text[i] in the code page.
size_t CharacterBytes(UINT codePage, const char* text, size_t i, size_t length) {
  BYTE b = static_cast<BYTE>(text[i]);
  size_t bytes = 1;
  // CP_ACP may itself stand for UTF-8, so the process's page is looked up as well.
  if ((codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8))) {
    // The lead byte alone gives the length: 0xE3 starts three bytes. A stray continuation byte,
    // 0x80 to 0xBF, counts as one, so the caller's loop still moves on.
    bytes = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  } else if (IsDBCSLeadByteEx(codePage, b)) {
    bytes = 2;
  }
  // A character cut off at the end of the text is shortened to the bytes that remain, which keeps
  // the caller inside the buffer.
  return bytes > length - i ? length - i : bytes;
}

}  // namespace

namespace zr {

bool IsNonAsciiLetter(char16_t c) { return !IsSurrogate(c) && u_hasBinaryProperty(c, UCHAR_ALPHABETIC); }
bool IsNonAsciiDigit(char16_t c) { return u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }
bool iswspace(char16_t c) { return u_isUWhiteSpace(c); }
bool iswpunct(char16_t c) { return !IsSurrogate(c) && IsPunctOrSymbol(c); }
bool iswalnum(char16_t c) { return iswalpha(c) || iswdigit(c); }
bool iswupper(char16_t c) { return u_isupper(c); }
bool iswlower(char16_t c) { return u_islower(c); }

// Returns c itself for a surrogate half or when the result would not fit in one unit. Whole pairs
// are mapped by MapCase.
char16_t towupper(char16_t c) {
  UChar32 mapped = IsSurrogate(c) ? c : u_toupper(c);
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

char16_t towlower(char16_t c) {
  UChar32 mapped = IsSurrogate(c) ? c : u_tolower(c);
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode error = U_ZERO_ERROR;
  // Explicit lengths mean the views need no terminator. Case folding is the full kind, so U+00DF
  // compares equal to "ss", and the result is cut down to -1, 0 or 1.
  int result = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                                U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &error);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// out needs room for n units, the most this can write; the return value is the number written.
size_t WidenHalfWidthKatakana(const char16_t* src, size_t n, char16_t* out) {
  const WidthTables& tables = WidthTables::Get();
  size_t o = 0;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = src[i];
    if (c < kHalfKanaFirst || c > kHalfKanaLast) {
      out[o++] = c;
      continue;
    }
    char16_t wide = tables.Wide(c);
    char16_t next = i + 1 < n ? src[i + 1] : 0;
    // The mark is merged only when the pair composes: U+FF76 U+FF9E gives the single unit U+30AC.
    // U+FF71 U+FF9E does not compose, so the mark is widened by itself in the next round, giving
    // U+30A2 U+309B.
    char16_t voiced = next == kHalfVoicedMark || next == kHalfSemiVoicedMark ? tables.Voiced(wide, next) : 0;
    out[o++] = voiced != 0 ? voiced : wide;
    // The mark is already part of the composed kana and must not be written again.
    if (voiced != 0) ++i;
  }
  return o;
}

}  // namespace zr

// A null string compares as an empty one, so two nulls are equal.
int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  return zr::CompareNoCase(a ? std::u16string_view(a) : std::u16string_view(),
                           b ? std::u16string_view(b) : std::u16string_view());
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  // Compares by code point, not by language rules. The last argument makes surrogate pairs sort
  // after U+FFFF, which plain unit order would not do.
  int result = u_strCompare(a ? a : u"", -1, b ? b : u"", -1, true);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
  return zr::CompareNoCase(zr::ToUtf16(a ? a : "", CP_ACP), zr::ToUtf16(b ? b : "", CP_ACP));
}

int lstrlenW(LPCWSTR s) { return s ? static_cast<int>(std::char_traits<char16_t>::length(s)) : 0; }
int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// The locale is derived from the process's ANSI code page: 932 means Japanese, and anything else
// means US English.
LCID GetUserDefaultLCID() { return GetACP() == 932 ? LCID_JAPANESE : LCID_ENGLISH_US; }
LCID GetSystemDefaultLCID() { return GetUserDefaultLCID(); }

BOOL GetStringTypeExW(LCID, DWORD infoType, LPCWSTR src, int srcLength, LPWORD charType) {
  if (!TypeArgumentsValid(src, srcLength, charType, infoType)) return FALSE;
  // With -1 the terminator is classified too, so charType needs one entry more than the string has
  // characters.
  size_t length = srcLength == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLength);
  for (size_t i = 0; i < length; ++i) charType[i] = TypeOf(infoType, src[i]);
  return TRUE;
}

BOOL GetStringTypeW(DWORD infoType, LPCWSTR src, int srcLength, LPWORD charType) {
  return GetStringTypeExW(LOCALE_USER_DEFAULT, infoType, src, srcLength, charType);
}

BOOL GetStringTypeExA(LCID locale, DWORD infoType, LPCSTR src, int srcLength, LPWORD charType) {
  if (!TypeArgumentsValid(src, srcLength, charType, infoType)) return FALSE;
  // The locale matters only for choosing this page. Its low ten bits, the primary language,
  // decide, so the sublanguage makes no difference.
  UINT codePage = CodePageOfLocale(locale);
  size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
  for (size_t i = 0; i < length;) {
    size_t bytes = CharacterBytes(codePage, src, i, length);
    std::u16string unit = zr::ToUtf16(std::string_view(src + i, bytes), codePage);
    // Only the first UTF-16 unit is classified, so a character outside the basic plane is judged
    // by its high surrogate. Bytes that convert to nothing get 0.
    WORD type = unit.empty() ? 0 : TypeOf(infoType, unit[0]);
    // The output has one entry per byte, not per character: both bytes of a double-byte character
    // receive the same type.
    for (size_t k = 0; k < bytes; ++k) charType[i + k] = type;
    i += bytes;
  }
  return TRUE;
}

namespace {

// Applies the LCMapString flags to text; false (last error set) for a bad combination.
bool MapText(DWORD flags, std::u16string_view src, std::u16string& out) {
  constexpr DWORD kKnown = LCMAP_LOWERCASE | LCMAP_UPPERCASE | LCMAP_HIRAGANA | LCMAP_KATAKANA | LCMAP_HALFWIDTH |
                           LCMAP_FULLWIDTH | LCMAP_LINGUISTIC_CASING;
  auto both = [&](DWORD a, DWORD b) { return (flags & a) != 0 && (flags & b) != 0; };
  // Refuses unknown flags, opposing pairs and a request that names no mapping;
  // LCMAP_LINGUISTIC_CASING counts as none, since it only accompanies the others.
  if ((flags & ~kKnown) != 0 || (flags & ~LCMAP_LINGUISTIC_CASING) == 0 || both(LCMAP_LOWERCASE, LCMAP_UPPERCASE) ||
      both(LCMAP_HIRAGANA, LCMAP_KATAKANA) || both(LCMAP_HALFWIDTH, LCMAP_FULLWIDTH)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  std::u16string text(src);
  // LCMAP_LINGUISTIC_CASING is accepted but has no effect on the result.
  if (flags & (LCMAP_UPPERCASE | LCMAP_LOWERCASE)) MapCase(text, (flags & LCMAP_UPPERCASE) != 0);
  // Widening comes before the kana mapping (so that half-width katakana can become hiragana),
  // narrowing after it (so that hiragana made katakana can become half width).
  if (flags & LCMAP_FULLWIDTH) text = FullWidth(text);
  if (flags & (LCMAP_HIRAGANA | LCMAP_KATAKANA)) {
    // With full width and hiragana, U+FF76 has already become U+30AB and now turns into U+304B.
    // With katakana and half width, U+304B becomes U+30AB here and U+FF76 in the step below.
    for (char16_t& c : text) c = (flags & LCMAP_HIRAGANA) ? ToHiragana(c) : ToKatakana(c);
  }
  if (flags & LCMAP_HALFWIDTH) text = HalfWidth(text);
  out = std::move(text);
  return true;
}

}  // namespace

int LCMapStringW(LCID, DWORD mapFlags, LPCWSTR src, int srcLength, LPWSTR dst, int dstLength) {
  bool changesLength = (mapFlags & (LCMAP_HALFWIDTH | LCMAP_FULLWIDTH)) != 0;
  // Mapping in place is allowed only without a width change, which could alter the length.
  if (src == nullptr || srcLength == 0 || srcLength < -1 || dstLength < 0 || (dst == nullptr && dstLength > 0) ||
      (changesLength && dst == src)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With -1 the terminator is mapped along with the text, so the output is terminated and the
  // returned count includes it. With an explicit length no terminator is added.
  size_t length = srcLength == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLength);
  std::u16string mapped;
  if (!MapText(mapFlags, std::u16string_view(src, length), mapped)) return 0;
  // A zero dstLength asks for the size needed, and dst may then be null.
  if (dstLength == 0) return static_cast<int>(mapped.size());
  // Nothing is written when the buffer is too small, so a caller never sees part of a result.
  if (mapped.size() > static_cast<size_t>(dstLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(mapped.begin(), mapped.end(), dst);
  return static_cast<int>(mapped.size());
}

int LCMapStringA(LCID locale, DWORD mapFlags, LPCSTR src, int srcLength, LPSTR dst, int dstLength) {
  if (src == nullptr || srcLength == 0 || srcLength < -1 || dstLength < 0 || (dst == nullptr && dstLength > 0) ||
      (dst == src && (mapFlags & (LCMAP_HALFWIDTH | LCMAP_FULLWIDTH)) != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The same page is used to decode the source and to encode the result.
  UINT codePage = CodePageOfLocale(locale);
  size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
  std::u16string mapped;
  if (!MapText(mapFlags, zr::ToUtf16(std::string_view(src, length), codePage), mapped)) return 0;
  std::string bytes = zr::FromUtf16(mapped, codePage);
  // Sizes here count bytes of the encoded result, which can differ from its number of UTF-16
  // units.
  if (dstLength == 0) return static_cast<int>(bytes.size());
  if (bytes.size() > static_cast<size_t>(dstLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}
