// The translation-memory set: match bookkeeping and the look-ups over its archives.
#include "engine/userdict/translation_memory.h"

#include "engine/userdict/tbe_dictionary.h"

// Keeps the score and key ranges of accepted matches and runs look-ups over the archives in list
// order. RecordMatch notes whether the latest score is a new best, and AddCandidate uses that note
// to put the record at the same end of its list, so the two belong together. FindSimilarForStyle
// builds on FindSimilar and filters what it found by style.
void TranslationMemorySet::ClearMatches() {
  bestScore = 0;
  matchRanges.clear();
}

void TranslationMemorySet::RecordMatch(const RangeList& ranges, uint32_t score) {
  // An equal score is not a new best and goes to the back. Scores 60, 80, 80, 70 are kept as 80,
  // 60, 80, 70: the best comes first, the rest is not sorted.
  lastWasBest = score > bestScore;
  if (lastWasBest) {
    bestScore = score;
    matchRanges.insert(matchRanges.begin(), ranges);
  } else {
    matchRanges.push_back(ranges);
  }
}

void TranslationMemorySet::AddCandidate(std::vector<TMARecord>& list, const TMARecord& record) const {
  if (lastWasBest) {
    list.insert(list.begin(), record);
  } else {
    list.push_back(record);
  }
}

void TranslationMemorySet::SetThresholdFromStrength(const std::string& strength) {
  static const std::pair<const char*, uint32_t> kStrengths[] = {
      {"Loose", 50}, {"Similar", 60}, {"Close", 70}, {"Closest", 85}};
  for (const auto& [name, threshold] : kStrengths) {
    // The comparison is case-sensitive, and an unknown name leaves the threshold as it was.
    if (strength == name) fuzzyThreshold = threshold;
  }
}

TranslationMemorySet& TheTranslationMemorySet() {
  static TranslationMemorySet set;
  return set;
}

bool TranslationMemorySet::FindExact(const std::string& sentence, TMARecord& record, uint32_t style, bool approximate) {
  for (TBEDictionary* dictionary : dictionaries) {
    // Each dictionary gets a fresh copy, so no look-up starts from a key that an earlier one
    // changed.
    std::string key = sentence;
    // A hit without a translation in the wanted style does not end the search; the next dictionary
    // is asked.
    if (dictionary->LookUpExact(key, record, style, approximate) && !record.TranslationForStyle(style).empty()) {
      return true;
    }
  }
  return false;
}

bool TranslationMemorySet::FindSimilar(const std::string& sentence, std::vector<TMARecord>& records, uint32_t style,
                                       uint32_t threshold) {
  TranslationMemoryResult kind = TranslationMemoryResult::kNone;
  for (TBEDictionary* dictionary : dictionaries) {
    // Node offsets have meaning only inside one archive, so the list of scored nodes starts empty
    // for each dictionary.
    std::vector<uint32_t> seen;
    std::vector<TMARecord> candidates;
    std::string key = sentence;
    dictionary->LookUpSimilar(key, candidates, seen, threshold, style);
    // The first dictionary with candidates decides the kind. It is held in a local because later
    // look-ups may change the member, which is set from it after the loop.
    if (kind == TranslationMemoryResult::kNone && !candidates.empty()) kind = resultKind;
    records.insert(records.end(), candidates.begin(), candidates.end());
  }
  resultKind = kind;
  // Results are appended, so records already in the list on entry also make this true.
  return !records.empty();
}

bool TranslationMemorySet::FindSimilarForStyle(const std::string& sentence, std::vector<TMARecord>& records,
                                               uint32_t style, uint32_t threshold) {
  std::vector<TMARecord> found;
  FindSimilar(sentence, found, style, threshold);
  std::vector<TMARecord> selected;
  for (const TMARecord& record : found) {
    if (!record.TranslationForStyle(style).empty()) selected.push_back(record);
  }
  // With no record in the wanted style, the first one found stands in if the set allows any style;
  // its translation for `style` is empty, so the caller must look at the others.
  if (selected.empty() && allowAnyStyle && !found.empty()) selected.push_back(found.front());
  records = std::move(selected);
  return !records.empty();
}
