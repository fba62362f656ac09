// Fixtures of the Details pane's tests: result entries with fixed answers, a host that records
// what the pane tells the workbench, and a browsing object that deletes and exports.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/panes/details_deletion.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"

namespace details_testing {

// A look-up result entry of dictionary `dictionary` with fixed inflection patterns.
class FakeResultEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>> {
 public:
  std::u16string dictionary = u"user.dic";
  std::u16string sourcePattern = u"Unknown";
  std::u16string translationPattern = u"Unknown";

  HRESULT get_dictionaryName(BSTR* name) override { return zr::PutBstr(name, dictionary); }
  HRESULT get_SourceInflectionPattern(BSTR* name) override { return zr::PutBstr(name, sourcePattern); }
  HRESULT get_TranslationInflectionPattern(BSTR* name) override { return zr::PutBstr(name, translationPattern); }
};

// A record over a new fake entry, its source text `source`.
inline CachedEntryRef MakeRecord(const std::u16string& source, bool modifiable = true) {
  CachedEntryRef ref = CachedEntryRef::Make(zr::ComPtr<IDispatch>(zr::MakeObject<FakeResultEntry>().Get()));
  ref->sourceText = source;
  ref->dictionaryModifiable = modifiable;
  return ref;
}

inline std::vector<CachedEntryRef> MakeRecords(const std::vector<std::u16string>& sources) {
  std::vector<CachedEntryRef> records;
  for (const std::u16string& source : sources) records.push_back(MakeRecord(source));
  return records;
}

// One cell: the record's source text.
inline std::vector<std::u16string> SourceCell(const CachedEntryRef& record) { return {record->sourceText}; }

class RecordingHost : public DetailsPaneHost {
 public:
  bool newEntry = false;
  std::vector<std::vector<CachedEntryRef>> shown;  // every list the editor was given
  std::vector<std::vector<CachedEntryRef>> deleted;
  int learningNotices = 0;
  zr::ComPtr<IDispatch> browsing;

  bool EditorHoldsNewEntry() override { return newEntry; }
  void ShowEntriesInEditor(const std::vector<CachedEntryRef>& records) override { shown.push_back(records); }
  zr::ComPtr<IDispatch> BrowsingObject() override { return browsing; }
  void EntriesDeleted(const std::vector<CachedEntryRef>& records) override { deleted.push_back(records); }
  void NotifyLearningCountsChanged() override { ++learningNotices; }
};

// A browsing object that deletes entries (failing on call number `failOn`, counted from 1) and
// exports them as their dictionary names, one per line.
class FakeBrowsing : public zr::ComObject<zr::DualImpl<IDictionaryBrowsing_UDEditing>,
                                          zr::DualImpl<IDictionaryBrowsing_ExportImport>> {
 public:
  int failOn = 0;
  int updates = 0;
  int exports = 0;
  std::vector<IDispatch*> deletedEntries;
  std::vector<std::u16string> deletedFrom;

  HRESULT UpdateEntry(BSTR udName, IDispatch* original, IDispatch* replacement, IDispatch* errors) override {
    if (++updates == failOn) return E_ACCESSDENIED;
    if (replacement || errors) return E_INVALIDARG;
    deletedEntries.push_back(original);
    deletedFrom.push_back(zr::BstrText(udName));
    return S_OK;
  }
  HRESULT Export(VARIANT array, IDispatch*, BSTR* text) override {
    ++exports;
    if (array.vt != (VT_ARRAY | VT_DISPATCH)) return E_INVALIDARG;
    LONG upper = -1;
    SafeArrayGetUBound(array.parray, 1, &upper);
    std::u16string lines;
    for (LONG i = 0; i <= upper; ++i) {
      IDispatch* element = nullptr;
      SafeArrayGetElement(array.parray, &i, &element);
      auto entry = zr::ComPtr<IDispatch>::Adopt(element);
      auto result = zr::QueryAs<IDictionaryLookupResultEntry>(entry.Get());
      zr::Bstr name;
      if (result) result->get_dictionaryName(name.ReleaseAndGetAddressOf());
      lines += name.Text() + u"\n";
    }
    if (failOn < 0) return E_OUTOFMEMORY;
    return zr::PutBstr(text, lines);
  }
};

}  // namespace details_testing
