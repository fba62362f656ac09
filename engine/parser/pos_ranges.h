// The part-of-speech settings of a sentence: stretches of it whose part of speech the caller
// fixed, snapped to token boundaries and kept free of conflicts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/parser/sentence_context.h"

// Results of AddPOSRange besides 0 (added, merged or removed).
constexpr uint16_t kPOSRangeContainsOrInside = 0x83;
constexpr uint16_t kPOSRangeCrosses = 0x84;
constexpr uint16_t kPOSRangeOutside = 0x85;

// Applies one setting to the context's posSettings. A range that starts at or after the end of
// the sentence's last token, or ends at or before the start of its first, is refused (0x85).
// Otherwise the range is clamped to the sentence and snapped outwards to token boundaries; a range that crosses an
// existing one (0x84), or that contains or lies inside one while the containing or contained one is a single part of
// speech (codes 1-6; 0x83), is refused, and `out` receives the existing range. Code 0x82 removes an identical range;
// 0x8000 toggles the literal bit of an identical range (a new one becomes a literal group, 0x8081); another code
// replaces an identical range's part of speech. Returns 0 otherwise, with `out` the range as stored.
uint16_t AddPOSRange(SentenceContext& context, const PosSpan& range, PosSpan& out);

// A copy of the context's settings.
std::vector<PosSpan> CopyPOSRanges(const SentenceContext& context);
