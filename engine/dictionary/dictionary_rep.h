// Abstract dictionary and entry representations: the operations every dictionary kind
// implements behind the value handles.
#pragma once

#include <cstdint>
#include <string>

#include "engine/dictionary/dictionary_handles.h"

// Abstract dictionary representation. Kinds that cannot perform an operation throw
// NotSupportedOnDictionary<Dictionary_EX> or NotSupportedOnReadOnlyDictionary<Dictionary_EX>
// carrying a handle on themselves.
template <>
class DictionaryRep_<Entry_EX> : public DESharedRep {
 public:
  virtual ~DictionaryRep_() = default;
  // The identifier, which also tells the kind (1-99 system, 100-997 technical, 10000-30000
  // user dictionaries, 30001 temporary).
  virtual int16_t GetDictionaryID() const = 0;
  virtual void SetDictionaryID(int16_t id) = 0;
  virtual Bits96 GetFieldSet() const = 0;
  virtual void SetFieldSet(const Bits96& fields) = 0;
  // Entries whose headword matches text[0, length) as a whole word; `callback` may be null.
  // Never throws for a word that nothing matches.
  virtual ForwardIterator<Entry_EX> Lookup(const char* text, size_t length, MaybeAnyLongerCallback* callback) = 0;
  virtual ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) = 0;
  // The capability of exactly that name, owned by this representation, or null.
  virtual DictionaryInterface_* GetInterface(const std::string& name) = 0;
  virtual bool IsModifiable() const = 0;
  virtual BidirectionalIterator<Entry_EX> Begin() = 0;
  virtual BidirectionalIterator<Entry_EX> End() = 0;
  // Position of the entry (by IsSameEntry), End when absent.
  virtual BidirectionalIterator<Entry_EX> Find(const Entry_EX& entry) = 0;
  virtual Entry_EX AddEntry(const std::string& headword) = 0;
  virtual void DeleteEntry(const Entry_EX& entry) = 0;
};

// Base of the file and in-memory dictionary kinds.
class DictionaryRep_EX : public DictionaryRep_<Entry_EX> {};

// Base of the kinds that are views over other dictionaries (composite, rewriting): not
// modifiable and not enumerable. Setting the identifier or field set, enumeration and adding or
// deleting entries throw NotSupportedOnDictionary<Dictionary_EX> carrying a handle on the view.
class DictionaryViewRep : public DictionaryRep_<Entry_EX> {
 public:
  void SetDictionaryID(int16_t id) override;
  void SetFieldSet(const Bits96& fields) override;
  bool IsModifiable() const override { return false; }
  BidirectionalIterator<Entry_EX> Begin() override;
  BidirectionalIterator<Entry_EX> End() override;
  BidirectionalIterator<Entry_EX> Find(const Entry_EX& entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  void DeleteEntry(const Entry_EX& entry) override;

 protected:
  // Throws NotSupportedOnDictionary<Dictionary_EX> carrying a handle on this view.
  [[noreturn]] void Refuse() const;
};

template <class EntryT>
class EntryRep_LangPair_;

// The first entry operations: dictionary, headword and identity.
template <>
class EntryRep_LangPair_<Entry_EX> : public DESharedRep {
 public:
  virtual ~EntryRep_LangPair_() = default;
  virtual Dictionary_EX GetDictionary() const = 0;
  virtual int GetHeadwordLength() const = 0;
  // Copies at most `maximum` bytes like a bounded string copy: no terminator when the
  // headword fills the maximum, zero fill after a shorter one.
  virtual void CopyHeadword(char* buffer, size_t maximum) const = 0;
  // The stored NUL-terminated headword, or null where the kind keeps none contiguous.
  virtual const char* GetHeadword() const = 0;
  // True when both designate the same entry.
  virtual bool IsSameEntry(const EntryRep_LangPair_& other) const = 0;
};

// Abstract entry representation. F operations take a fine-POS record reference, P
// operations a paraphrase record reference, each naming a record of this representation.
// Getters return copies; Peek operations return a pointer into storage kept by the
// representation (valid until its next call) or null where the kind keeps none.
class EntryRep_EX : public EntryRep_LangPair_<Entry_EX> {
 public:
  virtual ForwardIterator<FinePOS_EX> GetFinePOSes() = 0;
  virtual FinePOS_EX AddFinePOS() = 0;
  virtual void DeleteFinePOS(const FinePOS_EX& finePOS) = 0;
  virtual FinePOS_EX GetBaseFinePOS(RecordRef f) = 0;
  virtual void SetBaseFinePOS(RecordRef f, const FinePOS_EX& base) = 0;
  // The base of f first, then every CF of that base.
  virtual ForwardIterator<FinePOS_EX> GetCFs(RecordRef f) = 0;
  virtual int16_t GetGrammarCode(RecordRef f) const = 0;
  virtual void SetGrammarCode(RecordRef f, int16_t code) = 0;
  virtual bool GetFinePOSFlag1(RecordRef f) const = 0;
  virtual void SetFinePOSFlag1(RecordRef f, bool value) = 0;
  virtual bool GetFinePOSFlag2(RecordRef f) const = 0;
  virtual void SetFinePOSFlag2(RecordRef f, bool value) = 0;
  virtual int GetFinePOSSubclass(RecordRef f) const = 0;
  virtual void SetFinePOSSubclass(RecordRef f, int value) = 0;
  virtual bool GetParaphraseFlag(RecordRef p) const = 0;
  virtual bool GetFinePOSFlag3(RecordRef f) const = 0;
  virtual void SetParaphraseFlag(RecordRef p, bool value) = 0;
  virtual void SetFinePOSFlag3(RecordRef f, bool value) = 0;
  virtual bool GetFinePOSFlag4(RecordRef f) const = 0;
  virtual void SetFinePOSFlag4(RecordRef f, bool value) = 0;
  virtual bool GetFinePOSFlag5(RecordRef f) const = 0;
  virtual void SetFinePOSFlag5(RecordRef f, bool value) = 0;
  virtual bool GetFinePOSFlag6(RecordRef f) const = 0;
  virtual void SetFinePOSFlag6(RecordRef f, bool value) = 0;
  // Kinds without the seventh flag answer false and refuse to set it.
  virtual bool GetFinePOSFlag7(RecordRef f) const;
  virtual void SetFinePOSFlag7(RecordRef f, bool value);
  virtual uint16_t GetParaphraseValue(RecordRef p) const = 0;
  // P value 0 for which == 0, P value 1 otherwise.
  virtual int16_t GetPValue(RecordRef f, int which) const = 0;
  virtual void SetParaphraseValue(RecordRef p, uint16_t value) = 0;
  virtual void SetPValue(RecordRef f, int16_t value, int which) = 0;
  virtual GrammarStrings GetGrammarStrings(RecordRef f) const = 0;
  // Each string is cut to 100 bytes.
  virtual void SetGrammarStrings(RecordRef f, const GrammarStrings& strings) = 0;
  virtual const GrammarStringFields* PeekGrammarStrings(RecordRef f) const = 0;
  // Token features are those of the fine POS's base; setting them on a CF is refused.
  virtual int GetTokenFeatureCount(RecordRef f) const = 0;
  virtual TokenFeatures GetTokenFeatures(RecordRef f) const = 0;
  virtual void SetTokenFeatures(RecordRef f, const TokenFeatures& features) = 0;
  // Paraphrases are those of the fine POS's base; adding or deleting on a CF is refused.
  virtual ForwardIterator<Paraphrase_EX> GetParaphrases(RecordRef f) = 0;
  virtual Paraphrase_EX AddParaphrase(RecordRef f) = 0;
  virtual void DeleteParaphrase(RecordRef f, const Paraphrase_EX& paraphrase) = 0;
  virtual FinePOS_EX GetFinePOSOfParaphrase(RecordRef p) = 0;
  virtual std::string GetParaphraseBaseForm(RecordRef p) const = 0;
  virtual void SetParaphraseBaseForm(RecordRef p, const std::string& baseForm) = 0;
  virtual std::string GetParaphraseText(RecordRef p) const = 0;
  virtual void SetParaphraseText(RecordRef p, const std::string& text) = 0;
  virtual int16_t GetTargetPOS(RecordRef p) const = 0;
  virtual void SetTargetPOS(RecordRef p, int16_t pos) = 0;
  virtual uint32_t GetTranslationKey(RecordRef p) const = 0;
  virtual void SetTranslationKey(RecordRef p, uint32_t key) = 0;
  virtual SemanticSlots GetSemanticSlots(RecordRef p) const = 0;
  virtual void SetSemanticSlots(RecordRef p, const SemanticSlots& slots) = 0;
  virtual const SemanticSlots* PeekSemanticSlots(RecordRef p) const = 0;
  // All zero when none is stored; an all-zero set is stored as none.
  virtual Bits96 GetParaphraseFeatureSet(RecordRef p) const = 0;
  virtual void SetParaphraseFeatureSet(RecordRef p, const Bits96& features) = 0;
  virtual const Bits96* PeekParaphraseFeatureSet(RecordRef p) const = 0;
  // Empty when unset; an empty text stores none.
  virtual std::string GetParaphraseExtraText(RecordRef p) const = 0;
  virtual void SetParaphraseExtraText(RecordRef p, const std::string& text) = 0;
  virtual int GetParaphraseSubclass(RecordRef p) const = 0;
  virtual void SetParaphraseSubclass(RecordRef p, int value) = 0;
};
