// The semantic slots of a paraphrase: three slots of a slot code, semantic atom codes and names.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

// One semantic slot. The slot code lives in the low 4 bits of `code`; `atoms` lists up to
// eight semantic atom codes and ends at the first 0 when there are fewer; `strings` holds up
// to two names of at most 12 bytes each (NUL-terminated), the second meaningful only when the
// first is non-empty.
struct SemanticSlot {
  static constexpr int kMaxAtoms = 8;
  static constexpr int kMaxStringBytes = 12;

  uint8_t code = 0;
  uint16_t atoms[kMaxAtoms] = {};
  char strings[2][kMaxStringBytes + 1] = {};

  int SlotCode() const { return code & 0x0F; }
};

// The three slots of a paraphrase, addressed "1", "2" and "3" by the browsing interface.
using SemanticSlots = std::array<SemanticSlot, 3>;

// Copies exactly the meaningful parts of `from` into `to`: the low 4 bits of the code, the
// atoms up to the first 0 (at most eight; the rest of `to.atoms` becomes 0), the first string
// and, only when the first is non-empty, the second. Strings are cut to 12 bytes.
inline void CopySemanticSlot(const SemanticSlot& from, SemanticSlot& to) {
  SemanticSlot copy;
  copy.code = static_cast<uint8_t>(from.code & 0x0F);
  for (int i = 0; i < SemanticSlot::kMaxAtoms && from.atoms[i] != 0; ++i) copy.atoms[i] = from.atoms[i];
  std::strncpy(copy.strings[0], from.strings[0], SemanticSlot::kMaxStringBytes);
  if (copy.strings[0][0] != '\0') std::strncpy(copy.strings[1], from.strings[1], SemanticSlot::kMaxStringBytes);
  to = copy;
}

inline void CopySemanticSlots(const SemanticSlots& from, SemanticSlots& to) {
  for (size_t i = 0; i < from.size(); ++i) CopySemanticSlot(from[i], to[i]);
}
