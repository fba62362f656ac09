// Translation memories as the sentence translator asks them: whole sentences looked up, exactly
// or approximately, for a stored translation in the wanted style of politeness.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown when a lock on a translation memory or a user dictionary cannot be taken (another
// process holds it). The sentence translator lets it through, so the translation stops.
class LockAttemptFailed : public std::runtime_error {
 public:
  LockAttemptFailed() : std::runtime_error("a dictionary lock could not be taken") {}
};

// One stored sentence: its translations for the politeness codes 23, 22 and 21 (Shift-JIS), and
// the 16-bit value the translator takes as the dictionary ID of the sentence's word alignment.
struct TMARecord {
  std::string translation23;
  std::string translation22;
  std::string translation21;
  uint16_t dictionaryID = 0;

  // The translation for code 21, 22 or 23; empty for any other code.
  const std::string& TranslationForStyle(uint32_t code) const {
    static const std::string kNone;
    switch (code) {
      case 21: return translation21;
      case 22: return translation22;
      case 23: return translation23;
      default: return kNone;
    }
  }
};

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
