// Operations that the abstract entry representation and the dictionary view base answer
// themselves.
#include "engine/dictionary/dictionary_rep.h"

#include "engine/dictionary/dictionary_exceptions.h"

// Fallbacks for entry kinds that store no seventh flag and for view dictionaries: reads give a
// harmless default, while edits and enumeration end in an exception carrying a dictionary handle.
bool EntryRep_EX::GetFinePOSFlag7(RecordRef) const { return false; }

void EntryRep_EX::SetFinePOSFlag7(RecordRef, bool) {
  throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(GetDictionary());
}

void DictionaryViewRep::Refuse() const {
  // The handle constructor takes a non-const pointer, hence the cast; Refuse itself changes
  // nothing in the view.
  throw NotSupportedOnDictionary<Dictionary_EX>(Dictionary_EX(const_cast<DictionaryViewRep*>(this)));
}

void DictionaryViewRep::SetDictionaryID(int16_t) { Refuse(); }
void DictionaryViewRep::SetFieldSet(const Bits96&) { Refuse(); }
// No return value is needed here because Refuse is [[noreturn]].
BidirectionalIterator<Entry_EX> DictionaryViewRep::Begin() { Refuse(); }
BidirectionalIterator<Entry_EX> DictionaryViewRep::End() { Refuse(); }
BidirectionalIterator<Entry_EX> DictionaryViewRep::Find(const Entry_EX&) { Refuse(); }
Entry_EX DictionaryViewRep::AddEntry(const std::string&) { Refuse(); }
void DictionaryViewRep::DeleteEntry(const Entry_EX&) { Refuse(); }
