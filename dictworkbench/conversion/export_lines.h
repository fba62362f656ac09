// The export lines of user-dictionary entries: the 19-field old-format line of the
// English-to-Japanese engine and the Japanese-to-English line, each built from one entry record
// and the schema lists.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/base/schema_lists.h"
#include "idl/browsing.idl.h"
#include "idl/je_entry_features.idl.h"
#include "platform/com/com_ptr.h"

// What an export line reads of one look-up result; the workbench's cached look-up record
// implements it.
class ExportEntryRecord {
 public:
  virtual ~ExportEntryRecord() = default;
  virtual std::u16string SourceText() const = 0;
  virtual std::u16string TranslationText() const = 0;
  virtual std::u16string SourcePartOfSpeech() const = 0;
  virtual std::u16string SourceSubPartOfSpeech() const = 0;
  virtual bool IsPreferredPOS() const = 0;
  // The current learning count of an inflection name; -2.0 when there is none.
  virtual float GetLearningCount(const std::u16string& inflectionName) const = 0;
  // The engine's entry; null for no entry.
  virtual zr::ComPtr<IDictionaryLookupResultEntry> GetEntry() const = 0;
};

// One old-format line, 19 fields and CR LF. The reads of inflected forms, postpositions and the
// inflection pattern fail quietly (empty fields); other failures are thrown as zr::ComError.
std::u16string FormatOldExportLine(const ExportEntryRecord& entry, SchemaLists& lists);

// One Japanese-to-English line, CR LF included; failures are thrown as zr::ComError (E_NOINTERFACE
// for an entry without the features interface whose part of speech has features).
std::u16string FormatJEExportLine(const ExportEntryRecord& entry, SchemaLists& lists);

// The inflected forms of one source inflection name; none when the read fails.
std::vector<std::u16string> SourceFormsOrNone(IDictionaryLookupResultEntry* entry, const std::u16string& name);
// Whether the schema shows the inflection in lists by default (no schema: yes); a failing read is
// thrown as zr::ComError.
bool SourceInflectionShown(IDictionaryBrowsingSchema* schema, const std::u16string& name);

// The weight field of a learning count: six decimals in the C locale; empty for -2.0 (none) and
// for a count that gives "-0.083323".
std::u16string LearningWeightFieldText(float count);

// The schema's semantic atom names (the Japanese-to-English engine's category names).
std::vector<std::u16string> GetSemanticAtomNames(IDictionaryBrowsingSchema* schema);

// Reads the features of a Japanese-to-English entry; every getter throws E_NOINTERFACE when the
// entry lacks the interface and the failing result of a property.
class JEEntryFeaturesPtr {
 public:
  explicit JEEntryFeaturesPtr(IDictionaryLookupResultEntry* entry);

  int16_t Code(HRESULT (IJEEntryFeatures::*get)(SHORT*)) const;
  std::u16string Text(HRESULT (IJEEntryFeatures::*get)(BSTR*)) const;

  std::u16string GetNounPlural() const { return Text(&IJEEntryFeatures::get_NounPlural); }
  std::u16string GetNounHeadPosition() const { return Text(&IJEEntryFeatures::get_NounHeadPosition); }
  std::u16string GetNounSemanticFlags() const { return Text(&IJEEntryFeatures::get_NounSemanticFlags); }
  std::u16string GetVerbEAdv() const { return Text(&IJEEntryFeatures::get_VerbEAdv); }
  std::u16string GetVerbPast() const { return Text(&IJEEntryFeatures::get_VerbPast); }
  std::u16string GetVerbPastParticiple() const { return Text(&IJEEntryFeatures::get_VerbPastParticiple); }
  std::u16string GetAdjectiveComparative() const { return Text(&IJEEntryFeatures::get_AdjectiveComparative); }
  std::u16string GetAdjectiveSuperlative() const { return Text(&IJEEntryFeatures::get_AdjectiveSuperlative); }
  std::u16string GetAdjectiveEAdvLex() const { return Text(&IJEEntryFeatures::get_AdjectiveEAdvLex); }
  std::u16string GetAdverbComparative() const { return Text(&IJEEntryFeatures::get_AdverbComparative); }
  std::u16string GetAdverbSuperlative() const { return Text(&IJEEntryFeatures::get_AdverbSuperlative); }
  std::u16string GetDeterminerComparative() const { return Text(&IJEEntryFeatures::get_DeterminerComparative); }
  std::u16string GetDeterminerSuperlative() const { return Text(&IJEEntryFeatures::get_DeterminerSuperlative); }
  std::u16string GetSuffixPlural() const { return Text(&IJEEntryFeatures::get_SuffixPlural); }

 private:
  IJEEntryFeatures& Features() const;
  zr::ComPtr<IJEEntryFeatures> features_;
};
