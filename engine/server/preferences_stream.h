// The preferences stream: the byte form in which every front end stores a preference set.
//
// All integers are 32-bit unsigned little-endian; strings have no terminator and no padding.
// N is the number of entries; both halves list them in store order.
//
//   offset  size        field
//   0       4           N
//   then N times:       narrow half (8-bit, code page 932; the ANSI code page when 932 is missing)
//           4           name length Ln in bytes
//           Ln          name
//           4           value length Lv in bytes
//           Lv          value
//   then    4           wide marker, always 1
//           4           N again
//   then N times:       wide half (UTF-16 little-endian)
//           4           name length in code units, then the name (2 bytes each)
//           4           value length in code units, then the value
//
// A string length above kMaxPreferenceStringLength (bytes in the narrow half, code units in the
// wide half) is refused. A reader that stops after the narrow half still has every entry.
#pragma once

#include <map>
#include <string>

#include "platform/com/storage.h"

namespace zr {

// A preference set: names to values, ordered by UTF-16 code units (so names are case-sensitive).
using PreferenceMap = std::map<std::u16string, std::u16string>;

constexpr uint32_t kMaxPreferenceStringLength = 102400;

// Writes the set. A failed write returns its HRESULT, a short write STG_E_WRITEFAULT; what was
// written before stays in the stream. Empty strings cause no write call.
HRESULT WritePreferencesStream(IStream* stream, const PreferenceMap& entries);

// Reads a set into `entries` (emptied first). The head and narrow half must be whole: a failed
// read returns its HRESULT; a short read or an over-long string gives STG_E_READFAULT, and
// `entries` is left empty. Then, when the wide marker 1 follows, the wide half replaces the
// narrow entries; a failure anywhere in the wide part is absorbed and the wide entries read so
// far stand. Of two entries with the same name the first stays.
HRESULT ReadPreferencesStream(IStream* stream, PreferenceMap& entries);

}  // namespace zr
