// Subject-field use within one sentence.
#include "engine/text/feature_use_record.h"

#include <stdexcept>

namespace {

// Keeps one sentence's mode, counters and marks, and tells whether the fields of a dictionary
// reading clash with them. Field f is bit (f - 1) % 32 of word (f - 1) / 32, so field 33 is bit 0
// of word 1. A field counts as used once it is marked or its counter reaches 3, and the set and
// list tests both rest on that rule.
bool HasBit(const Bits96& bits, int field) { return (bits[(field - 1) / 32] >> ((field - 1) % 32)) & 1u; }

void CheckField(uint32_t field) {
  if (field < 1 || field > FeatureUseRecord::kFieldCount) throw std::out_of_range("invalid bitset<N> position");
}

}  // namespace

void FeatureUseRecord::Reset() {
  mode_ = kGeneralMode;
  counters_.fill(0);
  marks_ = {};
}

bool FeatureUseRecord::IsUnused() const {
  if (mode_ != kGeneralMode || marks_ != Bits96{}) return false;
  for (uint32_t count : counters_)
    if (count > 2) return false;
  return true;
}

void FeatureUseRecord::MergeMarks(const FeatureUseRecord& other) {
  // Just the marks travel: a field that other has counted three times but not marked is not
  // carried over.
  for (size_t i = 0; i < marks_.size(); ++i) marks_[i] |= other.marks_[i];
}

Bits96 FeatureUseRecord::UsedFeatures() const {
  Bits96 used = marks_;
  for (int field = 1; field <= kFieldCount; ++field) {
    if (counters_[field - 1] > 2) used[(field - 1) / 32] |= 1u << ((field - 1) % 32);
  }
  return used;
}

void FeatureUseRecord::Mark(int field) {
  // The cast lets one check reject both ends: -1 becomes 4294967295, above 80. The index and shift
  // below rely on it.
  CheckField(static_cast<uint32_t>(field));
  marks_[(field - 1) / 32] |= 1u << ((field - 1) % 32);
}

bool FeatureUseRecord::IsUsed(int field) const { return HasBit(marks_, field) || counters_[field - 1] > 2; }

void FeatureUseRecord::TestEntryFeatureSet(const Paraphrase_EX& paraphrase, bool& first, bool& collides) const {
  Bits96 fields = paraphrase.GetParaphraseFeatureSet();
  first = mode_ == kTechnicalMode && HasBit(fields, 1);
  collides = false;
  for (int field = 1; field <= kFieldCount && !collides; ++field) collides = HasBit(fields, field) && IsUsed(field);
}

void FeatureUseRecord::TestEntryFeatureList(const FinePOS_EX& finePOS, bool& first, bool& collides) const {
  first = false;
  collides = false;
  for (const TokenFeature& feature : finePOS.GetTokenFeatures()) {
    // The loop runs on after a collision, so a later identifier can still set first or throw.
    CheckField(feature.first);
    int field = static_cast<int>(feature.first);
    if (field == 1 && mode_ == kTechnicalMode) first = true;
    if (IsUsed(field)) collides = true;
  }
}

bool FeatureUseRecord::EntrySetCollides(const Paraphrase_EX& paraphrase) const {
  bool first = false;
  bool collides = false;
  TestEntryFeatureSet(paraphrase, first, collides);
  return first || collides;
}

bool FeatureUseRecord::EntryCollides(const FinePOS_EX& finePOS) const {
  bool first = false;
  bool collides = false;
  TestEntryFeatureList(finePOS, first, collides);
  return first || collides;
}
