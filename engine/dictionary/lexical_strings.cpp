// Comparison, trimming and case helpers for narrow Shift-JIS and wide dictionary text.
#include "engine/dictionary/lexical_strings.h"

#include <cstring>

#include "engine/common/sjis_text.h"
#include "platform/kernel/char_types.h"

namespace zr {

namespace {

// The Lower and Upper helpers beside this also use fixed ASCII ranges, so no locale setting can
// change a result and a byte from 0x80 up is never white space or a letter.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c; }
unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 0x20) : c; }
char16_t LowerW(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c; }
char16_t UpperW(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c; }
bool IsSpaceW(char16_t c) { return zr::iswspace(c); }

// One step of the double-byte-aware comparison: 0 to go on (the trail flag updated), else the
// result.
int CompareStep(unsigned char x, unsigned char y, bool& trail) {
  // The trail flag says the previous equal pair was a lead byte, so this pair holds trail bytes.
  // Equal trail bytes clear the flag at once, because a trail byte may itself lie in the lead-byte
  // range and must not start another character.
  if (x == y) {
    if (trail) {
      trail = false;
      return 0;
    }
  } else {
    // Trail bytes differ by raw value: after a common 0x83, 0x41 against 0x61 gives -32, although
    // as single bytes they would fold to the same letter.
    if (trail) return x - y;
    unsigned char fx = Lower(x), fy = Lower(y);
    if (fx != fy) return fx - fy;
  }
  // Reached by a pair outside a double-byte character, equal or differing only in case. Letters
  // are not lead bytes, so testing x alone serves for both sides.
  trail = IsSJISLeadByte(x);
  return 0;
}

template <typename Text, typename IsWhite>
Text TrimLeading(const Text& s, IsWhite white) {
  size_t i = 0;
  while (i < s.size() && white(s[i])) ++i;
  return s.substr(i);
}

template <typename Text, typename IsWhite>
Text TrimTrailing(const Text& s, IsWhite white) {
  size_t n = s.size();
  while (n > 0 && white(s[n - 1])) --n;
  return s.substr(0, n);
}

template <typename Text, typename IsWhite>
Text Collapse(const Text& s, IsWhite white) {
  // The flag lets only the first unit of a run write a blank, so " a \t b" becomes " a b". An
  // empty string stays empty.
  Text out;
  bool inRun = false;
  for (auto c : s) {
    if (white(c)) {
      if (!inRun) out += static_cast<typename Text::value_type>(' ');
      inRun = true;
    } else {
      out += c;
      inRun = false;
    }
  }
  return out;
}

// Shift-JIS trail bytes start at 0x40, above all the white space tested here, so trimming and
// splitting byte by byte cannot cut a double-byte character.
const auto kNarrowWhite = [](char c) { return IsSpace(static_cast<unsigned char>(c)); };

}  // namespace

int CompareRangesNoCaseDBCS(const char* a, const char* aEnd, const char* b, const char* bEnd) {
  bool trail = false;
  while (true) {
    // Reached only while everything before agrees, so a range that is a prefix of the other sorts
    // first: "ab" against "abc" gives -1, two empty ranges give 0.
    if (a == aEnd) return b == bEnd ? 0 : -1;
    if (b == bEnd) return 1;
    int result = CompareStep(static_cast<unsigned char>(*a++), static_cast<unsigned char>(*b++), trail);
    if (result != 0) return result;
  }
}

int CompareNoCaseDBCSN(const char* a, const char* b, size_t n) {
  bool trail = false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    // Both strings ending together gives 0; "ab" against "abc" gives -99, minus the code of 'c'.
    // If b ends first, its NUL differs from x and CompareStep returns a positive result, so
    // neither string is read past its end.
    if (x == 0) return -static_cast<int>(y);
    int result = CompareStep(x, y, trail);
    if (result != 0) return result;
  }
  return 0;
}

bool EqualsAllowingCapitals(const char* a, const char* b) {
  size_t length = std::strlen(a);
  if (length != std::strlen(b)) return false;
  for (size_t i = 0; i < length;) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    // A lead byte with nothing after it falls through to the single-byte comparison, which keeps i
    // from stepping past the NUL.
    if (IsSJISLeadByte(x) && a[i + 1] != '\0') {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
      continue;
    }
    unsigned char y = static_cast<unsigned char>(b[i]);
    // The allowance runs one way: "Abc" matches a stored "abc", but "abc" does not match "Abc".
    if (x != y && !(x >= 'A' && x <= 'Z' && x + 0x20 == y)) return false;
    ++i;
  }
  return true;
}

bool EqualsAllowingCapitals(const char* a, const std::string& b) {
  return std::strlen(a) == b.size() && b.find('\0') == std::string::npos && EqualsAllowingCapitals(a, b.c_str());
}

bool FirstWordEqualsLowered(const char* a, const char* b) {
  for (size_t i = 0;; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    bool aEnded = x == 0 || IsSpace(x);
    bool bEnded = y == 0 || IsSpace(y);
    // Both words must end at the same index, so "Run fast" matches "run" but "Runs" does not. Two
    // empty words, as when both strings start with a blank, count as equal.
    if (aEnded || bEnded) return aEnded && bEnded;
    if (x != y && Lower(x) != y) return false;
  }
}

bool EqualsIgnoringAsciiCase(const char* a, const char* b) {
  for (size_t i = 0;; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y) {
      bool letters = x < 0x80 && y < 0x80 && Upper(x) != Lower(x) && Upper(y) != Lower(y);
      // A NUL is no letter, so strings of different length fail here, before the longer one is
      // read beyond the other's end.
      if (!letters || Upper(x) != Upper(y)) return false;
    }
    if (x == 0) return true;
  }
}

const char* SuffixStartDBCS(const char* s, const char* suffix) {
  size_t n = std::strlen(suffix);
  size_t length = std::strlen(s);
  if (n > length) return nullptr;
  const char* candidate = s + length - n;
  if (n != 1) return candidate;
  // Boundaries can only be found by walking from the start. For the bytes 0x83 0x5C and the suffix
  // 0x5C, the candidate is s + 1, but the walk steps from s to s + 2, so the answer is null.
  const char* p = s;
  while (p < candidate) p += SJISCharLength(p);
  return p == candidate ? candidate : nullptr;
}

bool EndsWithDBCS(const char* s, const char* suffix) {
  const char* candidate = SuffixStartDBCS(s, suffix);
  return candidate != nullptr && std::strcmp(candidate, suffix) == 0;
}

bool EndsWithIgnoringAsciiCase(const char* s, const char* suffix) {
  const char* candidate = SuffixStartDBCS(s, suffix);
  return candidate != nullptr && EqualsIgnoringAsciiCase(candidate, suffix);
}

const char* FindSuffixOnCharBoundary(const char* s, const char* suffix) {
  size_t length = std::strlen(s);
  size_t n = std::strlen(suffix);
  if (n == 0) return s + length;
  const char* p = s;
  while (static_cast<size_t>(s + length - p) > n) p += SJISCharLength(p);
  // The walk stops at the first boundary with at most n bytes left; fewer than n means the suffix
  // would begin inside a character. With 0x83 0x41 'B' and the suffix "AB", it goes from 3 bytes
  // left to 1 and gives null, where EndsWithDBCS would accept the match.
  if (static_cast<size_t>(s + length - p) != n) return nullptr;
  return std::memcmp(p, suffix, n) == 0 ? p : nullptr;
}

std::string TrimLeadingWhitespace(const std::string& s) { return TrimLeading(s, kNarrowWhite); }
std::string TrimTrailingWhitespace(const std::string& s) { return TrimTrailing(s, kNarrowWhite); }
std::string CollapseWhitespace(const std::string& s) { return Collapse(s, kNarrowWhite); }

// The start index must be a character boundary, since a trail byte at that position would be taken
// for a character of its own. A NUL does not end the loop.
void UppercaseStringFrom(std::string& s, size_t start) {
  // Double-byte characters are stepped over whole, so a trail byte that looks like a small
  // letter keeps its value.
  for (size_t i = start; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsSJISLeadByte(c) && i + 1 < s.size() && s[i + 1] != '\0') {
      i += 2;
      continue;
    }
    s[i] = static_cast<char>(Upper(c));
    ++i;
  }
}

void LowercaseStringFromDBCS(std::string& s, size_t start) {
  for (size_t i = start; i < s.size() && s[i] != '\0';) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      s[i] = static_cast<char>(Lower(c));
      ++i;
    } else {
      // Single-byte characters from 0x80 up are passed unchanged. A lead byte as the last byte
      // moves i beyond the size, which the loop condition catches.
      i += IsSJISLeadByte(c) ? 2 : 1;
    }
  }
}

// An empty result means the cursor has reached the terminating NUL, where it stays, so repeated
// calls can loop until the token is empty.
std::string NextWhitespaceToken(const char*& cursor) {
  while (IsSpace(static_cast<unsigned char>(*cursor))) ++cursor;
  const char* start = cursor;
  while (*cursor != '\0' && !IsSpace(static_cast<unsigned char>(*cursor))) ++cursor;
  return std::string(start, cursor);
}

std::string SplitLastWord(const std::string& s, std::string& rest) {
  size_t end = s.size();
  while (end > 0 && kNarrowWhite(s[end - 1])) --end;
  size_t begin = end;
  while (begin > 0 && !kNarrowWhite(s[begin - 1])) --begin;
  // Must be a different object from s, which is still read on the next line. For "red big dog "
  // end is 11 and begin is 8: "dog" is returned, rest gets "red big ", and the trailing blank goes
  // to neither.
  rest = s.substr(0, begin);
  return s.substr(begin, end - begin);
}

std::string WordFromEnd(const std::string& s, int k) {
  std::string remaining = s;
  std::string rest;
  // Each pass cuts one word off the end: for "red big dog" and k = 1, "dog" goes first and the
  // final split returns "big". Once the words run out the remainder is empty and stays so.
  for (int i = 0; i < k; ++i) {
    SplitLastWord(remaining, rest);
    remaining = rest;
  }
  return SplitLastWord(remaining, rest);
}

bool WideNCompareNoCase(const char16_t* a, int count, const char16_t* b, int len) {
  if (len < 0) len = static_cast<int>(std::char_traits<char16_t>::length(b));
  for (; count > 0 && len > 0; --count, --len, ++a, ++b) {
    if (*a != *b && LowerW(*a) != LowerW(*b)) return false;
  }
  // Both counters must run out together, so a mere prefix does not match: three units against two
  // leave count at 1.
  return count == 0 && len == 0;
}

std::u16string TrimLeadingWhitespaceW(const std::u16string& s) { return TrimLeading(s, IsSpaceW); }
std::u16string TrimTrailingWhitespaceW(const std::u16string& s) { return TrimTrailing(s, IsSpaceW); }
std::u16string CollapseWhitespaceW(const std::u16string& s) { return Collapse(s, IsSpaceW); }

std::u16string WStringLeft(const std::u16string& s, size_t n) { return n < s.size() ? s.substr(0, n) : s; }

std::u16string WStringFromIndex(const std::u16string& s, size_t i) {
  // An index beyond the size would make substr throw; this check turns it into an empty result.
  if (i >= s.size()) return std::u16string();
  size_t nul = s.find(u'\0', i);
  return s.substr(i, nul == std::u16string::npos ? std::u16string::npos : nul - i);
}

void UppercaseWStringFrom(std::u16string& s, size_t start) {
  // Units can be handled singly because surrogates lie far outside the ASCII letters. A start at
  // or past the end changes nothing.
  for (size_t i = start; i < s.size(); ++i) s[i] = UpperW(s[i]);
}

void LowercaseWStringFrom(std::u16string& s, size_t start) {
  for (size_t i = start; i < s.size(); ++i) s[i] = LowerW(s[i]);
}

}  // namespace zr
