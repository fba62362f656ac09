// The wildcard matcher, its capturing form and the replacement.
#include "engine/text/wildcard_patterns.h"

#include <cstring>

#include "engine/common/sjis_text.h"

namespace zr {

namespace {

bool SameUnit(const char* a, const char* b) {
  size_t length = SJISCharLength(a);
  return length == SJISCharLength(b) && std::memcmp(a, b, length) == 0;
}

// Compares the pattern's literal unit at p (after a quoting backslash) with the text's unit at t
// and steps both past them.
enum class Step { kMismatch, kEnd, kStepped };
Step StepLiteral(const char*& p, const char*& t) {
  if (*p == '\\') ++p;
  if (!SameUnit(p, t)) return Step::kMismatch;
  if (*p == '\0') return Step::kEnd;
  p += SJISCharLength(p);
  t += SJISCharLength(t);
  return Step::kStepped;
}

bool OnlyStarsFrom(const char* p) {
  while (*p == '*') ++p;
  return *p == '\0';
}

bool Match(const char* p, const char* t) {
  while (true) {
    if (*p == '*') {
      while (true) {
        if (Match(p + 1, t)) return true;
        if (*t == '\0') return OnlyStarsFrom(p);
        t += SJISCharLength(t);
      }
    }
    if (*p == '?') {
      if (*t == '\0') return false;
      ++p;
      t += SJISCharLength(t);
      continue;
    }
    Step step = StepLiteral(p, t);
    if (step != Step::kStepped) return step == Step::kEnd;
  }
}

// A wildcard took [start, end): a "*" that goes on taking moves the end of its own last entry.
void Record(std::vector<WildcardCapture>& captures, size_t position, size_t start, size_t end) {
  if (!captures.empty() && captures.back().patternPosition == position) {
    captures.back().end = end;
  } else {
    captures.push_back({position, start, end});
  }
}

struct CaptureMatcher {
  const char* pattern;
  const char* text;

  bool Match(std::vector<WildcardCapture>& captures, const char* p, const char* t) const {
    while (true) {
      if (*p == '*') {
        // The star takes ever longer runs [start, end) until the rest of the pattern matches; the
        // loop keeps the stack depth to one frame per star (worker threads have small stacks).
        size_t position = static_cast<size_t>(p - pattern);
        size_t start = static_cast<size_t>(t - text);
        for (const char* end = t;; end += SJISCharLength(end)) {
          std::vector<WildcardCapture> copy = captures;
          Record(copy, position, start, static_cast<size_t>(end - text));
          if (Match(copy, p + 1, end)) {
            captures = std::move(copy);
            return true;
          }
          if (*end == '\0') return OnlyStarsFrom(p);
        }
      }
      if (*p == '?') {
        if (*t == '\0') return false;
        size_t here = static_cast<size_t>(t - text);
        size_t length = SJISCharLength(t);
        Record(captures, static_cast<size_t>(p - pattern), here, here + length);
        ++p;
        t += length;
        continue;
      }
      Step step = StepLiteral(p, t);
      if (step != Step::kStepped) return step == Step::kEnd;
    }
  }
};

}  // namespace

bool WildcardMatch(const char* pattern, const char* text) { return Match(pattern, text); }

bool WildcardMatchCapture(std::vector<WildcardCapture>& captures, const char* pattern, const char* text) {
  std::vector<WildcardCapture> found = captures;
  if (!CaptureMatcher{pattern, text}.Match(found, pattern, text)) return false;
  captures = std::move(found);
  return true;
}

std::string& WildcardReplace(std::string& out, const char* pattern, const char* replacement, const char* text) {
  std::vector<WildcardCapture> captures;
  if (!WildcardMatchCapture(captures, pattern, text)) {
    out = text;
    return out;
  }
  std::string result;
  const char* r = replacement;
  while (*r != '\0') {
    if (*r == '\\') {
      ++r;
      if (*r >= '0' && *r <= '9') {
        size_t n = static_cast<size_t>(*r - '0');
        if (n >= 1 && n <= captures.size()) {
          result.append(text + captures[n - 1].start, captures[n - 1].end - captures[n - 1].start);
        } else {
          result += *r;
        }
        ++r;
        continue;
      }
    }
    size_t length = SJISCharLength(r);
    result.append(r, length);
    r += length;
  }
  out = std::move(result);
  return out;
}

size_t AssignCString(std::unique_ptr<char[]>& buffer, const char* text) {
  size_t length = std::strlen(text);
  buffer = std::make_unique<char[]>(length + 1);
  std::memcpy(buffer.get(), text, length + 1);
  return length + 1;
}

}  // namespace zr
