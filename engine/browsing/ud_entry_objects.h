// The user-dictionary entry objects of the browsing service: UDStandaloneEntry, a free editable
// entry held in memory (made by NewEntry, Clone and the look-up), and UDLookupResultEntry, an
// entry a look-up found in a user dictionary, read-only but for its learning counts, reading
// through a standalone entry filled from the stored entry group. Also the conversion of an entry group into an entry
// object.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/browsing/lookup_result_entry.h"
#include "engine/userdict/userdict.idl.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

class UDStandaloneEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_UDEntry_EJ>,
                                               zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  UDStandaloneEntry() = default;

  HRESULT Clone(IDispatch** copy) override;
  HRESULT get_SourcePartOfSpeech(BSTR* name) override;
  HRESULT put_SourcePartOfSpeech(BSTR name) override;
  HRESULT get_SourceSubPartOfSpeech(BSTR* name) override;
  HRESULT put_SourceSubPartOfSpeech(BSTR name) override;
  HRESULT get_SourceInflection(BSTR inflection, BSTR* text) override;
  HRESULT put_SourceInflection(BSTR inflection, BSTR text) override;
  HRESULT get_SourceInflectionPattern(BSTR* name) override;
  HRESULT put_SourceInflectionPattern(BSTR name) override;
  HRESULT get_SourceGender(BSTR* name) override;
  HRESULT put_SourceGender(BSTR name) override;
  HRESULT get_SourceDialect(BSTR* name) override;
  HRESULT put_SourceDialect(BSTR name) override;
  HRESULT get_TranslationPartOfSpeech(BSTR* name) override;
  HRESULT put_TranslationPartOfSpeech(BSTR name) override;
  HRESULT get_TranslationSubPartOfSpeech(BSTR* name) override;
  HRESULT put_TranslationSubPartOfSpeech(BSTR name) override;
  HRESULT get_TranslationInflection(BSTR inflection, BSTR* text) override;
  HRESULT put_TranslationInflection(BSTR inflection, BSTR text) override;
  HRESULT get_TranslationInflectionPattern(BSTR* name) override;
  HRESULT put_TranslationInflectionPattern(BSTR name) override;
  HRESULT get_TranslationGender(BSTR* name) override;
  HRESULT put_TranslationGender(BSTR name) override;
  HRESULT get_TranslationDialect(BSTR* name) override;
  HRESULT put_TranslationDialect(BSTR name) override;
  HRESULT get_SemanticSlot(BSTR slotName, VARIANT* atoms) override;
  HRESULT put_SemanticSlot(BSTR slotName, VARIANT atoms) override;
  HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) override;
  HRESULT put_MiscelaneousAttribute(BSTR attributeName, BSTR value) override;
  HRESULT get_PreferredPOS(LONG* preferred) override;
  HRESULT put_PreferredPOS(LONG preferred) override;
  HRESULT get_Postposition(LONG index, BSTR* text) override;
  HRESULT put_Postposition(LONG index, BSTR text) override;

  HRESULT get_DefaultLearningCount(BSTR inflectionName, float* count) override;
  HRESULT get_LearningCount(BSTR inflectionName, float* count) override;
  HRESULT put_LearningCount(BSTR inflectionName, float count) override;
  HRESULT ResetLearningCount(BSTR inflectionName) override;

 private:
  // Calls run one at a time: front ends may call one object from several threads.
  std::mutex lock_;
  std::u16string sourcePOS_;
  std::u16string sourceSubPOS_ = u"Unknown";
  std::u16string sourcePattern_ = u"Unknown";
  std::map<std::u16string, std::u16string> sourceInflections_;
  std::u16string translationPOS_ = u"Unknown";
  std::u16string translationSubPOS_;
  std::u16string translationPattern_ = u"Unknown";
  std::map<std::u16string, std::u16string> translationInflections_;
  std::map<std::u16string, std::vector<std::u16string>> semanticSlots_;
  bool preferred_ = false;
  std::u16string postpositions_[2];
  std::map<std::u16string, float> learningCounts_;
};

// A new standalone entry copied from `source` (null: an empty entry): from an object answering
// IDictionaryLookupResultEntry_UDEntry property by property, else from an IUDEntryGroup. Throws
// E_FAIL for any other object, and the failure of a read.
zr::ComPtr<UDStandaloneEntry> MakeStandaloneEntry(IUnknown* source);

// Writes the fields of a stored entry group into an entry object. Throws E_INVALIDARG for an
// object without IDictionaryLookupResultEntry_UDEntry and for a part of speech outside 1 to 7,
// and the failure of a read or a write (the writes before it stay).
void FillUDEntryFromGroup(IDispatch* entry, IUDEntryGroup* group);

class UDLookupResultEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_UDEntry_EJ>,
                                                 zr::DualImpl<IDictionaryLookupResultEntry>,
                                                 zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  // `group`: the stored entry; `dictionaryName`: the mangled name of its user dictionary;
  // `dictionary`: that dictionary in the dictionary model, with its learning on (learned counts
  // are kept in the entry records of its file).
  UDLookupResultEntry(std::u16string dictionaryName, zr::ComPtr<IUDEntryGroup> group, Dictionary_EX dictionary);

  // The user-dictionary faces: reads of the held entry; every change E_FAIL.
  HRESULT Clone(IDispatch** copy) override;
  HRESULT get_SourcePartOfSpeech(BSTR* name) override;
  HRESULT put_SourcePartOfSpeech(BSTR) override { return E_FAIL; }
  HRESULT get_SourceSubPartOfSpeech(BSTR* name) override;
  HRESULT put_SourceSubPartOfSpeech(BSTR) override { return E_FAIL; }
  HRESULT get_SourceInflection(BSTR inflection, BSTR* text) override;
  HRESULT put_SourceInflection(BSTR, BSTR) override { return E_FAIL; }
  HRESULT get_SourceInflectionPattern(BSTR* name) override;
  HRESULT put_SourceInflectionPattern(BSTR) override { return E_FAIL; }
  HRESULT get_SourceGender(BSTR* name) override;
  HRESULT put_SourceGender(BSTR) override { return E_FAIL; }
  HRESULT get_SourceDialect(BSTR* name) override;
  HRESULT put_SourceDialect(BSTR) override { return E_FAIL; }
  HRESULT get_TranslationPartOfSpeech(BSTR* name) override;
  HRESULT put_TranslationPartOfSpeech(BSTR) override { return E_FAIL; }
  HRESULT get_TranslationSubPartOfSpeech(BSTR* name) override;
  HRESULT put_TranslationSubPartOfSpeech(BSTR) override { return E_FAIL; }
  HRESULT get_TranslationInflection(BSTR inflection, BSTR* text) override;
  HRESULT put_TranslationInflection(BSTR, BSTR) override { return E_FAIL; }
  HRESULT get_TranslationInflectionPattern(BSTR* name) override;
  HRESULT put_TranslationInflectionPattern(BSTR) override { return E_FAIL; }
  HRESULT get_TranslationGender(BSTR* name) override;
  HRESULT put_TranslationGender(BSTR) override { return E_FAIL; }
  HRESULT get_TranslationDialect(BSTR* name) override;
  HRESULT put_TranslationDialect(BSTR) override { return E_FAIL; }
  HRESULT get_SemanticSlot(BSTR slotName, VARIANT* atoms) override;
  HRESULT put_SemanticSlot(BSTR, VARIANT) override { return E_FAIL; }
  HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) override;
  HRESULT put_MiscelaneousAttribute(BSTR, BSTR) override { return E_FAIL; }
  HRESULT get_PreferredPOS(LONG* preferred) override;
  HRESULT put_PreferredPOS(LONG) override { return E_FAIL; }
  HRESULT get_Postposition(LONG index, BSTR* text) override;
  HRESULT put_Postposition(LONG, BSTR) override { return E_FAIL; }

  // The look-up result face: the dictionary name, and the inflections as lists (the held text,
  // or every non-empty source form for "Match Any Inflection").
  HRESULT get_dictionaryName(BSTR* name) override;
  HRESULT get_SourceInflection(BSTR inflection, VARIANT* texts) override;
  HRESULT get_TranslationInflection(BSTR inflection, VARIANT* texts) override;

  // Learning, as for the results of other dictionaries, over the form the inflection name
  // selects; a change is stored in the entry's record and told to the dictionary's watchers.
  HRESULT get_DefaultLearningCount(BSTR inflectionName, float* count) override;
  HRESULT get_LearningCount(BSTR inflectionName, float* count) override;
  HRESULT put_LearningCount(BSTR inflectionName, float count) override;
  HRESULT ResetLearningCount(BSTR inflectionName) override;

  IUDEntryGroup* Group() const;

 private:
  EntryLearning Learning() const;
  // After a learned change: the stored group that replaced the held one (equal to it but for its
  // learning values) becomes the held one.
  void FollowStoredGroup();
  void NotifyChanged();

  std::u16string dictionaryName_;
  Dictionary_EX dictionary_;
  mutable std::mutex groupLock_;
  zr::ComPtr<IUDEntryGroup> group_;
  zr::ComPtr<UDStandaloneEntry> held_;
};
