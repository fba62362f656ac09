// The dictionary browsing object: one per IDictionaryBrowsingFinder::GetDictionaryBrowsingInterface
// call, over the preferences object it was given. It answers look-ups, the editor's ProgID,
// dictionary information, user-dictionary editing, learning resets, inflection help and change
// watchers. It keeps the dictionaries the preferences list open while it lives (user dictionaries
// included, so a run of edits does not reopen and reindex the file for each one), and opens them
// again when the list of names changes. Calls arrive on any thread at once.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/browsing/browsed_dictionaries.h"
#include "engine/browsing/dictionary_watchers.h"
#include "engine/browsing/ud_batch_editing.idl.h"
#include "engine/dictionary/dictionary_interfaces.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

class DictionaryBrowsingManager
    : public zr::ComObject<
          zr::DualImpl<IDictionaryBrowsing_Lookup>, zr::DualImpl<IDictionaryBrowsing_EntryDetailsView>,
          zr::DualImpl<IDictionaryBrowsing_DictionaryInfo>, zr::DualImpl<IDictionaryBrowsing_UDEditing>,
          zr::DualImpl<IDictionaryBrowsing_Learning>, zr::DualImpl<IDictionaryBrowsing_InflectionHelper>,
          zr::DualImpl<IDictionaryBrowsing_DictionaryWatcher>, zr::DualImpl<IDictionaryBrowsing_EJUDEditorHelper>,
          zr::DualImpl<IDictionaryBrowsing_ExportImport>, zr::DualImpl<IDictionaryBrowsing_UDBatchEditing>> {
 public:
  // `preferences` is not null.
  DictionaryBrowsingManager(std::shared_ptr<const BrowsingDictionarySource> source, IDispatch* preferences);
  // Ends the batches still open (their flush failures go unreported).
  ~DictionaryBrowsingManager() override;

  // IDictionaryBrowsing (every facet)
  HRESULT get_TranslationPreferencesObject(IDispatch** preferences) override;
  HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) override;

  // IDictionaryBrowsing_Lookup
  HRESULT get_SupportedLookupOns(VARIANT* names) override;
  HRESULT get_SupportedLookupModes(VARIANT* names) override;
  HRESULT get_SupportedLookupPOSes(VARIANT* names) override;
  HRESULT Lookup(BSTR text, BSTR lookupOn, BSTR lookupMode, BSTR lookupPOS, IDispatch* lookupResultCallback) override;

  // IDictionaryBrowsing_EntryDetailsView
  HRESULT get_EditorProgID(BSTR* progID) override;

  // IDictionaryBrowsing_DictionaryInfo: E_INVALIDARG for a name the preferences do not list,
  // E_NOTIMPL for a dictionary that cannot tell.
  HRESULT get_NumberOfEntries(BSTR dictionaryName, ULONG* count) override;
  HRESULT get_FileSize(BSTR dictionaryName, ULONG* size) override;
  HRESULT get_Modifiable(BSTR dictionaryName, LONG* modifiable) override;

  // IDictionaryBrowsing_UDEditing
  HRESULT CreateNewUserDictionary(BSTR fileName) override;
  HRESULT NewEntry(IDispatch** udEntry) override;
  HRESULT ValidateEntry(IDispatch* udEntry, IDispatch* udEntryErrorInterface) override;
  HRESULT UpdateEntry(BSTR udName, IDispatch* origUDEntry, IDispatch* newUDEntry,
                      IDispatch* udEntryErrorInterface) override;

  // IDictionaryBrowsing_Learning
  HRESULT get_ResetAllWeightsAvailable(BSTR dictName, LONG* available) override;
  HRESULT ResetAllWeights(BSTR dictName) override;

  // IDictionaryBrowsing_InflectionHelper
  HRESULT CreateInflection(BSTR originalWord, BSTR inflection, BSTR* inflected) override;
  // The part of speech the word's ending suggests ("Noun" when none does) and, when the word
  // looks inflected, its base form (null otherwise).
  HRESULT POSGuess(BSTR originalWord, BSTR* guessedPOS, BSTR* guessedBaseForm) override;

  // IDictionaryBrowsing_EJUDEditorHelper: E_INVALIDARG for a name outside its table; nothing is
  // stored then.
  HRESULT GetKanaPostpositionMenuForPOS(BSTR pos, BSTR verbSubType, BSTR prepositionType, BSTR adjSubtype,
                                        VARIANT* menuItemName) override;
  HRESULT GetJPOSMenu(BSTR pos, BSTR verbSubType, BSTR prepositionType, BSTR adjSubtype, BSTR japanese,
                      JPOSChoices* jposChoice, VARIANT* choiceBuf) override;

  // IDictionaryBrowsing_DictionaryWatcher
  HRESULT AddDictionaryWatcher(IDispatch* changeWatcher) override;
  HRESULT RemoveDictionaryWatcher(IDispatch* changeWatcher) override;

  // IDictionaryBrowsing_ExportImport. Export writes entry objects (a one-dimensional array of
  // VT_DISPATCH or VT_UNKNOWN, or of VARIANTs holding them) as the exchange document. Import reads
  // one into the named user dictionary, storing each entry in one step of the file; refused
  // entries are reported and passed over. No lock of this object is held while the caller's
  // progress and error objects are called, so a caller that dies mid-import leaves the entries
  // stored so far, none half-written.
  HRESULT Export(VARIANT arrayOfEntries, IDispatch* progressInterface, BSTR* exportText) override;
  HRESULT Import(BSTR dictionaryName, BSTR importText, IDispatch* progressInterface,
                 IDispatch* errorInterface) override;
  HRESULT get_FileSuffix(BSTR* suffix) override;

  // IDictionaryBrowsing_UDBatchEditing
  HRESULT BeginBatch(BSTR udName) override;
  HRESULT EndBatch(BSTR udName) override;

  // The dictionary whose mangled name is `name` (exact comparison); throws E_INVALIDARG.
  BrowsedDictionary FindDictionary(const std::u16string& name) const;

 private:
  class MyExporter;
  class MyImporter;
  using InfoCapability = Dictionary_EX::MiscelaneousDictionaryInfoInterface_;
  // The answer of a user dictionary's file object or of a compiled dictionary's information
  // capability (E_NOTIMPL without one) for the named dictionary.
  template <class FromFile, class FromCapability>
  HRESULT AnswerInfo(BSTR dictionaryName, FromFile fromFile, FromCapability fromCapability);
  // The dictionaries the preferences list, opened once per list of names; throws as the source.
  SharedDictionaries Dictionaries() const;

  const std::shared_ptr<const BrowsingDictionarySource> source_;
  const zr::ComPtr<IDispatch> preferences_;
  const std::shared_ptr<void> serverHold_;
  const std::shared_ptr<WatcherList> watchers_;
  mutable std::mutex openedLock_;  // guards the two members below
  mutable std::vector<std::u16string> openedNames_;
  mutable SharedDictionaries opened_;
  std::mutex batchLock_;                                        // guards batches_
  std::multimap<std::u16string, zr::ComPtr<IUDFile>> batches_;  // open batches by dictionary name
};

// The inflection code of the English inflection generator for an inflection name; 2 (singular)
// for a name it does not know.
int InflectionCodeFromName(std::u16string_view name);
