// User-dictionary editing through the browsing service: an entry object turned into a
// user-dictionary record (with reports of unknown subtypes), the making of a new user-dictionary
// file, and the change of one stored entry.
#pragma once

#include <string>

#include "engine/userdict/ud_entry.h"
#include "engine/userdict/userdict.idl.h"
#include "platform/com/unknown.h"

// The record of an entry object (IDictionaryLookupResultEntry_UDEntry); an object without that
// interface gives an empty record. Throws E_INVALIDARG for a part of speech outside the table and
// for an unknown subtype (reported to `errorInterface`, may be null), E_NOINTERFACE for a verb or
// adjective without IDictionaryLookupResultEntry_UDEntry_EJ, and the failure of any read.
UDEntryInOSS_EX BuildUDRecord(IDispatch* entry, IDispatch* errorInterface);

// Makes a new, empty user dictionary at `fileName`, which must end in ".zruej" (any letter
// case). The path is made canonical first; a file of that name that is open in this process is
// refused (STG_E_SHAREVIOLATION), and the new file is made exclusively, so an existing file is
// replaced only after it has been removed here while closed. Throws the failure.
void CreateNewUserDictionaryFile(const std::u16string& fileName);

// Changes one stored entry of `file`: deletes `oldEntry`, adds `newEntry`, or replaces the first
// by the second in one step of the file (nothing changes when the new entry is refused). A
// refused new entry is reported to `errorInterface` (code 153 as an error when invalid, 152 as a
// warning when an equal entry is stored). Throws the failure.
void UpdateUserDictionaryEntry(IUDFile* file, IDispatch* oldEntry, IDispatch* newEntry, IDispatch* errorInterface);
