// The subject fields a sentence has used so far, against which the parser weighs the fields of
// dictionary readings.
#pragma once

#include <array>
#include <cstdint>

#include "engine/dictionary/dictionary_handles.h"

// Counters over the 80 subject fields (1 to 80) and a set of marked fields. One per sentence
// context; reset per sentence.
class FeatureUseRecord {
 public:
  static constexpr int kFieldCount = 80;
  static constexpr uint32_t kGeneralMode = 61;
  static constexpr uint32_t kTechnicalMode = 62;

  FeatureUseRecord() { Reset(); }

  // Mode 61, counters 0, no marks.
  void Reset();
  // Mode 61, no marks and no counter above 2.
  bool IsUnused() const;
  // Adds the marks of other to this record's marks.
  void MergeMarks(const FeatureUseRecord& other);
  // The marked fields plus every field whose counter exceeds 2 (bit f - 1 for field f).
  Bits96 UsedFeatures() const;

  // Tests a reading's fields: first is true in technical mode when field 1 is among them;
  // collides is true when one of them is marked or counted more than twice. The set form reads
  // bits 0-79 of a paraphrase's feature set; the list form reads the identifiers of the
  // fine POS's token features and throws std::out_of_range for one outside 1 to 80.
  void TestEntryFeatureSet(const Paraphrase_EX& paraphrase, bool& first, bool& collides) const;
  void TestEntryFeatureList(const FinePOS_EX& finePOS, bool& first, bool& collides) const;
  bool EntrySetCollides(const Paraphrase_EX& paraphrase) const;
  bool EntryCollides(const FinePOS_EX& finePOS) const;

  uint32_t mode() const { return mode_; }
  void SetMode(uint32_t mode) { mode_ = mode; }
  // Counter of field (1 to 80).
  uint32_t& Counter(int field) { return counters_.at(static_cast<size_t>(field - 1)); }
  void Mark(int field);

 private:
  bool IsUsed(int field) const;

  uint32_t mode_ = kGeneralMode;
  std::array<uint32_t, kFieldCount> counters_{};
  Bits96 marks_{};
};
