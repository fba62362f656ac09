// Shift-JIS (code page 932) character helpers over bytes: character length, validity, searching,
// trimming, full-width digits and braced literals of the romanised notation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zr {

// A byte 0x81-0x9F or 0xE0-0xFC leads a two-byte character (when a byte other than NUL follows).
constexpr bool IsSJISLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Bytes of the character at p, stopping at NUL: 2 for a lead byte followed by a non-NUL byte,
// else 1 (0 at NUL).
inline size_t SJISCharLength(const char* p) {
  if (*p == '\0') return 0;
  return (IsSJISLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') ? 2 : 1;
}

// Bytes of the first n characters of text (stops at NUL).
size_t SJISByteLength(const char* text, size_t n);
// Bytes of the whole text, counted character by character (a lead byte before the NUL counts 1).
inline size_t SJISByteLengthOf(const char* text) { return SJISByteLength(text, static_cast<size_t>(-1)); }

// Counts the characters in the first byteLength bytes; false when a NUL comes first or a
// two-byte character straddles the end (count then holds the characters before it).
bool SJISCharCount(const char* text, size_t byteLength, size_t& count);

// False at NUL, at end, and for a lead byte whose second byte is missing before end or lies
// outside 0x40-0x7E and 0x80-0xFC; true otherwise.
bool IsValidSJISChar(const char* position, const char* end);

// First position in [begin, end) where IsValidSJISChar fails, stepping by characters; end
// when there is none.
const char* FindInvalidSJISChar(const char* begin, const char* end);

// True for the full-width digits 0x824F ("０") to 0x8258 ("９").
bool IsFullWidthDigit(const char* position);

// True when text holds only ASCII white space and full-width spaces (0x8140); "" is blank.
bool IsBlankText(const char* text);

// First position of the one- or two-byte character (taken from the start of character) in
// text, stepping by characters; null when absent or when character is NUL.
const char* FindCharSJIS(const char* text, const char* character);

// First character position where pattern starts; the end of text for an empty pattern; null
// when absent.
const char* FindSubstringDBCS(const char* text, const char* pattern);
// FindSubstringDBCS with the one-byte pattern c (null for c == NUL).
const char* FindCharDBCS(const char* text, char c);

// text without leading and trailing ASCII white space and full-width spaces.
std::string TrimSJIS(const char* text);

// Start of the character that ends at position (position > text).
const char* PrevCharSJIS(const char* text, const char* position);

// Each ASCII digit becomes its full-width digit and each '-' becomes "{-}". A text of 100
// characters or more is returned as its first 100 bytes followed by "..." unconverted.
std::string DigitsToFullWidth(const char* text);

// A text that starts with "{", contains "}", whose second character is an ASCII letter, digit
// or punctuation mark other than "}", and that does not begin (after "{" and white space)
// with "zxj".
bool IsBracedLiteral(const char* text);

// A text of at least 3 bytes ending with "}" whose last braced group does not begin with
// "zxj" and ends with an ASCII letter, digit or punctuation mark before the "}".
bool EndsWithBracedLiteral(const char* text);

}  // namespace zr
