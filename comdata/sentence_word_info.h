// The word alignment of a translated sentence (which dictionary entries were used, where their
// words stand in the source and the translation), its flat lists and the ten VARIANT arrays that
// carry it across COM.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comdata/line_ends.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/types.h"

// The DictID of an entry that names no dictionary of the caller.
constexpr DWORD kUnknownDictionaryNumber = 99999;

struct SharedWordEntryData {
  DWORD DictID = 0;
  DWORD DictWordLen = 0;
  DWORD SrcPOS = 0;
  DWORD TrgPOS = 0;
};

// A stretch of a sentence's source or target text, in UTF-16 units.
struct WordExtent {
  uint32_t start = 0;
  uint32_t length = 0;
  bool operator==(const WordExtent&) const = default;
};

// One dictionary entry used in a sentence. Copies share the payload until one of them changes
// a field (copy on write); without a payload the getters answer DictID kUnknownDictionaryNumber
// and 0 for the rest.
class SharedWordEntry {
 public:
  DWORD DictID() const { return data_ ? data_->DictID : kUnknownDictionaryNumber; }
  DWORD DictWordLen() const { return data_ ? data_->DictWordLen : 0; }
  DWORD SrcPOS() const { return data_ ? data_->SrcPOS : 0; }
  DWORD TrgPOS() const { return data_ ? data_->TrgPOS : 0; }
  bool HasData() const { return static_cast<bool>(data_); }
  void SetDictID(DWORD value) { Writable().DictID = value; }
  void SetDictWordLen(DWORD value) { Writable().DictWordLen = value; }
  void SetSrcPOS(DWORD value) { Writable().SrcPOS = value; }
  void SetTrgPOS(DWORD value) { Writable().TrgPOS = value; }
  // Whether two entries share one payload (for tests of the copy-on-write rule).
  bool SharesDataWith(const SharedWordEntry& other) const { return data_ && data_ == other.data_; }

  std::vector<WordExtent> sourceWords;
  std::vector<WordExtent> targetWords;

 private:
  SharedWordEntryData& Writable();
  std::shared_ptr<SharedWordEntryData> data_;
};

using SentenceWordInfo = std::vector<SharedWordEntry>;

// The flat form: shared entries, and words pointing at them by 0-based index.
struct SharedEntryItem {
  DWORD dictID = 0;
  DWORD dictWordLen = 0;
  bool operator==(const SharedEntryItem&) const = default;
};
struct WordItem {
  DWORD start = 0;
  DWORD length = 0;
  DWORD partOfSpeech = 0;
  DWORD whichSharedWordEntry = 0;
  bool operator==(const WordItem&) const = default;
};
struct FlatWordLists {
  std::vector<SharedEntryItem> shared;
  std::vector<WordItem> source;
  std::vector<WordItem> target;
};

// One entry per shared entry, with the words that point at it in list order; an entry's SrcPOS
// (TrgPOS) is that of its last source (target) word, or the previous entry's when it has none.
// Words pointing past the shared entries are dropped.
SentenceWordInfo BuildSentenceWordInfo(const FlatWordLists& lists);
// Words come out grouped by entry.
FlatWordLists FlattenSentenceWordInfo(const SentenceWordInfo& info);

// The ten arrays in WriteSentence order: DictID, DictWordLen (per shared entry); Start, Length,
// PartOfSpeech, WhichSharedWordEntry of the source words; the same four of the target words.
// Each is VT_ARRAY | VT_UI4, one dimension, lower bound 0. Cleared on destruction.
class SentenceWordArrays {
 public:
  static constexpr size_t kCount = 10;
  SentenceWordArrays();
  ~SentenceWordArrays();
  SentenceWordArrays(const SentenceWordArrays&) = delete;
  SentenceWordArrays& operator=(const SentenceWordArrays&) = delete;
  VARIANT& operator[](size_t i) { return arrays_[i]; }
  const VARIANT& operator[](size_t i) const { return arrays_[i]; }
  VARIANT* Data() { return arrays_.data(); }

 private:
  std::array<VARIANT, kCount> arrays_;
};

// Fills `arrays` (clearing what they held). Throws std::bad_alloc when an array cannot be made.
void PackSentenceWordInfo(const SentenceWordInfo& info, SentenceWordArrays& arrays);

// Reads ten arrays as a caller passes them (`arrays` points at ten VARIANTs). Each must be a
// VARIANT of VT_ARRAY | VT_UI4 or VT_ARRAY | VT_I4 holding a one-dimensional array of 4-byte
// elements of that type; the arrays of one group (1-2, 3-6, 7-10) must have equal element
// counts. Anything else throws E_INVALIDARG (an HRESULT); a failing SAFEARRAY call throws its own
// HRESULT. Nothing is returned half-read.
SentenceWordInfo UnpackSentenceWordInfo(const VARIANT* arrays);

// Shifts the source (or target) extents of a sentence's entries when its text changes.
class TextOffsetAdjuster_DictSourceInfo : public TextOffsetAdjuster {
 public:
  // `info` is not owned and must outlive the adjuster; `source` picks the source extents.
  TextOffsetAdjuster_DictSourceInfo(SentenceWordInfo& info, bool source) : info_(info), source_(source) {}
  void AdjustOffsets(uint32_t position, int32_t delta, bool extendAtStart) override;

 private:
  SentenceWordInfo& info_;
  bool source_;
};

// Turns engine dictionary IDs into the caller's dictionary numbers: the position of the
// dictionary in the preference set's "Dictionary_" list.
class DictionaryIndexMap {
 public:
  DictionaryIndexMap() = default;
  // `listedNames`: the set's "Dictionary_" list in order (8-bit); `loadedLocators` and `loadedIDs`:
  // the parallel lists of the dictionaries opened for it. A name listed twice keeps its first
  // position.
  DictionaryIndexMap(const std::vector<std::string>& listedNames, std::vector<std::string> loadedLocators,
                     std::vector<WORD> loadedIDs);
  // The position of the first opened dictionary with that ID, or kUnknownDictionaryNumber.
  DWORD MapID(DWORD dictionaryID) const;
  // A copy of the entry with its DictID mapped.
  SharedWordEntry Map(const SharedWordEntry& entry) const;

 private:
  std::map<std::string, DWORD> positions_;
  std::vector<std::string> locators_;
  std::vector<WORD> ids_;
};
