// Value handles of the dictionary model: dictionaries, entries, fine parts of speech and
// paraphrases, each a counted reference to a polymorphic representation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/dictionary/de_shared_rep.h"
#include "engine/dictionary/dictionary_iterators.h"
#include "engine/dictionary/dictionary_types.h"
#include "engine/dictionary/feature_slots.h"
#include "engine/dictionary/semantic_slots.h"

class Entry_EX;
class FinePOS_EX;
class Paraphrase_EX;
class EntryRep_EX;
class DictionaryInterface_;
class AlmightyIdiomInterface_;
class CannotBeginSentInterface_;
class CannotEndSentInterface_;
class CannotBeginAndEndSentInterface_;
class CanUseUpPeriodInterface_;
class SingleWordsWithPeriodsInterface_;
class LowerCaseWordsInterface_;
class GrammaticalFormWordsInterface_;

template <class EntryT>
class DictionaryRep_;
template <class EntryT>
class Dictionary;
template <class FinePOST, class ParaphraseT>
class DictionaryLearningInterface_;

using Dictionary_EX = Dictionary<Entry_EX>;

// A dictionary handle. A default handle holds nothing; every operation but IsNull and Rep
// needs a bound one. Operations forward to the representation and let its exceptions
// (NotSupportedOnDictionary, NotSupportedOnReadOnlyDictionary) through.
template <>
class Dictionary<Entry_EX> {
 public:
  // Capabilities named by this dictionary model (see dictionary_interfaces.h).
  class MiscelaneousDictionaryInfoInterface_;
  class InOrderDictionaryIteratorInterface_;

  Dictionary() = default;
  explicit Dictionary(DictionaryRep_<Entry_EX>* rep);

  // Binds the handle to a new, empty in-memory dictionary (identifier 30001).
  void CreateTemporary();
  // Binds the handle to a new read-only composite over the members, asked in the given order.
  void CreateComposite(const std::vector<Dictionary>& members);
  // Binds the handle to a new composite over a rewriting dictionary for each of `members`, in
  // the given order, with its rewriting cache off.
  void CreateRewritingComposite(const std::vector<Dictionary>& members);
  // On a rewriting composite only (else NotSupportedOnDictionary): switches the record of which
  // entry each produced entry came from; off drops what was recorded.
  void SetRewritingCache(bool on);
  // On a rewriting composite only (else NotSupportedOnDictionary): the entry from which `entry`
  // was produced; the entry itself when a member's dictionary holds it; a null entry when no
  // member produced it or its source was not recorded.
  Entry_EX ResolveRewrittenEntry(const Entry_EX& entry) const;

  bool IsNull() const { return !rep_; }
  DictionaryRep_<Entry_EX>* Rep() const { return rep_.get(); }
  bool IsSameDictionary(const Dictionary& other) const { return rep_.get() == other.rep_.get(); }

  int16_t GetDictionaryID() const;
  void SetDictionaryID(int16_t id);
  Bits96 GetFieldSet() const;
  void SetFieldSet(const Bits96& fields);

  // Whole-word look-up. A word longer than 255 bytes matches nothing and the representation
  // is not asked. `callback` may be null.
  ForwardIterator<Entry_EX> Lookup(const char* word, MaybeAnyLongerCallback* callback = nullptr) const;
  ForwardIterator<Entry_EX> Lookup(const std::string& word, MaybeAnyLongerCallback* callback = nullptr) const;
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) const;

  // The capability of that exact name, or null. The dictionary owns it; keep it only while a
  // handle on this dictionary lives.
  DictionaryInterface_* GetInterface(const std::string& name) const;
  bool IsModifiable() const;

  BidirectionalIterator<Entry_EX> Begin() const;
  BidirectionalIterator<Entry_EX> End() const;
  BidirectionalIterator<Entry_EX> Find(const Entry_EX& entry) const;
  Entry_EX AddEntry(const std::string& headword);
  void DeleteEntry(const Entry_EX& entry);

  // The learning capability, or null; with `onlyIfActive` also null while learning is off.
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* GetLearningInterface(bool onlyIfActive) const;
  AlmightyIdiomInterface_* GetAlmightyIdiomInterface() const;
  CannotBeginSentInterface_* GetCannotBeginSentInterface() const;
  CannotEndSentInterface_* GetCannotEndSentInterface() const;
  CannotBeginAndEndSentInterface_* GetCannotBeginAndEndSentInterface() const;
  CanUseUpPeriodInterface_* GetCanUseUpPeriodInterface() const;
  SingleWordsWithPeriodsInterface_* GetSingleWordsWithPeriodsInterface() const;
  LowerCaseWordsInterface_* GetLowerCaseWordsInterface() const;
  GrammaticalFormWordsInterface_* GetGrammaticalFormWordsInterface() const;

 private:
  template <class Capability>
  Capability* GetInterfaceAs(const char* name) const;

  CountedRep<DictionaryRep_<Entry_EX>> rep_;
};

// An entry (one headword) handle. Entry equality everywhere means IsSameEntry; two null
// handles are the same, a null and a bound one are not.
class Entry_EX {
 public:
  Entry_EX() = default;
  explicit Entry_EX(EntryRep_EX* rep);

  bool IsNull() const { return !rep_; }
  EntryRep_EX* Rep() const { return rep_.get(); }

  Dictionary_EX GetDictionary() const;
  int GetHeadwordLength() const;
  // The stored headword; for kinds that keep none contiguous, at most its first 255 bytes.
  std::string GetHeadword() const;
  bool IsSameEntry(const Entry_EX& other) const;
  ForwardIterator<FinePOS_EX> GetFinePOSes() const;
  FinePOS_EX AddFinePOS();
  void DeleteFinePOS(const FinePOS_EX& finePOS);

 private:
  CountedRep<EntryRep_EX> rep_;
};

// A fine part of speech: its entry (counted) and the record that names it there. The handle
// keeps the entry alive, not the record: after DeleteFinePOS it must not be used.
class FinePOS_EX {
 public:
  FinePOS_EX() = default;
  FinePOS_EX(EntryRep_EX* entry, RecordRef record);

  bool IsNull() const { return !entry_; }
  EntryRep_EX* EntryRep() const { return entry_.get(); }
  RecordRef Record() const { return record_; }
  // Same entry (IsSameEntry) and same record.
  bool IsSameFinePOS(const FinePOS_EX& other) const;

  Entry_EX GetEntry() const;
  FinePOS_EX GetBaseFinePOS() const;
  void SetBaseFinePOS(const FinePOS_EX& base);
  ForwardIterator<FinePOS_EX> GetCFs() const;
  int16_t GetGrammarCode() const;
  void SetGrammarCode(int16_t code);
  bool GetFinePOSFlag1() const;
  void SetFinePOSFlag1(bool value);
  bool GetFinePOSFlag2() const;
  void SetFinePOSFlag2(bool value);
  bool GetFinePOSFlag3() const;
  void SetFinePOSFlag3(bool value);
  bool GetFinePOSFlag4() const;
  void SetFinePOSFlag4(bool value);
  bool GetFinePOSFlag5() const;
  void SetFinePOSFlag5(bool value);
  bool GetFinePOSFlag6() const;
  void SetFinePOSFlag6(bool value);
  bool GetFinePOSFlag7() const;
  void SetFinePOSFlag7(bool value);
  int GetFinePOSSubclass() const;
  void SetFinePOSSubclass(int value);
  int16_t GetPValue(int which) const;
  void SetPValue(int16_t value, int which);
  GrammarStrings GetGrammarStrings() const;
  void SetGrammarStrings(const GrammarStrings& strings);
  const GrammarStringFields* PeekGrammarStrings() const;
  int GetTokenFeatureCount() const;
  TokenFeatures GetTokenFeatures() const;
  void SetTokenFeatures(const TokenFeatures& features);
  ForwardIterator<Paraphrase_EX> GetParaphrases() const;
  Paraphrase_EX AddParaphrase();
  void DeleteParaphrase(const Paraphrase_EX& paraphrase);

 private:
  CountedRep<EntryRep_EX> entry_;
  RecordRef record_ = 0;
};

// A paraphrase (one Japanese translation): its entry (counted) and the record that names it
// there. After DeleteParaphrase the handle must not be used.
class Paraphrase_EX {
 public:
  Paraphrase_EX() = default;
  Paraphrase_EX(EntryRep_EX* entry, RecordRef record);

  bool IsNull() const { return !entry_; }
  EntryRep_EX* EntryRep() const { return entry_.get(); }
  RecordRef Record() const { return record_; }
  bool IsSameParaphrase(const Paraphrase_EX& other) const;

  Entry_EX GetEntry() const;
  FinePOS_EX GetFinePOS() const;
  bool GetParaphraseFlag() const;
  void SetParaphraseFlag(bool value);
  uint16_t GetParaphraseValue() const;
  void SetParaphraseValue(uint16_t value);
  std::string GetParaphraseBaseForm() const;
  void SetParaphraseBaseForm(const std::string& baseForm);
  std::string GetText() const;
  void SetText(const std::string& text);
  int16_t GetTargetPOS() const;
  void SetTargetPOS(int16_t pos);
  uint32_t GetTranslationKey() const;
  void SetTranslationKey(uint32_t key);
  SemanticSlots GetSemanticSlots() const;
  void SetSemanticSlots(const SemanticSlots& slots);
  const SemanticSlots* PeekSemanticSlots() const;
  // The semantic slots as the three feature records of parsing and generation (record 3 empty).
  zr::FeatureRecords GetFeatures() const;
  void SetFeatures(const zr::FeatureRecords& records);
  Bits96 GetParaphraseFeatureSet() const;
  void SetParaphraseFeatureSet(const Bits96& features);
  const Bits96* PeekParaphraseFeatureSet() const;
  std::string GetParaphraseExtraText() const;
  void SetParaphraseExtraText(const std::string& text);
  int GetParaphraseSubclass() const;
  void SetParaphraseSubclass(int value);

 private:
  CountedRep<EntryRep_EX> entry_;
  RecordRef record_ = 0;
};
