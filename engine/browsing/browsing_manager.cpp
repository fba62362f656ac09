// The dictionary browsing object.
#include "engine/browsing/browsing_manager.h"

#include <utility>

#include "engine/browsing/browsing_schema.h"
#include "engine/browsing/browsing_values.h"
#include "engine/browsing/dictionary_lookup.h"
#include "engine/browsing/editor_menus.h"
#include "engine/browsing/ud_editing.h"
#include "engine/browsing/ud_entry_objects.h"
#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/dictionary/generic_entries.h"
#include "engine/userdict/ud_entry_group.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_grammar_codes.h"
#include "platform/com/com_values.h"

namespace {

using zr::BstrText;
using zr::ComPtr;

}  // namespace

// Serves the browsing calls of one client over one preferences object. A call that names a
// dictionary usually goes through FindDictionary, which searches the list that Dictionaries
// caches, and then works on the user dictionary's file object or on an interface of the compiled
// dictionary. Guarded wraps much of this work, so that helpers can throw while the caller gets an
// HRESULT. The cached list and the open batches each have their own lock, and a batch must be
// begun before it can be ended under the same name.
int InflectionCodeFromName(std::u16string_view name) {
  static constexpr std::pair<std::u16string_view, int> kCodes[] = {
      {u"Adjective Base Form", 0},
      {u"Adverb Base Form", 1},
      {u"Singular", 2},
      {u"Plural", 3},
      {u"Infinitive", 4},
      {u"Past", 5},
      {u"3rd Person", 6},
      {u"Present Participle", 7},
      {u"Past Participle", 8},
      {u"Conjunction Base Form", 19},
      {u"Preposition Base Form", 21},
      {u"Prepositional Phrase Base Form", 22},
      {u"Adjective Comparitive", 23},
      {u"Adjective Superlative", 24},
  };
  for (const auto& [text, code] : kCodes)
    if (text == name) return code;
  // Names are compared exactly, so "plural" matches no row and yields 2 just as an unknown name
  // does; the caller gets a singular form and no error.
  return 2;
}

// The initializers after the first read source_ and preferences_, not the parameters, because
// source has been moved from by then; these two members must therefore stay declared ahead of
// serverHold_ and watchers_. The watcher list's callback holds its own copies of both and no
// pointer to this object, so the list can be shared without keeping the manager alive.
DictionaryBrowsingManager::DictionaryBrowsingManager(std::shared_ptr<const BrowsingDictionarySource> source,
                                                     IDispatch* preferences)
    : source_(std::move(source)),
      preferences_(preferences),
      serverHold_(source_->HoldServer()),
      watchers_(WatcherList::Create(
          [source = source_, preferences = preferences_] { return source->Names(preferences.Get()); })) {}

// batches_ has one element for each begin not yet ended, so a name begun twice is ended twice
// here.
DictionaryBrowsingManager::~DictionaryBrowsingManager() {
  for (auto& [name, file] : batches_)
    if (auto* object = dynamic_cast<UDFile*>(file.Get())) object->EndBatch();
}

// The names are read afresh on each call and compared with those of the cached list, order
// included: going from {A, B} to {B, A} opens everything again, as does adding C. Opening happens
// under openedLock_, so threads that arrive together do not open the same list twice.
SharedDictionaries DictionaryBrowsingManager::Dictionaries() const {
  std::vector<std::u16string> names = source_->Names(preferences_.Get());
  std::lock_guard hold(openedLock_);
  if (!opened_ || names != openedNames_) {
    // Should Open throw, neither opened_ nor openedNames_ has changed yet, and the next call
    // compares and tries again. Storing the names first would pass the old list off as the new
    // one.
    opened_ = std::make_shared<const std::vector<BrowsedDictionary>>(source_->Open(preferences_.Get()));
    openedNames_ = std::move(names);
  }
  return opened_;
}

// When a name is listed twice the first one wins. The result is a copy of the element, so its
// ComPtr holds its own reference to a user dictionary's file.
BrowsedDictionary DictionaryBrowsingManager::FindDictionary(const std::u16string& name) const {
  for (const BrowsedDictionary& d : *Dictionaries())
    if (d.name == name) return d;
  throw zr::ComError(E_INVALIDARG);
}

// The temporary ComPtr takes a reference of its own and Detach passes it to the caller, who must
// release it; preferences_ keeps its reference.
HRESULT DictionaryBrowsingManager::get_TranslationPreferencesObject(IDispatch** preferences) {
  if (!preferences) return E_POINTER;
  *preferences = ComPtr<IDispatch>(preferences_).Detach();
  return S_OK;
}

HRESULT DictionaryBrowsingManager::get_DictionaryBrowsingSchema(IDispatch** schema) {
  if (!schema) return E_POINTER;
  *schema = static_cast<IDictionaryBrowsingSchema*>(zr::MakeObject<DictionaryBrowsingSchema>().Detach());
  return S_OK;
}

HRESULT DictionaryBrowsingManager::get_SupportedLookupOns(VARIANT* names) {
  return NameListToVariant({u"SourceText", u"TranslationText", u"AnyText"}, names);
}
HRESULT DictionaryBrowsingManager::get_SupportedLookupModes(VARIANT* names) {
  return NameListToVariant({u"StartsWith", u"EndsWith", u"ExactMatch", u"RoughMatch", u"AllEntries"}, names);
}
HRESULT DictionaryBrowsingManager::get_SupportedLookupPOSes(VARIANT* names) {
  NameList list = {u"AnyPOS"};
  const NameList& pos = PartOfSpeechNames();
  // Dropping the last element relies on "Special" being the final row of the table behind
  // PartOfSpeechNames. A row added after it would be dropped instead, and "Special" would be
  // offered as a filter. Today the answer is "AnyPOS" and seven parts of speech.
  list.insert(list.end(), pos.begin(), pos.end() - 1);  // "Special" is no filter
  return NameListToVariant(list, names);
}

// The search receives the source and the preferences, not the list cached here, and a server token
// of its own, so the engine keeps running for it even after this object is released.
HRESULT DictionaryBrowsingManager::Lookup(BSTR text, BSTR lookupOn, BSTR lookupMode, BSTR lookupPOS,
                                          IDispatch* lookupResultCallback) {
  return StartLookup(source_, preferences_, ComPtr<IDispatch>(lookupResultCallback),
                     {BstrText(text), BstrText(lookupOn), BstrText(lookupMode), BstrText(lookupPOS)},
                     source_->HoldServer());
}

HRESULT DictionaryBrowsingManager::get_EditorProgID(BSTR* progID) {
  return Answer(progID, u"ZRDictEntryEditor_EJ.Application.2");
}

// The two callables differ in shape: fromFile returns an HRESULT that is passed on as it is, while
// fromCapability only stores its value and success is answered for it. Both run inside Guarded, so
// either may throw.
template <class FromFile, class FromCapability>
HRESULT DictionaryBrowsingManager::AnswerInfo(BSTR dictionaryName, FromFile fromFile, FromCapability fromCapability) {
  return Guarded([&] {
    const BrowsedDictionary d = FindDictionary(BstrText(dictionaryName));
    if (d.IsUserDictionary()) return fromFile(*d.userFile.Get());
    auto* info = dynamic_cast<InfoCapability*>(d.dictionary.GetInterface("MiscelaneousDictionaryInfoInterface"));
    if (!info) return E_NOTIMPL;
    fromCapability(*info);
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::get_NumberOfEntries(BSTR dictionaryName, ULONG* count) {
  if (!count) return E_POINTER;
  return AnswerInfo(
      dictionaryName,
      [&](IUDFile& file) {
        LONG n = 0;
        const HRESULT hr = file.GetEntryCount(&n);
        // The caller's count is written only on success; after a failure it keeps its earlier
        // value.
        if (SUCCEEDED(hr)) *count = static_cast<ULONG>(n);
        return hr;
      },
      [&](InfoCapability& info) { *count = static_cast<ULONG>(info.NumberOfEntries()); });
}

HRESULT DictionaryBrowsingManager::get_FileSize(BSTR dictionaryName, ULONG* size) {
  if (!size) return E_POINTER;
  return AnswerInfo(
      dictionaryName,
      [&](IUDFile& file) {
        LONG n = 0;
        const HRESULT hr = file.GetFileSize(&n);
        if (SUCCEEDED(hr)) *size = static_cast<ULONG>(n);
        return hr;
      },
      [&](InfoCapability& info) { *size = static_cast<ULONG>(info.FileSize()); });
}

HRESULT DictionaryBrowsingManager::get_Modifiable(BSTR dictionaryName, LONG* modifiable) {
  if (!modifiable) return E_POINTER;
  return AnswerInfo(
      dictionaryName, [&](IUDFile& file) { return file.IsModifiable(modifiable); },
      [&](InfoCapability& info) { *modifiable = info.Modifiable() ? 1 : 0; });
}

HRESULT DictionaryBrowsingManager::CreateNewUserDictionary(BSTR fileName) {
  return Guarded([&] {
    CreateNewUserDictionaryFile(BstrText(fileName));
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::NewEntry(IDispatch** udEntry) {
  if (!udEntry) return E_POINTER;
  *udEntry = static_cast<IDictionaryLookupResultEntry_UDEntry_EJ*>(zr::MakeObject<UDStandaloneEntry>().Detach());
  return S_OK;
}

HRESULT DictionaryBrowsingManager::ValidateEntry(IDispatch* udEntry, IDispatch* udEntryErrorInterface) {
  return Guarded([&] {
    // No dictionary is looked up: the record is built from the entry object alone and wrapped in a
    // group just for this check. The error object goes to both steps, the building and the
    // validation.
    const ComPtr<IUDEntryGroup> group = MakeEntryGroup(BuildUDRecord(udEntry, udEntryErrorInterface));
    return group->Validate(udEntryErrorInterface, udEntry);
  });
}

HRESULT DictionaryBrowsingManager::UpdateEntry(BSTR udName, IDispatch* origUDEntry, IDispatch* newUDEntry,
                                               IDispatch* udEntryErrorInterface) {
  return Guarded([&] {
    const std::u16string name = BstrText(udName);
    const BrowsedDictionary d = FindDictionary(name);
    if (!d.IsUserDictionary()) return E_INVALIDARG;
    UpdateUserDictionaryEntry(d.userFile.Get(), origUDEntry, newUDEntry, udEntryErrorInterface);
    // Watchers hear of the change only after the update has returned; when it throws, this line is
    // skipped and Guarded answers the failure.
    NotifyDictionaryChanged(name, origUDEntry, newUDEntry);
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::BeginBatch(BSTR udName) {
  return Guarded([&] {
    const std::u16string name = BstrText(udName);
    const BrowsedDictionary d = FindDictionary(name);
    // A compiled dictionary has a null userFile, for which dynamic_cast gives null, so it is
    // refused here with E_INVALIDARG. A name that is not listed has already thrown in
    // FindDictionary.
    auto* object = dynamic_cast<UDFile*>(d.userFile.Get());
    if (!object) return E_INVALIDARG;
    // Beginning the batch and recording it happen under one lock, so an EndBatch on another thread
    // cannot find the batch begun but missing from the table. The stored pointer also makes sure
    // the same file object is ended later, even if the preferences have changed meanwhile.
    std::lock_guard hold(batchLock_);
    if (const HRESULT hr = object->BeginBatch(); FAILED(hr)) return hr;
    batches_.emplace(name, d.userFile);
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::EndBatch(BSTR udName) {
  return Guarded([&] {
    zr::ComPtr<IUDFile> file;
    {
      std::lock_guard hold(batchLock_);
      auto open = batches_.find(BstrText(udName));
      if (open == batches_.end()) return E_UNEXPECTED;
      // The pointer is moved out before the element is erased, which keeps the file object alive
      // once the lock is released. The file's own EndBatch then runs without batchLock_, so its
      // work does not hold up batches of other dictionaries.
      file = std::move(open->second);
      batches_.erase(open);
    }
    // The static_cast holds because BeginBatch stores a file only after its dynamic_cast to UDFile
    // has succeeded.
    return static_cast<UDFile*>(file.Get())->EndBatch();
  });
}

HRESULT DictionaryBrowsingManager::get_ResetAllWeightsAvailable(BSTR dictName, LONG* available) {
  if (!available) return E_POINTER;
  *available = 0;
  try {
    const BrowsedDictionary d = FindDictionary(BstrText(dictName));
    if (!d.IsUserDictionary() && d.dictionary.GetLearningInterface(true)) *available = 1;
  } catch (...) {
    // Any failure answers "not available".
  }
  return S_OK;
}

HRESULT DictionaryBrowsingManager::ResetAllWeights(BSTR dictName) {
  return Guarded([&] {
    const std::u16string name = BstrText(dictName);
    const BrowsedDictionary d = FindDictionary(name);
    auto* learning = d.IsUserDictionary() ? nullptr : d.dictionary.GetLearningInterface(true);
    // A user dictionary, or one without a learning interface, has nothing to reset: that counts as
    // success and no watcher is told.
    if (!learning) return S_OK;
    learning->ClearAllWeights();
    NotifyDictionaryChanged(name, nullptr, nullptr);
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::CreateInflection(BSTR originalWord, BSTR inflection, BSTR* inflected) {
  if (!inflected) return E_POINTER;
  // An empty or null word is answered with a null BSTR, which COM treats as an empty string,
  // before any dictionary is opened.
  if (SysStringLen(originalWord) == 0) {
    *inflected = nullptr;
    return S_OK;
  }
  return Guarded([&] {
    const std::string word = WCharsToSJISString(BstrText(originalWord).c_str());
    Dictionary_EX dictionary = source_->DefaultSystemDictionary();
    // Having no default system dictionary is no error: a temporary one takes the place of the null
    // handle. One that exists but cannot be opened has already thrown on the line before.
    if (dictionary.IsNull()) dictionary.CreateTemporary();
    const std::string form = CreateInflectedForm(word, InflectionCodeFromName(BstrText(inflection)), dictionary);
    zr::Bstr out;
    MakeBSTRFromSJIS(out, form.c_str());
    *inflected = out.Detach();
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::POSGuess(BSTR originalWord, BSTR* guessedPOS, BSTR* guessedBaseForm) {
  if (!guessedPOS || !guessedBaseForm) return E_POINTER;
  return Guarded([&] {
    std::optional<std::string> base;
    const int bits = GuessWordClass(WCharsToSJISString(BstrText(originalWord).c_str()), base);
    // Both strings are complete before either output is stored, so an exception on the way leaves
    // the caller's two pointers untouched.
    zr::Bstr pos{GuessedPOSName(bits)};
    zr::Bstr baseForm;
    if (base) MakeBSTRFromSJIS(baseForm, base->c_str());
    *guessedPOS = pos.Detach();
    *guessedBaseForm = baseForm.Detach();
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::GetKanaPostpositionMenuForPOS(BSTR pos, BSTR verbSubType, BSTR prepositionType,
                                                                 BSTR adjSubtype, VARIANT* menuItemName) {
  return AnswerList(menuItemName, [&] {
    return KanaPostpositionMenu(BstrText(pos), BstrText(verbSubType), BstrText(prepositionType), BstrText(adjSubtype));
  });
}

HRESULT DictionaryBrowsingManager::GetJPOSMenu(BSTR pos, BSTR verbSubType, BSTR prepositionType, BSTR adjSubtype,
                                               BSTR japanese, JPOSChoices* jposChoice, VARIANT* choiceBuf) {
  if (!jposChoice || !choiceBuf) return E_POINTER;
  return Guarded([&] {
    const JapaneseInflectionChoices choices = JapaneseInflectionMenu(
        BstrText(pos), BstrText(verbSubType), BstrText(prepositionType), BstrText(adjSubtype), BstrText(japanese));
    VARIANT list;
    VariantInit(&list);
    // For any other choice the list stays VT_EMPTY and the call still answers S_OK, so the caller
    // has to look at jposChoice before reading the list.
    if (choices.choice == eJPOSChoices_OK) WStringVectorToVariant(choices.forms.data(), choices.forms.size(), &list);
    *jposChoice = choices.choice;
    *choiceBuf = list;
    return S_OK;
  });
}

HRESULT DictionaryBrowsingManager::AddDictionaryWatcher(IDispatch* changeWatcher) {
  watchers_->Add(changeWatcher);
  return S_OK;
}

HRESULT DictionaryBrowsingManager::RemoveDictionaryWatcher(IDispatch* changeWatcher) {
  watchers_->Remove(changeWatcher);
  return S_OK;
}
