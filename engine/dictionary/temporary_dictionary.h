// In-memory dictionary whose entries, fine parts of speech and paraphrases are made and
// changed at run time.
#pragma once

#include <cstdint>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/dictionary/dictionary.h"

class DictionaryRep_EX_Temporary;
class EntryRep_EX_Temporary;

// Learned weights of a temporary dictionary, kept in memory only. Learning is always active;
// there is no statistics file. Keys hold their fine POS and paraphrase handles (and so keep
// their entries alive); the dictionary forgets every key that names a record it deletes, so no
// key outlives its records. One mutex guards the map.
class TempDict_EX_DictionaryLearningInterface : public DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX> {
 public:
  void ClearAllWeights() override;
  bool GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float& weight) override;
  void ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) override;
  void SetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight) override;
  bool IsLearningActive() override { return true; }
  void SetStatisticsFile(const char*) override {}

  // Forgets every key whose fine POS or paraphrase lies in `entry` and satisfies the test:
  // `finePOS(record)` for the fine-POS side, `paraphrase(record)` for the paraphrase side.
  template <class FinePOSTest, class ParaphraseTest>
  void ForgetIf(const EntryRep_EX* entry, FinePOSTest finePOS, ParaphraseTest paraphrase);

 private:
  struct Key {
    FinePOS_EX finePOS;
    Paraphrase_EX paraphrase;
  };
  // Orders by entry identity, then record, fine POS before paraphrase. For the temporary kind
  // entry identity is entry equality.
  struct KeyLess {
    bool operator()(const Key& a, const Key& b) const {
      return std::tuple(a.finePOS.EntryRep(), a.finePOS.Record(), a.paraphrase.EntryRep(), a.paraphrase.Record()) <
             std::tuple(b.finePOS.EntryRep(), b.finePOS.Record(), b.paraphrase.EntryRep(), b.paraphrase.Record());
    }
  };

  std::mutex mutex_;
  std::map<Key, float, KeyLess> weights_;
};

template <class FinePOSTest, class ParaphraseTest>
void TempDict_EX_DictionaryLearningInterface::ForgetIf(const EntryRep_EX* entry, FinePOSTest finePOS,
                                                       ParaphraseTest paraphrase) {
  std::lock_guard lock(mutex_);
  for (auto it = weights_.begin(); it != weights_.end();) {
    const Key& key = it->first;
    bool named = (key.finePOS.EntryRep() == entry && finePOS(key.finePOS.Record())) ||
                 (key.paraphrase.EntryRep() == entry && paraphrase(key.paraphrase.Record()));
    it = named ? weights_.erase(it) : std::next(it);
  }
}

// The temporary dictionary. Entries are kept in headword order (ASCII letters without case,
// both bytes of a Shift-JIS character exactly), equal headwords in insertion order. The
// dictionary holds a reference on each entry; entries point back at it without one. Modifying
// operations need exclusive use; Lookup, LookupByPrefix, Begin, End and Find only read, so a
// dictionary that is no longer changed may be looked up from several threads.
class DictionaryRep_EX_Temporary : public DictionaryRep_EX {
 public:
  DictionaryRep_EX_Temporary() = default;
  ~DictionaryRep_EX_Temporary() override;

  int16_t GetDictionaryID() const override { return id_; }
  void SetDictionaryID(int16_t id) override { id_ = id; }
  Bits96 GetFieldSet() const override { return fieldSet_; }
  void SetFieldSet(const Bits96& fields) override { fieldSet_ = fields; }
  // Calls `callback` once, then finds the entries whose headword equals the first 1023 bytes
  // of the text.
  ForwardIterator<Entry_EX> Lookup(const char* text, size_t length, MaybeAnyLongerCallback* callback) override;
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  // Answers "DictionaryLearningInterface" only, made on the first request; null when it
  // cannot be allocated (the next request tries again).
  DictionaryInterface_* GetInterface(const std::string& name) override;
  bool IsModifiable() const override { return true; }
  BidirectionalIterator<Entry_EX> Begin() override;
  BidirectionalIterator<Entry_EX> End() override;
  BidirectionalIterator<Entry_EX> Find(const Entry_EX& entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  // Removes the first entry that is the same as `entry`; nothing when none is. The removed
  // entry no longer belongs to the dictionary: its learned weights are forgotten and its
  // GetDictionary answers a null handle.
  void DeleteEntry(const Entry_EX& entry) override;

  // The learning capability if it has been made, else null.
  TempDict_EX_DictionaryLearningInterface* LearningIfMade();

  // A headword as the entry set orders it: its first eight bytes folded as the compare folds
  // them (packed so that integer order is compare order), and the whole text.
  struct HeadwordKey {
    explicit HeadwordKey(std::string_view headword);
    uint64_t prefix;
    std::string_view text;
  };
  // Orders headwords by the Shift-JIS-aware caseless compare.
  struct HeadwordLess {
    bool operator()(const HeadwordKey& a, const HeadwordKey& b) const;
  };
  // Each entry under a view of its own headword, which lives as long as the entry.
  using EntrySet = std::multimap<HeadwordKey, Entry_EX, HeadwordLess>;

 private:
  EntrySet::const_iterator Position(const Entry_EX& entry) const;

  int16_t id_ = 30001;
  Bits96 fieldSet_{};
  EntrySet entries_;
  std::mutex learningMutex_;
  std::unique_ptr<TempDict_EX_DictionaryLearningInterface> learning_;
};

// An entry of the temporary dictionary: its headword and its fine-POS records, newest first.
// Records are owned by the entry; record references are their addresses.
class EntryRep_EX_Temporary : public EntryRep_EX {
 public:
  struct ParaphraseRecord;
  struct FinePOSRecord;

  EntryRep_EX_Temporary(DictionaryRep_EX_Temporary* dictionary, std::string headword);
  // Frees every record, first detaching each from its CF family so that fine POSes of other
  // entries never point at a freed record.
  ~EntryRep_EX_Temporary() override;

  const std::string& Headword() const { return headword_; }
  // Makes the entry belong to no dictionary (deleted from it, or the dictionary dies).
  void DetachFromDictionary() { dictionary_.store(nullptr, std::memory_order_release); }
  DictionaryRep_EX_Temporary* OwningDictionary() const { return dictionary_.load(std::memory_order_acquire); }

  // A null handle once the entry belongs to no dictionary.
  Dictionary_EX GetDictionary() const override;
  int GetHeadwordLength() const override { return static_cast<int>(headword_.size()); }
  void CopyHeadword(char* buffer, size_t maximum) const override;
  const char* GetHeadword() const override { return headword_.c_str(); }
  bool IsSameEntry(const EntryRep_LangPair_<Entry_EX>& other) const override { return &other == this; }

  ForwardIterator<FinePOS_EX> GetFinePOSes() override;
  FinePOS_EX AddFinePOS() override;
  // Ignores a fine POS of another entry or not in the list. Forgets the learned weights of
  // the fine POS and of its paraphrases, detaches it from its CF family, then frees it.
  void DeleteFinePOS(const FinePOS_EX& finePOS) override;
  FinePOS_EX GetBaseFinePOS(RecordRef f) override;
  // `base` must be a fine POS of a temporary dictionary; any other kind throws
  // NotSupportedOnDictionary carrying this entry's dictionary.
  void SetBaseFinePOS(RecordRef f, const FinePOS_EX& base) override;
  ForwardIterator<FinePOS_EX> GetCFs(RecordRef f) override;
  int16_t GetGrammarCode(RecordRef f) const override;
  void SetGrammarCode(RecordRef f, int16_t code) override;
  bool GetFinePOSFlag1(RecordRef f) const override;
  void SetFinePOSFlag1(RecordRef f, bool value) override;
  bool GetFinePOSFlag2(RecordRef f) const override;
  void SetFinePOSFlag2(RecordRef f, bool value) override;
  int GetFinePOSSubclass(RecordRef f) const override;
  void SetFinePOSSubclass(RecordRef f, int value) override;
  bool GetParaphraseFlag(RecordRef p) const override;
  bool GetFinePOSFlag3(RecordRef f) const override;
  void SetParaphraseFlag(RecordRef p, bool value) override;
  void SetFinePOSFlag3(RecordRef f, bool value) override;
  bool GetFinePOSFlag4(RecordRef f) const override;
  void SetFinePOSFlag4(RecordRef f, bool value) override;
  bool GetFinePOSFlag5(RecordRef f) const override;
  void SetFinePOSFlag5(RecordRef f, bool value) override;
  bool GetFinePOSFlag6(RecordRef f) const override;
  void SetFinePOSFlag6(RecordRef f, bool value) override;
  bool GetFinePOSFlag7(RecordRef f) const override;
  void SetFinePOSFlag7(RecordRef f, bool value) override;
  uint16_t GetParaphraseValue(RecordRef p) const override;
  int16_t GetPValue(RecordRef f, int which) const override;
  void SetParaphraseValue(RecordRef p, uint16_t value) override;
  void SetPValue(RecordRef f, int16_t value, int which) override;
  GrammarStrings GetGrammarStrings(RecordRef f) const override;
  void SetGrammarStrings(RecordRef f, const GrammarStrings& strings) override;
  const GrammarStringFields* PeekGrammarStrings(RecordRef f) const override;
  int GetTokenFeatureCount(RecordRef f) const override;
  TokenFeatures GetTokenFeatures(RecordRef f) const override;
  void SetTokenFeatures(RecordRef f, const TokenFeatures& features) override;
  ForwardIterator<Paraphrase_EX> GetParaphrases(RecordRef f) override;
  Paraphrase_EX AddParaphrase(RecordRef f) override;
  void DeleteParaphrase(RecordRef f, const Paraphrase_EX& paraphrase) override;
  FinePOS_EX GetFinePOSOfParaphrase(RecordRef p) override;
  // The display text of the translation's base form, derived from text, target POS and the
  // owning fine POS's grammar code.
  std::string GetParaphraseBaseForm(RecordRef p) const override;
  // The base form is derived, never stored: this does nothing.
  void SetParaphraseBaseForm(RecordRef, const std::string&) override {}
  std::string GetParaphraseText(RecordRef p) const override;
  void SetParaphraseText(RecordRef p, const std::string& text) override;
  int16_t GetTargetPOS(RecordRef p) const override;
  void SetTargetPOS(RecordRef p, int16_t pos) override;
  uint32_t GetTranslationKey(RecordRef p) const override;
  void SetTranslationKey(RecordRef p, uint32_t key) override;
  SemanticSlots GetSemanticSlots(RecordRef p) const override;
  void SetSemanticSlots(RecordRef p, const SemanticSlots& slots) override;
  const SemanticSlots* PeekSemanticSlots(RecordRef p) const override;
  Bits96 GetParaphraseFeatureSet(RecordRef p) const override;
  void SetParaphraseFeatureSet(RecordRef p, const Bits96& features) override;
  const Bits96* PeekParaphraseFeatureSet(RecordRef p) const override;
  std::string GetParaphraseExtraText(RecordRef p) const override;
  void SetParaphraseExtraText(RecordRef p, const std::string& text) override;
  int GetParaphraseSubclass(RecordRef p) const override;
  void SetParaphraseSubclass(RecordRef p, int value) override;

 private:
  bool HoldsFinePOS(const FinePOSRecord* record) const;

  std::atomic<DictionaryRep_EX_Temporary*> dictionary_;
  std::string headword_;
  FinePOSRecord* finePOSes_ = nullptr;  // the chain, newest first
  std::vector<std::unique_ptr<FinePOSRecord>> finePOSOwners_;
};
