// Comparisons that ignore the case of ASCII letters, and a sorted set of wide strings.
#pragma once

#include <cstddef>
#include <set>
#include <string>

namespace zr {

// Equal NUL-terminated byte strings when ASCII letters are folded; other bytes compare exactly.
bool EqualsIgnoreCase(const char* a, const char* b);
// The same for 16-bit strings, comparing the low bytes of the units.
bool EqualsIgnoreCaseWide(const char16_t* a, const char16_t* b);
// The first n characters are equal ignoring ASCII case, or both strings end at the same place
// before n.
bool EqualsIgnoreCaseN(const char* a, const char* b, size_t n);

// A sorted set of the strings of a list of pointers that ends with a null pointer.
std::set<std::u16string> WideStringSet(const char16_t* const* list);

}  // namespace zr
