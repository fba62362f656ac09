// Value handles of the dictionary model: forwarding to the representations.
#include "engine/dictionary/dictionary_handles.h"

#include <cstring>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/temporary_dictionary.h"

// ---- Dictionary_EX ----

Dictionary<Entry_EX>::Dictionary(DictionaryRep_<Entry_EX>* rep) : rep_(rep) {}

// Rebinds this handle alone: other handles on the former representation keep it, and it is deleted
// here if this was its last owner.
void Dictionary<Entry_EX>::CreateTemporary() {
  rep_ = CountedRep<DictionaryRep_<Entry_EX>>(new DictionaryRep_EX_Temporary);
}

// The forwarding calls from here on go through rep_ without a test, so the handle must hold a
// representation. Whether an operation is allowed is decided by the representation, whose
// exceptions pass through unchanged.
int16_t Dictionary<Entry_EX>::GetDictionaryID() const { return rep_->GetDictionaryID(); }
void Dictionary<Entry_EX>::SetDictionaryID(int16_t id) { rep_->SetDictionaryID(id); }
Bits96 Dictionary<Entry_EX>::GetFieldSet() const { return rep_->GetFieldSet(); }
void Dictionary<Entry_EX>::SetFieldSet(const Bits96& fields) { rep_->SetFieldSet(fields); }

ForwardIterator<Entry_EX> Dictionary<Entry_EX>::Lookup(const char* word, MaybeAnyLongerCallback* callback) const {
  // Counting stops one byte past the limit, so a very long word is not scanned to its end. With a
  // limit of N, a word of N bytes gives N and is looked up, while anything longer gives N + 1 and
  // is turned away.
  size_t length = strnlen(word, kMaxLookupWordBytes + 1);
  // An over-long word is an ordinary miss, not an error: the caller gets an empty iterator, and
  // neither the representation nor `callback` hears of it.
  if (length > kMaxLookupWordBytes) return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  return rep_->Lookup(word, length, callback);
}

ForwardIterator<Entry_EX> Dictionary<Entry_EX>::Lookup(const std::string& word,
                                                       MaybeAnyLongerCallback* callback) const {
  // Same limit as for the character pointer, but the length is the string's own, so a zero byte
  // inside the word is passed on as part of it instead of ending it.
  if (word.size() > kMaxLookupWordBytes) return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  return rep_->Lookup(word.data(), word.size(), callback);
}

ForwardIterator<Entry_EX> Dictionary<Entry_EX>::LookupByPrefix(const std::string& prefix) const {
  // No length limit is applied here, unlike in Lookup; the representation receives the prefix as
  // given.
  return rep_->LookupByPrefix(prefix);
}

DictionaryInterface_* Dictionary<Entry_EX>::GetInterface(const std::string& name) const {
  return rep_->GetInterface(name);
}
bool Dictionary<Entry_EX>::IsModifiable() const { return rep_->IsModifiable(); }
BidirectionalIterator<Entry_EX> Dictionary<Entry_EX>::Begin() const { return rep_->Begin(); }
BidirectionalIterator<Entry_EX> Dictionary<Entry_EX>::End() const { return rep_->End(); }
BidirectionalIterator<Entry_EX> Dictionary<Entry_EX>::Find(const Entry_EX& entry) const { return rep_->Find(entry); }
Entry_EX Dictionary<Entry_EX>::AddEntry(const std::string& headword) { return rep_->AddEntry(headword); }
void Dictionary<Entry_EX>::DeleteEntry(const Entry_EX& entry) { rep_->DeleteEntry(entry); }

template <class Capability>
Capability* Dictionary<Entry_EX>::GetInterfaceAs(const char* name) const {
  // Null has two causes: the representation does not answer the name, or its object is not of the
  // Capability type. A name paired with the wrong type therefore looks just like a missing
  // capability, so the two must be kept in step in the getters below.
  return dynamic_cast<Capability*>(rep_->GetInterface(name));
}

DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* Dictionary<Entry_EX>::GetLearningInterface(
    bool onlyIfActive) const {
  auto* learning =
      GetInterfaceAs<DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>>(kDictionaryLearningInterfaceName);
  // With `onlyIfActive` set, a dictionary that can learn but has learning switched off is reported
  // like one that cannot learn. Pass false to reach the object in order to inspect it in that
  // state.
  if (learning && onlyIfActive && !learning->IsLearningActive()) return nullptr;
  return learning;
}

AlmightyIdiomInterface_* Dictionary<Entry_EX>::GetAlmightyIdiomInterface() const {
  // On a composite this is the first answering member's object; idioms of later members are not
  // merged into it.
  return GetInterfaceAs<AlmightyIdiomInterface_>(kAlmightyIdiomInterfaceName);
}
// This and the following word-list getters may return null, which callers must test. On a
// composite with several lists for the name, the first such call builds the merged object, so even
// this const getter can change the representation.
CannotBeginSentInterface_* Dictionary<Entry_EX>::GetCannotBeginSentInterface() const {
  return GetInterfaceAs<CannotBeginSentInterface_>(kCannotBeginSentInterfaceName);
}
CannotEndSentInterface_* Dictionary<Entry_EX>::GetCannotEndSentInterface() const {
  return GetInterfaceAs<CannotEndSentInterface_>(kCannotEndSentInterfaceName);
}
CannotBeginAndEndSentInterface_* Dictionary<Entry_EX>::GetCannotBeginAndEndSentInterface() const {
  return GetInterfaceAs<CannotBeginAndEndSentInterface_>(kCannotBeginAndEndSentInterfaceName);
}
CanUseUpPeriodInterface_* Dictionary<Entry_EX>::GetCanUseUpPeriodInterface() const {
  return GetInterfaceAs<CanUseUpPeriodInterface_>(kCanUseUpPeriodInterfaceName);
}
SingleWordsWithPeriodsInterface_* Dictionary<Entry_EX>::GetSingleWordsWithPeriodsInterface() const {
  return GetInterfaceAs<SingleWordsWithPeriodsInterface_>(kSingleWordsWithPeriodsInterfaceName);
}
LowerCaseWordsInterface_* Dictionary<Entry_EX>::GetLowerCaseWordsInterface() const {
  return GetInterfaceAs<LowerCaseWordsInterface_>(kLowerCaseWordsInterfaceName);
}
GrammaticalFormWordsInterface_* Dictionary<Entry_EX>::GetGrammaticalFormWordsInterface() const {
  return GetInterfaceAs<GrammaticalFormWordsInterface_>(kGrammaticalFormWordsInterfaceName);
}

// ---- Entry_EX ----

Entry_EX::Entry_EX(EntryRep_EX* rep) : rep_(rep) {}

// Needs a non-null entry, as do the other forwarding calls of this class; IsSameEntry alone
// accepts null ones.
Dictionary_EX Entry_EX::GetDictionary() const { return rep_->GetDictionary(); }
int Entry_EX::GetHeadwordLength() const { return rep_->GetHeadwordLength(); }

std::string Entry_EX::GetHeadword() const {
  // A representation with a ready terminated headword hands out its pointer, and the return copies
  // it into the string. Null means that it has to be written out by CopyHeadword instead.
  if (const char* stored = rep_->GetHeadword()) return stored;
  // One byte more than the longest word, zeroed, so that there is room for the terminator after a
  // headword of full length.
  char buffer[kMaxLookupWordBytes + 1] = {};
  rep_->CopyHeadword(buffer, kMaxLookupWordBytes);
  // Ends the text even if the copy filled all kMaxLookupWordBytes bytes; without it the string
  // conversion could read past the buffer.
  buffer[kMaxLookupWordBytes] = '\0';
  return buffer;
}

bool Entry_EX::IsSameEntry(const Entry_EX& other) const {
  // Two null entries are the same and a null one differs from a real one. Settling this first
  // keeps the dereferences below valid.
  if (!rep_ || !other.rep_) return !rep_ && !other.rep_;
  return rep_->IsSameEntry(*other.rep_);
}
ForwardIterator<FinePOS_EX> Entry_EX::GetFinePOSes() const { return rep_->GetFinePOSes(); }
FinePOS_EX Entry_EX::AddFinePOS() { return rep_->AddFinePOS(); }
void Entry_EX::DeleteFinePOS(const FinePOS_EX& finePOS) { rep_->DeleteFinePOS(finePOS); }

// ---- FinePOS_EX ----

FinePOS_EX::FinePOS_EX(EntryRep_EX* entry, RecordRef record) : entry_(entry), record_(record) {}

bool FinePOS_EX::IsSameFinePOS(const FinePOS_EX& other) const {
  // A record reference means something only within its entry, so equal references in two entries
  // are different records. The entries are compared through IsSameEntry, so two representations of
  // one entry can still match.
  return record_ == other.record_ && GetEntry().IsSameEntry(other.GetEntry());
}

// Binding the bare pointer joins the representation's existing owners instead of starting a second
// count, so the returned entry stays valid after this handle is gone.
Entry_EX FinePOS_EX::GetEntry() const { return Entry_EX(entry_.get()); }
// The handle keeps no data of the record: this and the calls below pass record_ to the entry's
// representation, so copies of the handle read and write the same record.
FinePOS_EX FinePOS_EX::GetBaseFinePOS() const { return entry_->GetBaseFinePOS(record_); }
void FinePOS_EX::SetBaseFinePOS(const FinePOS_EX& base) { entry_->SetBaseFinePOS(record_, base); }
ForwardIterator<FinePOS_EX> FinePOS_EX::GetCFs() const { return entry_->GetCFs(record_); }
int16_t FinePOS_EX::GetGrammarCode() const { return entry_->GetGrammarCode(record_); }
void FinePOS_EX::SetGrammarCode(int16_t code) { entry_->SetGrammarCode(record_, code); }
bool FinePOS_EX::GetFinePOSFlag1() const { return entry_->GetFinePOSFlag1(record_); }
void FinePOS_EX::SetFinePOSFlag1(bool value) { entry_->SetFinePOSFlag1(record_, value); }
bool FinePOS_EX::GetFinePOSFlag2() const { return entry_->GetFinePOSFlag2(record_); }
void FinePOS_EX::SetFinePOSFlag2(bool value) { entry_->SetFinePOSFlag2(record_, value); }
bool FinePOS_EX::GetFinePOSFlag3() const { return entry_->GetFinePOSFlag3(record_); }
void FinePOS_EX::SetFinePOSFlag3(bool value) { entry_->SetFinePOSFlag3(record_, value); }
bool FinePOS_EX::GetFinePOSFlag4() const { return entry_->GetFinePOSFlag4(record_); }
void FinePOS_EX::SetFinePOSFlag4(bool value) { entry_->SetFinePOSFlag4(record_, value); }
bool FinePOS_EX::GetFinePOSFlag5() const { return entry_->GetFinePOSFlag5(record_); }
void FinePOS_EX::SetFinePOSFlag5(bool value) { entry_->SetFinePOSFlag5(record_, value); }
bool FinePOS_EX::GetFinePOSFlag6() const { return entry_->GetFinePOSFlag6(record_); }
void FinePOS_EX::SetFinePOSFlag6(bool value) { entry_->SetFinePOSFlag6(record_, value); }
bool FinePOS_EX::GetFinePOSFlag7() const { return entry_->GetFinePOSFlag7(record_); }
void FinePOS_EX::SetFinePOSFlag7(bool value) { entry_->SetFinePOSFlag7(record_, value); }
int FinePOS_EX::GetFinePOSSubclass() const { return entry_->GetFinePOSSubclass(record_); }
void FinePOS_EX::SetFinePOSSubclass(int value) { entry_->SetFinePOSSubclass(record_, value); }
int16_t FinePOS_EX::GetPValue(int which) const { return entry_->GetPValue(record_, which); }
// Value first, index second. Both are integers, so swapped arguments would compile without
// complaint. `which` is not range-checked here.
void FinePOS_EX::SetPValue(int16_t value, int which) { entry_->SetPValue(record_, value, which); }
GrammarStrings FinePOS_EX::GetGrammarStrings() const { return entry_->GetGrammarStrings(record_); }
void FinePOS_EX::SetGrammarStrings(const GrammarStrings& strings) { entry_->SetGrammarStrings(record_, strings); }
// Passes on the representation's pointer as it comes, null included, where GetGrammarStrings
// returns an object by value.
const GrammarStringFields* FinePOS_EX::PeekGrammarStrings() const { return entry_->PeekGrammarStrings(record_); }
int FinePOS_EX::GetTokenFeatureCount() const { return entry_->GetTokenFeatureCount(record_); }
TokenFeatures FinePOS_EX::GetTokenFeatures() const { return entry_->GetTokenFeatures(record_); }
void FinePOS_EX::SetTokenFeatures(const TokenFeatures& features) { entry_->SetTokenFeatures(record_, features); }
ForwardIterator<Paraphrase_EX> FinePOS_EX::GetParaphrases() const { return entry_->GetParaphrases(record_); }
Paraphrase_EX FinePOS_EX::AddParaphrase() { return entry_->AddParaphrase(record_); }
// `paraphrase` is handed over without checking that it belongs to this record; the representation
// has to deal with a foreign one.
void FinePOS_EX::DeleteParaphrase(const Paraphrase_EX& paraphrase) { entry_->DeleteParaphrase(record_, paraphrase); }

// ---- Paraphrase_EX ----

Paraphrase_EX::Paraphrase_EX(EntryRep_EX* entry, RecordRef record) : entry_(entry), record_(record) {}

bool Paraphrase_EX::IsSameParaphrase(const Paraphrase_EX& other) const {
  // As with FinePOS_EX, the reference alone is not enough: the entries must match too.
  return record_ == other.record_ && GetEntry().IsSameEntry(other.GetEntry());
}

Entry_EX Paraphrase_EX::GetEntry() const { return Entry_EX(entry_.get()); }
// record_ is the paraphrase's own reference, so the representation has to find the record that
// owns it; it cannot be used as a FinePOS_EX reference.
FinePOS_EX Paraphrase_EX::GetFinePOS() const { return entry_->GetFinePOSOfParaphrase(record_); }
bool Paraphrase_EX::GetParaphraseFlag() const { return entry_->GetParaphraseFlag(record_); }
void Paraphrase_EX::SetParaphraseFlag(bool value) { entry_->SetParaphraseFlag(record_, value); }
uint16_t Paraphrase_EX::GetParaphraseValue() const { return entry_->GetParaphraseValue(record_); }
void Paraphrase_EX::SetParaphraseValue(uint16_t value) { entry_->SetParaphraseValue(record_, value); }
std::string Paraphrase_EX::GetParaphraseBaseForm() const { return entry_->GetParaphraseBaseForm(record_); }
void Paraphrase_EX::SetParaphraseBaseForm(const std::string& baseForm) {
  entry_->SetParaphraseBaseForm(record_, baseForm);
}
std::string Paraphrase_EX::GetText() const { return entry_->GetParaphraseText(record_); }
void Paraphrase_EX::SetText(const std::string& text) { entry_->SetParaphraseText(record_, text); }
int16_t Paraphrase_EX::GetTargetPOS() const { return entry_->GetTargetPOS(record_); }
void Paraphrase_EX::SetTargetPOS(int16_t pos) { entry_->SetTargetPOS(record_, pos); }
uint32_t Paraphrase_EX::GetTranslationKey() const { return entry_->GetTranslationKey(record_); }
void Paraphrase_EX::SetTranslationKey(uint32_t key) { entry_->SetTranslationKey(record_, key); }
SemanticSlots Paraphrase_EX::GetSemanticSlots() const { return entry_->GetSemanticSlots(record_); }
void Paraphrase_EX::SetSemanticSlots(const SemanticSlots& slots) { entry_->SetSemanticSlots(record_, slots); }
const SemanticSlots* Paraphrase_EX::PeekSemanticSlots() const { return entry_->PeekSemanticSlots(record_); }
// Feature records are another view of the semantic slots, converted anew at each call. Changing
// the returned records leaves the entry as it was until SetFeatures writes them back.
zr::FeatureRecords Paraphrase_EX::GetFeatures() const { return zr::FeatureRecordsFromSlots(GetSemanticSlots()); }
void Paraphrase_EX::SetFeatures(const zr::FeatureRecords& records) {
  // Replaces the slots as a whole, so to change one record, read them with GetFeatures, edit and
  // write all back. The conversion runs first: if it throws, nothing has been written.
  SetSemanticSlots(zr::SlotsFromFeatureRecords(records));
}
Bits96 Paraphrase_EX::GetParaphraseFeatureSet() const { return entry_->GetParaphraseFeatureSet(record_); }
// Takes the complete set. To add a bit, OR it into the result of GetParaphraseFeatureSet: 0x1 with
// 0x4 added must be passed as 0x5, not as 0x4.
void Paraphrase_EX::SetParaphraseFeatureSet(const Bits96& features) {
  entry_->SetParaphraseFeatureSet(record_, features);
}
// The pointer can be null if the representation returns null, so test it before reading;
// GetParaphraseFeatureSet gives a copy instead.
const Bits96* Paraphrase_EX::PeekParaphraseFeatureSet() const { return entry_->PeekParaphraseFeatureSet(record_); }
std::string Paraphrase_EX::GetParaphraseExtraText() const { return entry_->GetParaphraseExtraText(record_); }
void Paraphrase_EX::SetParaphraseExtraText(const std::string& text) { entry_->SetParaphraseExtraText(record_, text); }
int Paraphrase_EX::GetParaphraseSubclass() const { return entry_->GetParaphraseSubclass(record_); }
void Paraphrase_EX::SetParaphraseSubclass(int value) { entry_->SetParaphraseSubclass(record_, value); }
