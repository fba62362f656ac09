// Operations that the abstract entry representation answers itself.
#include "engine/dictionary/dictionary_rep.h"

#include "engine/dictionary/dictionary_exceptions.h"

bool EntryRep_EX::GetFinePOSFlag7(RecordRef) const { return false; }

void EntryRep_EX::SetFinePOSFlag7(RecordRef, bool) {
  throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(GetDictionary());
}
