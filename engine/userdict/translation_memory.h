// Translation memories as the sentence translator asks them: whole sentences looked up, exactly
// or approximately, for a stored translation in the wanted style of politeness; and the
// process-wide set of the archives of the running translation, which answers those questions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/userdict/tma_record.h"

// Match kind left by a look-up that found nothing.
constexpr int kNoMemoryMatch = 4;

// The translation memories of a translation, as the sentence translator sees them.
class TranslationMemory {
 public:
  virtual ~TranslationMemory() = default;

  virtual int MemberCount() const = 0;
  virtual bool UseFuzzy() const = 0;
  virtual bool AnyFormality() const = 0;
  virtual int FuzzyThreshold() const = 0;  // 50, 60, 70 or 85
  virtual int LastMatchKind() const = 0;
  virtual void SetLastMatchKind(int kind) = 0;
  // Clears the last match.
  virtual void Reset() = 0;
  // True and `record` filled when an entry for the key (Shift-JIS) is stored.
  virtual bool FindExact(const std::string& key, TMARecord& record, uint32_t politenessCode, bool useFuzzy) = 0;
  // True when at least one entry at least `threshold` percent alike is found.
  virtual bool FindFuzzy(const std::string& key, std::vector<TMARecord>& records, uint32_t politenessCode,
                         int threshold) = 0;
};

// Kinds of the last look-up.
enum class TranslationMemoryResult : int32_t { kExact = 1, kAdapted = 2, kApproximate = 3, kNone = 4 };

// The translation memories of the running translation, their options and the matches of the
// current sentence. One process-wide object without a lock of its own: only one translation
// that uses translation memories runs at a time (the engine's dictionary gate sees to it).
class TranslationMemorySet : public TranslationMemory {
 public:
  // A match range: start byte in the low 16 bits, end (one past) in the high 16 bits.
  using RangeList = std::vector<uint32_t>;

  std::vector<TBEDictionary*> dictionaries;
  bool useApproximateMatches = true;
  bool allowAnyStyle = false;
  uint32_t fuzzyThreshold = 60;
  std::vector<RangeList> matchRanges;
  TranslationMemoryResult resultKind = TranslationMemoryResult::kNone;
  uint32_t bestScore = 0;
  bool lastWasBest = false;

  // Before each sentence: forgets the matches and the best score.
  void ClearMatches();
  // A new best score goes first (and sets lastWasBest); any other is appended.
  void RecordMatch(const RangeList& ranges, uint32_t score);
  // Puts the record first when the last match set a new best score, else last.
  void AddCandidate(std::vector<TMARecord>& list, const TMARecord& record) const;
  // "Loose" 50, "Similar" 60, "Close" 70, "Closest" 85; any other name leaves the threshold.
  void SetThresholdFromStrength(const std::string& strength);

  // The first archive, in list order, that has the sentence (exactly, or adapted or trimmed when
  // `approximate`) with a translation for `style` (21, 22 or 23) fills `record`.
  bool FindExact(const std::string& sentence, TMARecord& record, uint32_t style, bool approximate) override;
  // Every archive's trimmed or similar matches, in list order; the kind of the first archive that
  // found any is left in resultKind.
  bool FindSimilar(const std::string& sentence, std::vector<TMARecord>& records, uint32_t style, uint32_t threshold);
  // FindSimilar's records that have a translation for `style`; with allowAnyStyle and none such,
  // its first record.
  bool FindSimilarForStyle(const std::string& sentence, std::vector<TMARecord>& records, uint32_t style,
                           uint32_t threshold);

  int MemberCount() const override { return static_cast<int>(dictionaries.size()); }
  bool UseFuzzy() const override { return useApproximateMatches; }
  bool AnyFormality() const override { return allowAnyStyle; }
  int FuzzyThreshold() const override { return static_cast<int>(fuzzyThreshold); }
  int LastMatchKind() const override { return static_cast<int>(resultKind); }
  void SetLastMatchKind(int kind) override { resultKind = static_cast<TranslationMemoryResult>(kind); }
  void Reset() override { ClearMatches(); }
  bool FindFuzzy(const std::string& key, std::vector<TMARecord>& records, uint32_t politenessCode,
                 int threshold) override {
    return FindSimilarForStyle(key, records, politenessCode, static_cast<uint32_t>(threshold));
  }
};

// The process-wide set, created empty at start-up.
TranslationMemorySet& TheTranslationMemorySet();
