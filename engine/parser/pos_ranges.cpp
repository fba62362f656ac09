// Part-of-speech settings of a sentence.
#include "engine/parser/pos_ranges.h"

#include <algorithm>

namespace {

// Looks at the low byte alone, so a code with the 0x8000 bit set, such as 0x8003, still counts as
// a single part of speech, while 0x81 does not.
bool IsSinglePartOfSpeech(uint16_t code) { return (code & 0xFF) >= 1 && (code & 0xFF) <= 6; }

}  // namespace

uint16_t AddPOSRange(SentenceContext& context, const PosSpan& range, PosSpan& out) {
  PosSpan added = range;
  const std::vector<TokenRecord>& tokens = context.tokenRecords;
  if (!tokens.empty()) {
    // Clamping would move a range beyond the sentence onto its first or last token.
    if (range.start >= tokens.back().end || range.end <= tokens.front().start) return kPOSRangeOutside;
    added.start = std::max(added.start, tokens.front().start);
    added.end = std::min(added.end, tokens.back().end);
    uint16_t snappedStart = added.start;
    // Takes the start of the last token that begins at or before the range, so with tokens 0-3 and
    // 4-9 a start of 5 becomes 4. Zero-width tokens are passed over.
    for (const TokenRecord& token : tokens) {
      if (token.end != token.start && token.start <= added.start) snappedStart = token.start;
    }
    added.start = snappedStart;
    for (const TokenRecord& token : tokens) {
      if (token.end >= added.end) {
        added.end = token.end;
        break;
      }
    }
  }
  std::vector<PosSpan>& settings = context.posSettings;
  int identical = -1;
  for (size_t i = 0; i < settings.size(); ++i) {
    const PosSpan& old = settings[i];
    // Ends are exclusive: ranges that merely touch do not conflict.
    if (old.end <= added.start || added.end <= old.start) continue;
    if (old.start == added.start && old.end == added.end) {
      identical = static_cast<int>(i);
      continue;
    }
    bool newContainsOld = added.start <= old.start && old.end <= added.end;
    bool oldContainsNew = old.start <= added.start && added.end <= old.end;
    if (!newContainsOld && !oldContainsNew) {
      out = old;
      return kPOSRangeCrosses;
    }
    // Nesting is refused only when the outer range is a single part of speech; a group may hold
    // narrower settings. The scan changes nothing, so a refusal leaves the settings as they were.
    if ((newContainsOld && IsSinglePartOfSpeech(added.code)) || (oldContainsNew && IsSinglePartOfSpeech(old.code))) {
      out = old;
      return kPOSRangeContainsOrInside;
    }
  }
  if (added.code == 0x82) {
    if (identical >= 0) {
      // The last setting fills the gap, so removal does not keep the order of the list.
      settings[identical] = settings.back();
      settings.pop_back();
    }
    return 0;
  }
  if (identical < 0) {
    if (added.code == 0x8000) added.code = 0x8081;
    settings.push_back(added);
    out = added;
    return 0;
  }
  PosSpan& existing = settings[identical];
  if (added.code == 0x8000)
    existing.code ^= 0x8000;
  else
    existing.code = static_cast<uint16_t>((existing.code & 0xFF00) | (added.code & 0xFF));
  out = existing;
  return 0;
}

std::vector<PosSpan> CopyPOSRanges(const SentenceContext& context) { return context.posSettings; }
