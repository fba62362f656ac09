// Translation memories as the sentence translator asks them: whole sentences looked up, exactly
// or approximately, for a stored translation in the wanted style of politeness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/userdict/simple_file_lock.h"
#include "engine/userdict/tma_record.h"

// Match kind left by a look-up that found nothing.
constexpr int kNoMemoryMatch = 4;

// The translation memories of a translation, as one object.
class TBEDictionary {
 public:
  virtual ~TBEDictionary() = default;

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

// STAND-IN until translation-memory archives are opened: a memory without members, which the
// sentence translator never asks.
class EmptyTranslationMemory : public TBEDictionary {
 public:
  int MemberCount() const override { return 0; }
  bool UseFuzzy() const override { return false; }
  bool AnyFormality() const override { return false; }
  int FuzzyThreshold() const override { return 85; }
  int LastMatchKind() const override { return kNoMemoryMatch; }
  void SetLastMatchKind(int) override {}
  void Reset() override {}
  bool FindExact(const std::string&, TMARecord&, uint32_t, bool) override { return false; }
  bool FindFuzzy(const std::string&, std::vector<TMARecord>&, uint32_t, int) override { return false; }
};
