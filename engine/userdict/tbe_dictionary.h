// A translation-memory archive in the role of a dictionary: the translator asks the archives of
// the running translation, in priority order, for a stored translation of the whole sentence,
// exactly, adapted to other numbers, clock times, months or weekdays, after trimming
// punctuation, or by similarity.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/de_shared_rep.h"
#include "engine/userdict/tbe_file.h"
#include "engine/userdict/translation_memory.h"

// One substitution of an adapted translation: the text as it stands in the stored translation
// and the text that replaces it.
struct SubstitutionPair {
  std::string stored;
  std::string replacement;
};

// Rewrites the record's translation for `style` (21, 22 or 23) with the pairs, at digits (ASCII
// or full-width) and at weekday and month words; the record becomes detached and keeps only the
// new text, in that style.
void RewriteForStyle(TMARecord& record, const std::vector<SubstitutionPair>& pairs, uint32_t style);

// The sentence with leading punctuation and trailing punctuation (but an ordinary final full
// stop) removed; without leading punctuation, what remains is enclosed in double quotes, as
// quoted sentences are stored. `leadCount` and `trailCount` receive the bytes removed.
std::string TrimForLookup(const std::string& sentence, size_t& leadCount, size_t& trailCount);

class TBEDictionary {
 public:
  // `busyIndicator` and `helper` are not owned; `number` is the creator's (the engine gives 1000
  // plus the dictionary's place in its list). Look-ups record their matches in `set`.
  TBEDictionary(TBE_BusyIndicator* busyIndicator, TBEFile_Helper* helper, uint32_t number,
                TranslationMemorySet& set = TheTranslationMemorySet());
  virtual ~TBEDictionary();
  TBEDictionary(const TBEDictionary&) = delete;
  TBEDictionary& operator=(const TBEDictionary&) = delete;

  // Opens the archive; on any failure the dictionary keeps none and the exception goes on.
  void Open(const std::string& path, bool writable, int mode);
  // Leaves the set and closes the archive.
  void Close();
  // Joins the end of the set's list.
  void Register();
  // Moves within the set's list to min(position, count - 1).
  void MoveTo(int16_t position);

  bool IsOpen() const { return archive_ != nullptr; }
  TBE_File* Archive() { return archive_.get(); }
  uint32_t DictionaryNumber() const { return dictionaryNumber_; }

  // Kind 1 (stored as it is) or, when `approximate`, kind 2 (adapted from the closest record in
  // either trie). Normalises `sentence` in place.
  bool LookUpExact(std::string& sentence, TMARecord& record, uint32_t style, bool approximate);
  // Kind 3: found after trimming punctuation, exactly or adapted.
  bool LookUpTrimmed(const std::string& sentence, TMARecord& record, uint32_t style);
  // Kind 3: trimmed, or similar above the threshold in either trie; `seen` holds the records
  // already scored.
  bool LookUpSimilar(std::string& sentence, std::vector<TMARecord>& records, std::vector<uint32_t>& seen,
                     uint32_t threshold, uint32_t style);
  // The record's translation adapted to `text`, which differs from its source only in numbers,
  // clock times, month or weekday names.
  bool Adapt(const std::string& text, TMARecord& record, uint32_t style);

 private:
  void Claim(TMARecord& record);

  std::unique_ptr<TBE_File> archive_;
  TBE_BusyIndicator* busyIndicator_;
  TBEFile_Helper* fileHelper_;
  uint32_t dictionaryNumber_;
  TranslationMemorySet& set_;
};

// The engine's value handle of a translation-memory dictionary; copies share one open archive,
// which the last of them closes.
class TBE_Archive {
 public:
  // A repair that failed; carries the archive's path.
  class TBEFileRebuildErrorException : public FileException {
   public:
    using FileException::FileException;
  };

  // The reference-counted dictionary, opened read-write in mode 1 at construction.
  class MyTBEDictionary : public TBEDictionary, public DESharedRep {
   public:
    MyTBEDictionary(const std::string& path, uint32_t number);
    ~MyTBEDictionary() override = default;

   private:
    MillrunTBE_BusyIndicator busyIndicator_;
    MillrunTBEFile_Helper helper_;
  };

  TBE_Archive() = default;
  // Opens the archive; a failure to open throws and makes no handle.
  TBE_Archive(const std::string& path, uint32_t number);

  TBEDictionary* Dictionary() const { return rep_.get(); }
  explicit operator bool() const { return static_cast<bool>(rep_); }

 private:
  CountedRep<MyTBEDictionary> rep_;
};
