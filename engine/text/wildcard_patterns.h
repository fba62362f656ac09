// Wildcard patterns over Shift-JIS byte strings ("*" any run, "?" one character, "\" quotes the
// next character), their captures, replacement by a template with numbered captures, and the
// assignment of a text to an owned byte buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zr {

// One wildcard of a successful match: its byte offset in the pattern and the text bytes
// [start, end) it took. A "*" that took nothing has start == end.
struct WildcardCapture {
  size_t patternPosition;
  size_t start;
  size_t end;
};

// Whether text matches pattern as a whole. Both are stepped one character at a time (a
// two-byte Shift-JIS character is one character), compared byte for byte. "*" takes the
// shortest run that lets the rest match; a backslash at the very end matches only the end.
bool WildcardMatch(const char* pattern, const char* text);

// WildcardMatch that also records, on success, one capture per "?" and "*" of the pattern in
// pattern order. captures is changed only on success.
bool WildcardMatchCapture(std::vector<WildcardCapture>& captures, const char* pattern, const char* text);

// When text matches pattern, out becomes the replacement template with "\1" to "\9" replaced by
// the text of that capture (a number above the count of captures stands for the digit itself)
// and "\c" by the character c; otherwise out becomes text. Returns out.
std::string& WildcardReplace(std::string& out, const char* pattern, const char* replacement, const char* text);

// The names the transfer and the parse scoring use: the match, and the substitution as a value.
inline bool JapaneseWildcardMatch(const char* pattern, const char* text) { return WildcardMatch(pattern, text); }
inline std::string JapanesePatternSubstitute(const char* pattern, const char* replacement, const char* text) {
  std::string out;
  return WildcardReplace(out, pattern, replacement, text);
}

// Replaces the buffer by a copy of text with its terminator; returns the length of text plus 1.
size_t AssignCString(std::unique_ptr<char[]>& buffer, const char* text);

}  // namespace zr
