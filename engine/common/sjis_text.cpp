// Shift-JIS character helpers.
#include "engine/common/sjis_text.h"

#include <cstring>

namespace zr {

namespace {

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }
// Covers the visible characters 0x21 to 0x7E other than letters and digits, so no byte of 0x80 or
// above passes.
bool IsAsciiPunct(unsigned char c) { return c > ' ' && c < 0x7F && !IsAsciiAlnum(c); }
// The second byte is read only after the first matched 0x81, so a terminator at p is not read
// past.
bool IsFullWidthSpace(const char* p) {
  return static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0x40;
}

// Length of the blank (ASCII white space or full-width space) character at p, 0 when p holds
// something else.
size_t BlankLength(const char* p) {
  if (IsAsciiSpace(static_cast<unsigned char>(*p))) return 1;
  // Gives 0 at the terminating NUL as well, which is what ends the loop over leading blanks in
  // TrimSJIS.
  return IsFullWidthSpace(p) ? 2 : 0;
}

}  // namespace

// Converts a number of characters to a number of bytes; a text with fewer than n characters gives
// its whole length.
size_t SJISByteLength(const char* text, size_t n) {
  const char* p = text;
  for (size_t i = 0; i < n && *p != '\0'; ++i) p += SJISCharLength(p);
  return static_cast<size_t>(p - text);
}

bool SJISCharCount(const char* text, size_t byteLength, size_t& count) {
  count = 0;
  size_t i = 0;
  while (i < byteLength) {
    if (text[i] == '\0') return false;
    size_t length = SJISCharLength(text + i);
    // A character that straddles the limit fails the call, and count then holds the characters
    // before it: two two-byte characters with byteLength 3 give false and a count of 1.
    if (i + length > byteLength) return false;
    i += length;
    ++count;
  }
  return true;
}

bool IsValidSJISChar(const char* position, const char* end) {
  if (position >= end || *position == '\0') return false;
  if (!IsSJISLeadByte(static_cast<unsigned char>(*position))) return true;
  if (position + 1 >= end) return false;
  unsigned char trail = static_cast<unsigned char>(position[1]);
  // 0x7F is not a trail byte, hence the two ranges.
  return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
}

const char* FindInvalidSJISChar(const char* begin, const char* end) {
  const char* p = begin;
  while (p < end) {
    if (!IsValidSJISChar(p, end)) return p;
    // The check above has already proved that a lead byte has its trail byte before end, so
    // stepping by two stays inside the range.
    p += IsSJISLeadByte(static_cast<unsigned char>(*p)) ? 2 : 1;
  }
  return end;
}

bool IsFullWidthDigit(const char* position) {
  // ０ to ９ are 0x82 0x4F to 0x82 0x58.
  return static_cast<unsigned char>(position[0]) == 0x82 && static_cast<unsigned char>(position[1]) >= 0x4F &&
         static_cast<unsigned char>(position[1]) <= 0x58;
}

bool IsBlankText(const char* text) {
  for (const char* p = text; *p != '\0';) {
    size_t length = BlankLength(p);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

const char* FindCharSJIS(const char* text, const char* character) {
  size_t length = SJISCharLength(character);
  if (length == 0) return nullptr;
  for (const char* p = text; *p != '\0'; p += SJISCharLength(p)) {
    // The length test keeps a lone byte from matching the first half of a two-byte character.
    if (std::strncmp(p, character, length) == 0 && SJISCharLength(p) == length) return p;
  }
  return nullptr;
}

const char* FindSubstringDBCS(const char* text, const char* pattern) {
  size_t length = std::strlen(pattern);
  // An empty pattern is found at the end of the text, not at its start.
  if (length == 0) return text + std::strlen(text);
  // Steps by whole characters so that a trail byte is not taken for ASCII: マ is 0x83 0x7D, and its
  // second byte equals "}".
  for (const char* p = text; *p != '\0'; p += SJISCharLength(p)) {
    if (std::strncmp(p, pattern, length) == 0) return p;
  }
  return nullptr;
}

const char* FindCharDBCS(const char* text, char c) {
  if (c == '\0') return nullptr;
  const char pattern[2] = {c, '\0'};
  return FindSubstringDBCS(text, pattern);
}

std::string TrimSJIS(const char* text) {
  const char* begin = text;
  while (size_t length = BlankLength(begin)) begin += length;
  const char* end = begin;  // end of the last non-blank character
  // Trailing blanks are found by walking forward, since a byte read from the end could be half of
  // a character. Inner blanks stay because a later character moves end past them, and an all-blank
  // text gives "".
  for (const char* p = begin; *p != '\0';) {
    size_t blank = BlankLength(p);
    p += blank ? blank : SJISCharLength(p);
    if (!blank) end = p;
  }
  return std::string(begin, end);
}

const char* PrevCharSJIS(const char* text, const char* position) {
  if (position <= text + 1) return text;
  // With position on a character boundary, a byte in the lead range just before it can only be a
  // trail byte, so the character is two bytes long.
  if (IsSJISLeadByte(static_cast<unsigned char>(position[-1]))) return position - 2;
  // The byte after a byte outside the lead ranges always starts a character, so scan back over
  // lead-range bytes to such a byte and walk forward from there.
  const char* q = position - 2;
  while (q >= text && IsSJISLeadByte(static_cast<unsigned char>(*q))) --q;
  // From this known boundary the walk remembers each character start. For "A" followed by あ (0x82
  // 0xA0) and position at offset 3, the scan stops at "A", the walk starts at 1 and 1 is returned.
  const char* p = q + 1;
  const char* last = p;
  while (p < position) {
    last = p;
    // The bound makes a lead byte directly before position count as one byte, so the walk does not
    // pass position.
    p += (IsSJISLeadByte(static_cast<unsigned char>(*p)) && p + 1 < position) ? 2 : 1;
  }
  return last;
}

std::string DigitsToFullWidth(const char* text) {
  size_t count = 0;
  const char* cut = text;  // last character boundary within the first 100 bytes
  for (const char* p = text; *p != '\0'; p += SJISCharLength(p)) {
    if (static_cast<size_t>(p + SJISCharLength(p) - text) <= 100) cut = p + SJISCharLength(p);
    ++count;
  }
  // Long texts are cut, not converted. The limit counts characters but the cut counts bytes, so
  // 100 two-byte characters keep their first 50.
  if (count >= 100) return std::string(text, cut) + "...";
  std::string out;
  for (const char* p = text; *p != '\0';) {
    size_t length = SJISCharLength(p);
    if (length == 1 && *p >= '0' && *p <= '9') {
      out += '\x82';
      // '7' becomes 0x4F + 7 = 0x56, giving ７ (0x82 0x56).
      out += static_cast<char>(0x4F + (*p - '0'));
    } else if (length == 1 && *p == '-') {
      // Braces make RomajiReader copy the hyphen as text; a bare one would be dropped there as a
      // morpheme separator.
      out += "{-}";
    } else {
      out.append(p, length);
    }
    p += length;
  }
  return out;
}

bool IsBracedLiteral(const char* text) {
  if (text[0] != '{' || FindCharDBCS(text + 1, '}') == nullptr) return false;
  unsigned char second = static_cast<unsigned char>(text[1]);
  // The first character inside must be visible ASCII, which rules out "{}", a blank and a two-byte
  // character.
  if (!(IsAsciiAlnum(second) || IsAsciiPunct(second)) || second == '}') return false;
  const char* p = text + 1;
  while (IsAsciiSpace(static_cast<unsigned char>(*p))) ++p;
  return std::strncmp(p, "zxj", 3) != 0;
}

bool EndsWithBracedLiteral(const char* text) {
  // The shortest match is "{x}", and the test also ensures lastChar is set before it is read
  // below.
  if (std::strlen(text) < 3) return false;
  const char* lastOpen = nullptr;
  const char* lastChar = nullptr;
  const char* beforeLast = nullptr;
  // One forward pass records the last "{", the last character and the one before it, on character
  // boundaries. For "ab{c}" these are offsets 2, 4 and 3.
  for (const char* p = text; *p != '\0'; p += SJISCharLength(p)) {
    if (*p == '{') lastOpen = p;
    beforeLast = lastChar;
    lastChar = p;
  }
  // Requiring the character before "}" to lie after the last "{" rejects an empty group such as
  // "ab{}".
  if (lastOpen == nullptr || *lastChar != '}' || SJISCharLength(lastChar) != 1 || beforeLast == nullptr ||
      beforeLast <= lastOpen || SJISCharLength(beforeLast) != 1) {
    return false;
  }
  unsigned char c = static_cast<unsigned char>(*beforeLast);
  return (IsAsciiAlnum(c) || IsAsciiPunct(c)) && c != '{' && std::strncmp(lastOpen + 1, "zxj", 3) != 0;
}

}  // namespace zr
