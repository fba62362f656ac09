// A process-wide table of names given by a null-terminated array: the active grammar-code,
// Japanese symbol and semantic atom tables.
#pragma once

#include <cstring>

namespace zr {

// The first element of a name array and its count of names (up to the terminating null).
struct NameTable {
  const char* const* names;
  int count;

  // Counts the names of a null-terminated array.
  static NameTable Of(const char* const* names) {
    NameTable table{names, 0};
    while (names[table.count] != nullptr) ++table.count;
    return table;
  }
  // The name at index; "" for an index outside the table.
  const char* At(int index) const { return (index >= 0 && index < count) ? names[index] : ""; }
  // The first index from `from` on whose name equals name; -1 when there is none.
  int Find(const char* name, int from = 0) const {
    for (int i = from; i < count; ++i) {
      if (std::strcmp(names[i], name) == 0) return i;
    }
    return -1;
  }
};

// Whether a name begins with prefix (the prefix tests that sort symbols into kinds).
inline bool NameStartsWith(const char* name, const char* prefix) {
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

}  // namespace zr
