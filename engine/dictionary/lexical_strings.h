// Comparison, trimming and case helpers for dictionary words: narrow text in Shift-JIS (code
// page 932) with the double-byte rules, and wide (UTF-16) text. All functions are pure and need
// no locks; the comparisons work on the bytes in place and allocate nothing.
#pragma once

#include <cstddef>
#include <string>

namespace zr {

// Narrow comparisons. Three-way results are negative, zero or positive: the sign of the first
// string against the second. ASCII letters fold; the byte after a lead byte is compared exactly.

// Compares [a, aEnd) with [b, bEnd); NUL is an ordinary byte; a range that ends first is smaller.
int CompareRangesNoCaseDBCS(const char* a, const char* aEnd, const char* b, const char* bEnd);
// Compares at most n bytes, stopping at a's NUL (the result is then minus b's next byte).
int CompareNoCaseDBCSN(const char* a, const char* b, size_t n);
// Same length, and each character of a equals b's, except that a capital in a may stand where b
// has the small letter.
bool EqualsAllowingCapitals(const char* a, const char* b);
bool EqualsAllowingCapitals(const char* a, const std::string& b);
// The first word of a (up to NUL or white space), lowered, equals the first word of b.
bool FirstWordEqualsLowered(const char* a, const char* b);
// Equal when ASCII letters are compared without case and every other byte exactly.
bool EqualsIgnoringAsciiCase(const char* a, const char* b);
// Where suffix would begin at the end of s; null when it is longer than s, or when a one-byte
// suffix would start on the trail byte of a double-byte character. Longer suffixes are not
// checked for a character boundary.
const char* SuffixStartDBCS(const char* s, const char* suffix);
bool EndsWithDBCS(const char* s, const char* suffix);
bool EndsWithIgnoringAsciiCase(const char* s, const char* suffix);
// suffix at the end of s starting on a character boundary: its position, or null. An empty
// suffix gives the terminating NUL of s.
const char* FindSuffixOnCharBoundary(const char* s, const char* suffix);

// Narrow strings. White space is blank, tab, line feed, vertical tab, form feed and carriage
// return; a byte from 0x80 up never is.
std::string TrimLeadingWhitespace(const std::string& s);
std::string TrimTrailingWhitespace(const std::string& s);
// Every run of white space becomes one blank (leading and trailing runs too).
std::string CollapseWhitespace(const std::string& s);
// Every byte below 0x80 from index start on becomes its ASCII capital.
void UppercaseStringFrom(std::string& s, size_t start);
// From index start, single-byte characters become ASCII small letters; double-byte characters
// are stepped over whole; stops at the string's size or a NUL byte.
void LowercaseStringFromDBCS(std::string& s, size_t start);
// Skips white space at cursor, returns the following run of other bytes and leaves cursor
// after it.
std::string NextWhitespaceToken(const char*& cursor);
// The last word of s; rest receives everything before it (with the white space before it).
std::string SplitLastWord(const std::string& s, std::string& rest);
// The word k words before the last (k = 0: the last word); "" when there is none.
std::string WordFromEnd(const std::string& s, int k);

// Wide strings. White space is the Unicode white-space class; case mapping changes ASCII
// letters only.

// True when count equals b's length (len; negative: up to b's NUL) and the texts agree after
// lower-case mapping.
bool WideNCompareNoCase(const char16_t* a, int count, const char16_t* b, int len);
std::u16string TrimLeadingWhitespaceW(const std::u16string& s);
std::u16string TrimTrailingWhitespaceW(const std::u16string& s);
// Every run of white space becomes one U+0020.
std::u16string CollapseWhitespaceW(const std::u16string& s);
// The first n characters; the whole string when n is not below its length.
std::u16string WStringLeft(const std::u16string& s, size_t n);
// The characters from index i up to the first NUL; "" when i is not below the length.
std::u16string WStringFromIndex(const std::u16string& s, size_t i);
void UppercaseWStringFrom(std::u16string& s, size_t start);
void LowercaseWStringFrom(std::u16string& s, size_t start);

}  // namespace zr
