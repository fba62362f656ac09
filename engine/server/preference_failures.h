// Failures of opening a preference set, and the one report of any engine failure to the
// caller's error interface.
#pragma once

#include <string>

#include "engine/server/translation_error_helper.h"

// Raised while the dictionaries of a preference set are opened; each ends the opening.
struct NoSystemDictionarySpecified {};
struct TooManySystemDictionariesSpecified {};
struct MoreThanOneTDWithSameIDSpecified {};
struct UseLearningButNoLearningDirectorySpecified {};
struct LearningDirectoryNotFullPath {
  std::u16string directory;
};

// Reports the exception being handled (call it only inside a catch block) with the engine's
// error table, the one table of preference validation, dictionary opening and translations:
// a user cancel as warning 7; a zr::ComError as error 13 (FailureAlreadyReported is not
// reported again); CorruptDictionary as 6 and OldUnsupportedFormatDictionary as 4, with the
// dictionary's name; a missing grammar, semantic or transfer table as 21 with its path and a damaged
// one as 23 with the loader's words; a file not found as 1 and any other file error as 2, with the file's name; the
// failures above as 11, 12, 18, 17 and 26; a text too long for one chain's token serials as 23; exhausted memory as 15;
// anything else as 9999. A failure while reporting is swallowed.
void ReportEngineFailure(ITranslationErrorHelper& errors);

// What a synchronous service of the engine does with the exception being handled (call it only
// inside a catch block): reports it as ReportEngineFailure does, except that a thrown
// E_ALREADY_REPORTED has been reported already, and answers E_ABORT for a user cancel,
// E_OUTOFMEMORY for exhausted memory, a thrown HRESULT as it is (E_FAIL for
// E_ALREADY_REPORTED), and E_FAIL for anything else.
HRESULT ReportServiceFailure(ITranslationErrorHelper& errors);
