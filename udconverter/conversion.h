// Converting a user dictionary of the older format into a new one that a target engine makes and
// fills through its dictionary browsing service: the old file is read here, the new one is
// written only by the engine.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/userdict/userdict.idl.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

namespace wordferry {

// Codes of the reports the converter itself sends to the caller's error interface.
inline constexpr long kOldEntryUnreadable = 9101;     // an entry of the old file was not converted
inline constexpr long kOutputRefused = 9102;          // the output would replace an open dictionary
inline constexpr long kOldDictionaryUnopened = 9103;  // the old file did not open; the reason says why
inline constexpr long kOutputUncreated = 9104;        // the engine made no new file; the reason says why
inline constexpr long kConversionStopped = 9105;      // the run ended before the last entry; the reason says why
inline constexpr long kConverterReportSeverity = 2;   // a warning: the run goes on or simply ends

// The names the browsing service knows a gross part of speech (1 to 7) by; empty for others.
struct PartOfSpeechName {
  std::u16string partOfSpeech;
  std::u16string subPartOfSpeech;
};
PartOfSpeechName PartOfSpeechNames(long grossPOS, long verbSubtype, long prepositionSubtype, long adjectiveSubtype);
std::u16string SourceInflectionName(long grossPOS, int form);
std::u16string TranslationInflectionName(long grossPOS);
// The learning counter (in the list of counters 0, 1, 3, 4) that form `form` takes its count from.
int LearningSlotOfForm(int form);
// The number of postpositions an entry of these codes carries.
int PostpositionCountOf(long grossPOS, long verbSubtype, long adjectiveSubtype);
// The learning count of a form learnt `times` times: each time x becomes x + (1 - x) * 0.0025.
float LearningCountAfter(long times);
// The words of a semantics text, split at ASCII white space; empty when any word is "automatic".
std::vector<std::u16string> SplitSemanticAtoms(std::u16string_view text);

// The fields of one old entry that a conversion uses; texts are as the entry group gives them
// ("automatic" semantics read as empty), forms start with the first non-empty one.
struct OldEntry {
  long grossPOS = 0, verbSubtype = 0, prepositionSubtype = 0, adjectiveSubtype = 0, alwaysUse = 0;
  std::u16string translation, inflectedTranslation;
  std::vector<std::u16string> forms, postpositions;
  long counters[4] = {};  // learning counters 0, 1, 3 and 4
  long flags[4] = {};     // flag words 0 to 3
  std::u16string semantics[3];
};
// Reads an entry group; failed calls throw zr::ComError.
OldEntry ReadOldEntry(IUDEntryGroup* group);

// The old dictionary at `path`, opened (as an existing file) through the process's table of open
// user dictionaries; null when the object has no IUDFile. Failures to open throw zr::ComError.
zr::ComPtr<IUDFile> OpenOldDictionary(std::u16string_view path);

// The semantic slot names of each part of speech, asked of the schema once per part of speech
// (the schema's answers do not change). Failed calls throw zr::ComError.
class SemanticSlotNames {
 public:
  explicit SemanticSlotNames(IDictionaryBrowsingSchema* schema);
  const std::vector<std::u16string>& Of(const std::u16string& partOfSpeech);

 private:
  IDictionaryBrowsingSchema* schema_;
  std::map<std::u16string, std::vector<std::u16string>> names_;
};

// Fills `newEntry`, fresh from NewEntry, from the old entry; false (nothing set) when the gross
// part of speech has no name. Failed calls throw zr::ComError.
bool TransferEntryGroup(IUDEntryGroup* group, IDispatch* newEntry, SemanticSlotNames& slotNames);

// IUserDictImporter2::Convert and CanConvert (see the automation object).
HRESULT ConvertUserDictionary(BSTR origUDPath, BSTR outputUDPath, IDispatch* targetEngine, IDispatch* errorInterface,
                              IDispatch* progressHandler);
HRESULT CanConvertUserDictionary(BSTR origUDPath);

}  // namespace wordferry
