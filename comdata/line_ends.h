// Conversions between the caller's line ends (CR LF, lone CR) and the single newline used inside
// a translator chain, reporting each change of length to whoever keeps positions in the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Told of every character inserted into or removed from a text, so that stored positions move
// with it: at `position` (in the text as changed so far) the length changed by `delta`;
// `extendAtStart` asks that a stretch starting right at an insertion grow rather than move.
class TextOffsetAdjuster {
 public:
  virtual ~TextOffsetAdjuster() = default;
  virtual void AdjustOffsets(uint32_t position, int32_t delta, bool extendAtStart) = 0;
};

// Moves the stretch [start, start + length) for a change of `delta` characters at `position`: a
// stretch that starts before the change and reaches past it grows (or shrinks); one that starts
// at or after it moves, except that an insertion right at its start with `extendAtStart` makes it
// grow instead.
void ShiftStretch(uint32_t& start, uint32_t& length, uint32_t position, int32_t delta, bool extendAtStart);

// CR LF becomes LF (the dropped LF is reported as -1 at its index in the output, just after the
// new LF); a lone CR becomes LF. `adjuster` may be null.
std::u16string NativeToNewline(std::u16string_view text, TextOffsetAdjuster* adjuster = nullptr);

// Every LF becomes CR LF; each inserted CR is reported as +1 at its index in the output, with
// extendAtStart set. `adjuster` may be null.
std::u16string NewlineToNative(std::u16string_view text, TextOffsetAdjuster* adjuster = nullptr);
