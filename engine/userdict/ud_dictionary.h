// A user dictionary as a dictionary of the engine's dictionary model: the representation over
// the shared file object (UDFile), the entries it hands out (one English form of one entry
// group each) and the iterators of its look-ups and walks. Read-only through this model; edits
// go through the file object. Entries and iterators hold counted references to the dictionary,
// so results stay usable after the caller drops its dictionary handle.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/dictionary/dictionary.h"
#include "engine/userdict/ud_entry.h"
#include "engine/userdict/ud_grammar_codes.h"
#include "engine/userdict/userdict.idl.h"
#include "platform/com/com_ptr.h"

class UDStatisticsInterface;

// The user dictionary. Its identifier is 10000 until the opener numbers it.
class DictionaryRep_EX_50UserDict : public DictionaryRep_EX {
 public:
  // Takes a reference on the file object and asks it for its walking and look-up interfaces.
  DictionaryRep_EX_50UserDict(IDispatch* fileObject, bool modifiable);
  ~DictionaryRep_EX_50UserDict() override;

  int16_t GetDictionaryID() const override { return id_; }
  void SetDictionaryID(int16_t id) override { id_ = id; }
  Bits96 GetFieldSet() const override { return {}; }
  void SetFieldSet(const Bits96& fields) override;
  // The forms whose text without its trailing particle words equals the word, letter case of
  // A to Z aside. A word that no longer headword begins with is remembered until the file is
  // edited, so that the longer spans a parser tries after it are answered without asking the
  // file.
  ForwardIterator<Entry_EX> Lookup(const char* text, size_t length, MaybeAnyLongerCallback* callback) override;
  // The forms whose whole text begins with the prefix, in index order.
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  DictionaryInterface_* GetInterface(const std::string& name) override;
  bool IsModifiable() const override { return modifiable_; }
  // Every non-empty form of every entry group, group by group.
  BidirectionalIterator<Entry_EX> Begin() override;
  BidirectionalIterator<Entry_EX> End() override;
  // The walk position of an entry of this dictionary (End when it is not there).
  BidirectionalIterator<Entry_EX> Find(const Entry_EX& entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  void DeleteEntry(const Entry_EX& entry) override;

  // Switches the learning capability on (made when absent) or off. Switching off saves the file
  // first, so learned weights reach the disk; a failing save is thrown as its HRESULT
  // (zr::ComError) and learning stays on.
  void EnableLearning(bool on);

  IDispatch* FileObject() const { return fileObject_.Get(); }
  IUDFile* File() const { return file_.Get(); }
  IUDFileTranslation* Translation() const { return translation_.Get(); }

 private:
  zr::ComPtr<IDispatch> fileObject_;
  zr::ComPtr<IUDFile> file_;
  zr::ComPtr<IUDFileTranslation> translation_;
  int16_t id_ = 10000;
  bool modifiable_;

  std::mutex capabilityLock_;
  std::map<std::string, std::unique_ptr<DictionaryInterface_>> capabilities_;
  std::unique_ptr<UDStatisticsInterface> learning_;

  std::mutex lookupLock_;
  bool deadEndWordValid_ = false;
  std::string deadEndWord_;
  uint64_t deadEndEdits_ = 0;  // the file's edit count when the dead end was found
};

// Turns a dictionary handle's user dictionary learning on or off; std::bad_cast for a
// dictionary of another kind.
void EnableUserDictionaryLearning(const Dictionary_EX& dictionary, bool on);

// One English form of one entry group. Immutable: it reads the copy of the record taken when the
// group was read, so an entry made before an edit keeps showing the old record. Every write
// throws NotSupportedOnReadOnlyDictionary<Dictionary_EX>. One fine POS (record 0) with one
// paraphrase (record 0).
class EntryRep_EX_50UserDict : public EntryRep_EX {
 public:
  // `record` is the group's record as read (ReadGroupRecord).
  EntryRep_EX_50UserDict(Dictionary_EX dictionary, zr::ComPtr<IUDEntryGroup> group, UDEntryInOSS_EX record,
                         int formIndex);
  // Reads the record first; throws the HRESULT (zr::ComError) of a failing read of the group.
  EntryRep_EX_50UserDict(Dictionary_EX dictionary, zr::ComPtr<IUDEntryGroup> group, int formIndex);

  IUDEntryGroup* Group() const { return group_.Get(); }
  const UDEntryInOSS_EX& Record() const { return record_; }
  int FormIndex() const { return formIndex_; }
  int GrammarRow() const { return grammarRow_; }

  Dictionary_EX GetDictionary() const override { return dictionary_; }
  int GetHeadwordLength() const override { return static_cast<int>(headword_.size()); }
  void CopyHeadword(char* buffer, size_t maximum) const override;
  const char* GetHeadword() const override { return nullptr; }
  // The same group record (IsEqualTo) in the same dictionary; the form does not count.
  bool IsSameEntry(const EntryRep_LangPair_& other) const override;

  ForwardIterator<FinePOS_EX> GetFinePOSes() override;
  FinePOS_EX AddFinePOS() override { Refuse(); }
  void DeleteFinePOS(const FinePOS_EX&) override { Refuse(); }
  // The fine POS of the group's headword form.
  FinePOS_EX GetBaseFinePOS(RecordRef f) override;
  void SetBaseFinePOS(RecordRef, const FinePOS_EX&) override { Refuse(); }
  // The fine POS of every non-empty form of the group, in form order.
  ForwardIterator<FinePOS_EX> GetCFs(RecordRef f) override;
  int16_t GetGrammarCode(RecordRef) const override { return grammarCode_; }
  void SetGrammarCode(RecordRef, int16_t) override { Refuse(); }
  bool GetFinePOSFlag1(RecordRef) const override { return false; }
  void SetFinePOSFlag1(RecordRef, bool) override { Refuse(); }
  bool GetFinePOSFlag2(RecordRef) const override { return false; }
  void SetFinePOSFlag2(RecordRef, bool) override { Refuse(); }
  // The preference level: 2 for "always use" 1, 5 for 2, else 0.
  int GetFinePOSSubclass(RecordRef) const override;
  void SetFinePOSSubclass(RecordRef, int) override { Refuse(); }
  bool GetParaphraseFlag(RecordRef) const override { return false; }
  bool GetFinePOSFlag3(RecordRef) const override { return false; }
  void SetParaphraseFlag(RecordRef, bool) override { Refuse(); }
  void SetFinePOSFlag3(RecordRef, bool) override { Refuse(); }
  bool GetFinePOSFlag4(RecordRef) const override { return false; }
  void SetFinePOSFlag4(RecordRef, bool) override { Refuse(); }
  bool GetFinePOSFlag5(RecordRef) const override { return false; }
  void SetFinePOSFlag5(RecordRef, bool) override { Refuse(); }
  bool GetFinePOSFlag6(RecordRef) const override { return false; }
  void SetFinePOSFlag6(RecordRef, bool) override { Refuse(); }
  uint16_t GetParaphraseValue(RecordRef) const override { return 0; }
  int16_t GetPValue(RecordRef, int) const override { return pValue_; }
  void SetParaphraseValue(RecordRef, uint16_t) override { Refuse(); }
  void SetPValue(RecordRef, int16_t, int) override { Refuse(); }
  // The grammar row's strings, each "#" filled with the entry's English words.
  GrammarStrings GetGrammarStrings(RecordRef) const override { return grammarStrings_; }
  void SetGrammarStrings(RecordRef, const GrammarStrings&) override { Refuse(); }
  const GrammarStringFields* PeekGrammarStrings(RecordRef) const override { return nullptr; }
  int GetTokenFeatureCount(RecordRef) const override { return 0; }
  TokenFeatures GetTokenFeatures(RecordRef) const override { return {}; }
  void SetTokenFeatures(RecordRef, const TokenFeatures&) override { Refuse(); }
  ForwardIterator<Paraphrase_EX> GetParaphrases(RecordRef f) override;
  Paraphrase_EX AddParaphrase(RecordRef) override { Refuse(); }
  void DeleteParaphrase(RecordRef, const Paraphrase_EX&) override { Refuse(); }
  FinePOS_EX GetFinePOSOfParaphrase(RecordRef) override { return FinePOS_EX(this, 0); }
  // The translation as the user gave it (Shift-JIS).
  std::string GetParaphraseBaseForm(RecordRef) const override;
  void SetParaphraseBaseForm(RecordRef, const std::string&) override { Refuse(); }
  // The translation in the stored notation of its conjugation, or as given when it has none.
  std::string GetParaphraseText(RecordRef) const override { return text_; }
  void SetParaphraseText(RecordRef, const std::string&) override { Refuse(); }
  // The Japanese symbol of the translation's conjugation class.
  int16_t GetTargetPOS(RecordRef) const override { return targetPOS_; }
  void SetTargetPOS(RecordRef, int16_t) override { Refuse(); }
  uint32_t GetTranslationKey(RecordRef) const override { return 0; }
  void SetTranslationKey(RecordRef, uint32_t) override { Refuse(); }
  // Noun defaults (proper names for a capitalised headword), replaced slot by slot by the
  // entry's semantics texts other than "automatic". Throws UserSemantics::InvalidSemanticLabel.
  SemanticSlots GetSemanticSlots(RecordRef) const override;
  void SetSemanticSlots(RecordRef, const SemanticSlots&) override { Refuse(); }
  const SemanticSlots* PeekSemanticSlots(RecordRef) const override { return nullptr; }
  Bits96 GetParaphraseFeatureSet(RecordRef) const override { return {}; }
  void SetParaphraseFeatureSet(RecordRef, const Bits96&) override { Refuse(); }
  const Bits96* PeekParaphraseFeatureSet(RecordRef) const override;
  // The case frame built from the entry's postpositions.
  std::string GetParaphraseExtraText(RecordRef) const override;
  void SetParaphraseExtraText(RecordRef, const std::string&) override { Refuse(); }
  int GetParaphraseSubclass(RecordRef) const override { return 0; }
  void SetParaphraseSubclass(RecordRef, int) override { Refuse(); }

 private:
  [[noreturn]] void Refuse() const;
  UDGrammarKey Key() const;
  // The fine POS of form `form` of the same group: this entry's, or a new entry's.
  FinePOS_EX FinePOSOfForm(int form);
  // The word a "#" grammar string stands for, the k-th placeholder filled.
  std::string PlaceholderWord(int k) const;

  Dictionary_EX dictionary_;
  zr::ComPtr<IUDEntryGroup> group_;
  UDEntryInOSS_EX record_;
  int formIndex_;
  int grammarRow_;
  std::string headword_;
  int16_t grammarCode_ = 0;
  int16_t pValue_ = 0;
  int16_t targetPOS_ = 0;
  GrammarStrings grammarStrings_;
  std::string text_;
};

// The record of an entry group: the group's own copy when it was made in this process, else read
// field by field (throwing the HRESULT of a failing read).
UDEntryInOSS_EX ReadGroupRecord(IUDEntryGroup& group);

// A form text without its trailing particle and preposition words (1 for "Adj_prep", "VT_prep",
// "VT_part", "VI_prep"; 2 for "VT_part_prep", "VI_part_prep"; 0 otherwise); the whole text when
// it has fewer blanks than words to drop.
std::string StripTrailingParticleWords(const std::string& text, const UDGrammarKey& key);
// The row of the user-dictionary grammar-code table for a form of a record; the form index itself
// when no row fits (only an invalid record gets there).
int FindUDGrammarRow(const UDEntryInOSS_EX& record, int formIndex);
