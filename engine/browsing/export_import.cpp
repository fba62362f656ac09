// Export and import of entries as the dictionary exchange document through the browsing object:
// the postpositions and preferred flag of user-dictionary entries, progress reports, and on
// import the completion, validation and storing of each entry with reports of those refused.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/browsing/browsing_manager.h"
#include "engine/browsing/browsing_schema.h"
#include "engine/browsing/browsing_values.h"
#include "engine/browsing/dictionary_watchers.h"
#include "engine/browsing/ud_editing.h"
#include "engine/browsing/ud_entry_objects.h"
#include "engine/dictionary/translation_inflection.h"
#include "engine/userdict/dictionary_entries_xml.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_case_frames.h"
#include "engine/userdict/ud_dictionary.h"
#include "engine/userdict/ud_entry_group.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_grammar_codes.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/xml/dom_document.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::ComPtr;
using zr::ThrowIfFailed;

// The caller's progress object, when it answers ISimpleTranslationProgress. Its failures are
// ignored: progress never stops an export or an import.
class ProgressReports {
 public:
  explicit ProgressReports(IDispatch* progress) : progress_(zr::QueryAs<ISimpleTranslationProgress>(progress)) {}
  void Note(size_t count) {
    if (progress_) progress_->NoteBytesProcessed(static_cast<LONG>(std::min<size_t>(count, 0x7FFFFFFF)));
  }
  void Done() {
    if (progress_) progress_->Done(1);
  }

 private:
  ComPtr<ISimpleTranslationProgress> progress_;
};

// The entry objects of a one-dimensional array; E_INVALIDARG without one.
std::vector<ComPtr<IUnknown>> VariantToEntryList(const VARIANT& array) {
  if (!(array.vt & VT_ARRAY) || (array.vt & VT_BYREF) || !array.parray || SafeArrayGetDim(array.parray) != 1)
    throw zr::ComError(E_INVALIDARG);
  VARTYPE type = VT_EMPTY;
  ThrowIfFailed(SafeArrayGetVartype(array.parray, &type));
  LONG low = 0, high = -1;
  ThrowIfFailed(SafeArrayGetLBound(array.parray, 1, &low));
  ThrowIfFailed(SafeArrayGetUBound(array.parray, 1, &high));
  std::vector<ComPtr<IUnknown>> entries;
  for (LONG i = low; i <= high; ++i) {
    ComPtr<IUnknown> entry;
    if (type == VT_VARIANT) {
      zr::Variant element;
      ThrowIfFailed(SafeArrayGetElement(array.parray, &i, element.ReleaseAndGetAddressOf()));
      const VARIANT& v = *element.Get();
      if (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) entry = ComPtr<IUnknown>(v.punkVal);
    } else if (type == VT_DISPATCH || type == VT_UNKNOWN) {
      IUnknown* raw = nullptr;
      ThrowIfFailed(SafeArrayGetElement(array.parray, &i, &raw));
      entry.Attach(raw);
    } else {
      throw zr::ComError(E_INVALIDARG);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::u16string GroupText(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*get)(BSTR*)) {
  zr::Bstr text;
  ThrowIfFailed((group->*get)(text.ReleaseAndGetAddressOf()));
  return text.Text();
}

LONG GroupNumber(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*get)(LONG*)) {
  LONG value = 0;
  ThrowIfFailed((group->*get)(&value));
  return value;
}

// The number of postpositions an entry of the grammar key takes.
int PostpositionCount(LONG gross, LONG verbSubtype, LONG adjectiveSubtype) {
  if (gross == 4) {
    switch (verbSubtype) {
      case 1:
      case 3:
      case 6:
      case 8:
      case 9: return 1;
      case 2:
      case 4: return 2;
      default: return 0;
    }
  }
  return gross == 1 && adjectiveSubtype == 2 ? 1 : 0;
}

// A document the parser refused: the caller hears why, with the line and column, through its
// error interface (engine code 23 with the words as its argument and summary).
void ReportUnreadableDocument(IDispatch* errorInterface, const std::u16string& text) {
  auto errors = zr::QueryAs<ITranslationError>(errorInterface);
  if (!errors) return;
  zr::Variant arg, empty2, empty3, empty4;
  V_VT(arg.Get()) = VT_BSTR;
  V_BSTR(arg.Get()) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  const zr::Bstr summary{text};
  errors->LogError(3, 23, *arg.Get(), *empty2.Get(), *empty3.Get(), *empty4.Get(), summary.Get());
}

}  // namespace

class DictionaryBrowsingManager::MyExporter final : public DictionaryEntriesExporter {
 public:
  MyExporter(IUnknown* schema, IDispatch* progress) : DictionaryEntriesExporter(schema), progress_(progress) {}

  std::u16string WriteEntryContents(IDictionaryLookupResultEntry* entry, unsigned depth) override {
    return DictionaryEntriesExporter::WriteEntryContents(entry, depth) + WriteUDEntryExtras(entry, depth);
  }
  void OnEntryExported(size_t handled) override { progress_.Note(handled); }

  // The postposition elements of an entry of this engine's user dictionaries.
  virtual std::u16string WriteUDEntryExtras(IDictionaryLookupResultEntry* entry, unsigned depth) {
    auto ej = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry_EJ>(entry);
    if (!ej) return {};
    std::u16string lines;
    for (LONG i = 0; i < 2; ++i) {
      zr::Bstr text;
      ThrowIfFailed(ej->get_Postposition(i, text.ReleaseAndGetAddressOf()));
      if (text.Text().empty()) continue;
      lines += Indent(depth) + TextElement(i == 0 ? u"Postposition1" : u"Postposition2", text.Text()) + kXmlLineEnd;
    }
    return lines;
  }

 private:
  ProgressReports progress_;
};

class DictionaryBrowsingManager::MyImporter final : public DictionaryEntriesImporter {
 public:
  MyImporter(IUnknown* browsing, std::u16string name, ComPtr<IUDFile> file, IDispatch* errorInterface,
             IDispatch* progress)
      : DictionaryEntriesImporter(browsing),
        name_(std::move(name)),
        file_(std::move(file)),
        errors_(errorInterface),
        progress_(progress) {}

  void ImportEntryChild(IDispatch* entry, IXMLDOMNode* child) override {
    const std::u16string name = NameOf(child);
    if (name.starts_with(u"Postposition")) {
      zr::Bstr text{TextOf(child)};
      auto ej = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry_EJ>(entry);
      if (!ej) return;
      if (name == u"Postposition1") ThrowIfFailed(ej->put_Postposition(0, text.Get()));
      if (name == u"Postposition2") ThrowIfFailed(ej->put_Postposition(1, text.Get()));
    } else if (name.starts_with(u"PreferredPOS")) {
      if (auto ud = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry)) ThrowIfFailed(ud->put_PreferredPOS(1));
    } else {
      DictionaryEntriesImporter::ImportEntryChild(entry, child);
    }
  }

  void OnImportProgress(size_t characters) override { progress_.Note(characters); }

  // Refused as an entry with characters the engine cannot take (record error 4, engine code 105).
  void RefuseEntry(IDispatch* entry, const std::string& why) override {
    if (errors_) ReportEntryGroupError(errors_.Get(), entry, 0, 4, 0, why.c_str());
  }

  void AcceptEntry(IDispatch* entry) override {
    try {
      const ComPtr<IUDEntryGroup> group = MakeEntryGroup(BuildUDRecord(entry, errors_.Get()));
      CompleteImportedEntry(group.Get(), entry);
      if (group->Validate(errors_.Get(), entry) != S_OK) return;  // reported by the validation
      ComPtr<IUDEntryBidirectionalIterator> at;
      ThrowIfFailed(file_->AddEntry(group.Get(), at.GetAddressOf()));
      LearnImportedCounts(at.Get(), entry);
    } catch (const zr::ComError& error) {
      if (error.Result() == UD_E_ENTRY_EXISTS) {
        if (errors_) ReportEntryGroupError(errors_.Get(), entry, 0, 25, 0, nullptr);
        return;
      }
      ReportNotSaved(entry);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      // A failure without a COM result (from below the file's interface) costs the entry all the
      // same: the user hears of it as of any entry that was not saved, and the import goes on.
      ReportNotSaved(entry);
    }
  }

  // An entry the dictionary did not take: a special entry is of a part of speech user
  // dictionaries refuse, any other one could not be saved.
  void ReportNotSaved(IDispatch* entry) {
    if (!errors_) return;
    std::u16string pos;
    if (auto ud = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry)) {
      zr::Bstr text;
      if (SUCCEEDED(ud->get_SourcePartOfSpeech(text.ReleaseAndGetAddressOf()))) pos = text.Text();
    }
    ReportEntryGroupError(errors_.Get(), entry, 0, pos == u"Special" ? 26 : 27, 0, nullptr);
  }

  // Clears the inflection pattern when the Japanese needs no choice of one, and gives a verb or
  // adjective that lacks a postposition it takes the first particle of its list (a warning).
  void CompleteImportedEntry(IUDEntryGroup* group, IDispatch* entry) {
    const LONG gross = GroupNumber(group, &IUDEntryGroup::get_GrossPOS);
    const LONG verb = GroupNumber(group, &IUDEntryGroup::get_VerbSubtype);
    const LONG preposition = GroupNumber(group, &IUDEntryGroup::get_PrepositionSubtype);
    const LONG adjective = GroupNumber(group, &IUDEntryGroup::get_AdjectiveSubtype);
    if (gross == 1 || gross == 4 || gross == 6 || gross == 7) {
      const std::string word = WCharsToSJISString(GroupText(group, &IUDEntryGroup::get_Translation).c_str());
      int ambiguity = 0;
      zr::CandidateBuffers candidates{};
      const uint16_t status = zr::AnalyzeTranslationCandidates(
          &ambiguity, &candidates, LookupUDGrammarCode(gross, verb, preposition, adjective), word.c_str());
      if (status == zr::kInflectionOk && ambiguity == 0) {
        zr::Bstr empty{u""};
        if (auto ud = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry))
          ThrowIfFailed(ud->put_TranslationInflectionPattern(empty.Get()));
        ThrowIfFailed(group->put_InflectedTranslation(empty.Get()));
      }
    }
    for (LONG i = 0; i < PostpositionCount(gross, verb, adjective); ++i) {
      zr::Bstr text;
      ThrowIfFailed(group->get_Postposition(i, text.ReleaseAndGetAddressOf()));
      if (!text.Text().empty()) continue;
      const std::vector<std::string>& particles = ChooseParticleList({gross, 0, verb, preposition, adjective});
      if (particles.empty()) continue;
      zr::Bstr first{SJISToWString(particles.front().c_str())};
      ThrowIfFailed(group->put_Postposition(i, first.Get()));
      if (errors_) ReportEntryGroupError(errors_.Get(), entry, 12, 24, 0, nullptr);
    }
  }

  // The document holds learning counts as a look-up result shows them, the entry's default
  // included, and the entry object carried their signed squares: the stored entry is given the
  // weights under which its result shows the document's counts again.
  void LearnImportedCounts(IUDEntryBidirectionalIterator* at, IDispatch* entry) {
    auto counts = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(entry);
    auto ud = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry);
    if (!counts || !ud || !at) return;
    zr::Bstr pos;
    ThrowIfFailed(ud->get_SourcePartOfSpeech(pos.ReleaseAndGetAddressOf()));
    ComPtr<UDLookupResultEntry> stored;
    for (const std::u16string& name : SourceInflectionNamesFor(pos.Text())) {
      zr::Bstr n{name};
      float square = 0;
      ThrowIfFailed(counts->get_LearningCount(n.Get(), &square));
      if (square == 0) continue;
      if (!stored) {
        if (view_.IsNull()) {
          view_ = Dictionary_EX(new DictionaryRep_EX_50UserDict(file_.Get(), true));
          EnableUserDictionaryLearning(view_, true);
        }
        ComPtr<IUDEntryGroup> group;
        ThrowIfFailed(at->GetCurrent(group.GetAddressOf()));
        stored = zr::MakeObject<UDLookupResultEntry>(name_, group, view_);
      }
      ThrowIfFailed(stored->put_LearningCount(n.Get(), CountOfLinear(square)));
    }
  }

 private:
  std::u16string name_;
  ComPtr<IUDFile> file_;
  ComPtr<IDispatch> errors_;
  ProgressReports progress_;
  Dictionary_EX view_;  // the dictionary in the dictionary model, made for the first learned count
};

HRESULT DictionaryBrowsingManager::Export(VARIANT arrayOfEntries, IDispatch* progressInterface, BSTR* exportText) {
  if (!exportText) return E_POINTER;
  *exportText = nullptr;
  return Guarded([&] {
    const std::vector<ComPtr<IUnknown>> entries = VariantToEntryList(arrayOfEntries);
    auto schema = zr::MakeObject<DictionaryBrowsingSchema>();
    MyExporter exporter(static_cast<IDictionaryBrowsingSchema*>(schema.Get()), progressInterface);
    zr::Bstr text{exporter.ExportEntries(entries)};
    if (!text.Get()) return E_OUTOFMEMORY;
    ProgressReports(progressInterface).Done();
    *exportText = text.Detach();
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::Import(BSTR dictionaryName, BSTR importText, IDispatch* progressInterface,
                                          IDispatch* errorInterface) {
  return Guarded([&] {
    const BrowsedDictionary d = FindDictionary(zr::BstrText(dictionaryName));
    if (!d.IsUserDictionary()) return E_INVALIDARG;
    MyImporter importer(static_cast<IDictionaryBrowsing_ExportImport*>(this), d.name, d.userFile, errorInterface,
                        progressInterface);
    try {
      importer.LoadFromText(std::u16string_view(importText ? importText : u"", SysStringLen(importText)));
    } catch (const zr::ComError& failure) {
      if (failure.Result() != XML_E_NOT_WELL_FORMED) throw;
      // Said in words to the error interface and, with the failing result, as the call's error
      // information.
      const std::string text = std::string("the exchange document cannot be read: ") + failure.what();
      ReportUnreadableDocument(errorInterface, zr::Utf8ToUtf16(text));
      throw zr::ComError(XML_E_NOT_WELL_FORMED, text);
    }
    ProgressReports(progressInterface).Done();
    // Other browsing objects over the dictionary show its entries again.
    NotifyDictionaryChanged(d.name, nullptr, nullptr);
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::get_FileSuffix(BSTR* suffix) { return Answer(suffix, u".xml"); }
