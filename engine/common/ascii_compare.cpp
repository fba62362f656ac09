// ASCII case folding comparisons and the wide-string set builder.
#include "engine/common/ascii_compare.h"

namespace zr {

namespace {

unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

// With the largest size_t as n, only a mismatch or the shared terminator ends the loop.
bool EqualsIgnoreCase(const char* a, const char* b) { return EqualsIgnoreCaseN(a, b, static_cast<size_t>(-1)); }

bool EqualsIgnoreCaseWide(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    // Tests the whole unit, so U+0100, whose low byte is zero, does not end a string.
    if (*a == 0 || *b == 0) return *a == 0 && *b == 0;
    if (Fold(static_cast<unsigned char>(*a & 0xFF)) != Fold(static_cast<unsigned char>(*b & 0xFF))) return false;
  }
}

bool EqualsIgnoreCaseN(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (Fold(x) != Fold(y)) return false;
    // y is zero too, as the folded bytes matched; going on would read past both terminators.
    if (x == 0) return true;
  }
  return true;
}

std::set<std::u16string> WideStringSet(const char16_t* const* list) {
  std::set<std::u16string> set;
  // A null list gives an empty set.
  for (; list != nullptr && *list != nullptr; ++list) set.insert(*list);
  return set;
}

}  // namespace zr
