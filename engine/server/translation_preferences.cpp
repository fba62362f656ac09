// The translation preferences COM object.
#include "engine/server/translation_preferences.h"

#include <atomic>
#include <limits>
#include <new>
#include <vector>

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "engine/server/dictionary_naming.h"
#include "engine/server/error_table.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preference_failures.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/server_module.h"
#include "comdata/variant_arrays.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/threads.h"

namespace {

// The answer of GetSizeMax in bytes, a fixed figure that is not measured from the stored
// preferences.
constexpr ULONG kSizeEstimate = 10240;
// STGM_CREATE replaces a stream of the same name, so saving twice into one storage does not fail
// on the second save.
constexpr DWORD kContentsCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Load and Save on a storage must agree on this name, or saved preferences would not be found
// again.
constexpr OLECHAR kContentsStream[] = u"CONTENTS";

// The names of another preferences object, through PreferenceTags or else GetIthPreferenceTag.
// Throws a failure.
std::vector<std::u16string> PreferenceNamesOf(const PreferencesAccessor& other) {
  std::vector<std::u16string> names;
  // The newer interface hands over all the names in one call; the older one has to be asked index
  // by index until it refuses.
  if (other.HasNewInterface()) {
    zr::Variant tags;
    HRESULT hr = other.NewInterface()->get_PreferenceTags(tags.Get());
    zr::ThrowIfFailed(hr);
    // The list comes from outside: accept only a one-dimensional array of strings.
    if (V_VT(tags.Get()) != (VT_ARRAY | VT_BSTR) || !V_ARRAY(tags.Get()) || SafeArrayGetDim(V_ARRAY(tags.Get())) != 1)
      throw zr::ComError(E_FAIL);
    SAFEARRAY* array = V_ARRAY(tags.Get());
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
      throw zr::ComError(E_FAIL);
    // Counted in 64 bits, so an upper bound at the largest LONG cannot overflow the counter and
    // loop forever. An empty array, with its upper bound one below its lower, gives no names.
    for (int64_t i = lower; i <= upper; ++i) {
      LONG index = static_cast<LONG>(i);
      BSTR name = nullptr;
      hr = SafeArrayGetElement(array, &index, &name);
      zr::ThrowIfFailed(hr);
      // SafeArrayGetElement hands back a copy of the string that the caller must free, so it is
      // given an owner before anything can throw.
      zr::Bstr owned;
      *owned.ReleaseAndGetAddressOf() = name;
      names.push_back(owned.Text());
    }
    return names;
  }
  for (LONG index = 0;; ++index) {
    zr::Bstr name;
    HRESULT hr = other.OldInterface()->GetIthPreferenceTag(index, name.ReleaseAndGetAddressOf());
    // E_INVALIDARG marks the end of the list, as GetIthPreferenceTag of this class answers beyond
    // its last entry; any other failure is raised.
    if (hr == E_INVALIDARG) return names;
    zr::ThrowIfFailed(hr);
    names.push_back(name.Text());
    // Stops before the increment would overflow a signed index, which is undefined behaviour.
    if (index == std::numeric_limits<LONG>::max()) return names;
  }
}

// Answers null both for a null object and for one without IDispatch. The IUnknown overloads below
// rely on this: merging then returns E_INVALIDARG, while validation goes on without an error
// interface.
zr::ComPtr<IDispatch> DispatchOf(IUnknown* object) {
  zr::ComPtr<IDispatch> dispatch;
  if (object) object->QueryInterface(IID_IDispatch, dispatch.ReleaseAndGetVoidAddress());
  return dispatch;
}

HRESULT NameHasKind(BSTR name, DictionaryFileKind kind, LONG* valid) {
  if (!valid) return E_POINTER;
  *valid = DictionaryKindOfName(zr::BstrText(name)) == kind ? 1 : 0;
  return S_OK;
}

}  // namespace

namespace {

// The next identifier of a preferences object in this process.
LONG NewObjectID() {
  // Shared by all preferences objects and atomic, so objects made on different threads get
  // different numbers. The first is 1.
  static std::atomic<LONG> next{0};
  return ++next;
}

}  // namespace

TranslationPreferences::TranslationPreferences(std::shared_ptr<const DictionaryLoader> loader)
    : loader_(std::move(loader)), objectID_(NewObjectID()) {
  // Held for the object's whole life and paired with the Unlock in the destructor, so the module
  // counts each living object once.
  ServerModule::Instance().Lock();
}

TranslationPreferences::~TranslationPreferences() { ServerModule::Instance().Unlock(); }

HRESULT TranslationPreferences::QueryInterface(REFIID riid, void** ppv) {
  // IPersist itself is refused before the base class sees the request, and the result is nulled as
  // COM asks of a failed query. A null `ppv` is left for the base class to answer.
  if (ppv && IsEqualGUID(riid, IID_IPersist)) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  return ComObject::QueryInterface(riid, ppv);
}

// The caller must hold `mutex_`. The three steps belong together: a change that left the cached
// record in place would go on serving old values, and one that was not counted would escape the
// check in GetCachedDecorePrefs.
void TranslationPreferences::CountChangeLocked() {
  dirty_ = true;
  ++changeCount_;
  cached_.reset();
}

// Copies the map under the lock so that callers can walk it, write it to a stream or call other
// objects without holding `mutex_`.
zr::PreferenceMap TranslationPreferences::Snapshot() const {
  std::lock_guard lock(mutex_);
  return store_;
}

HRESULT TranslationPreferences::get_Preference(BSTR prefName, BSTR* prefValue) {
  if (!prefValue) return E_POINTER;
  try {
    std::lock_guard lock(mutex_);
    auto found = store_.find(zr::BstrText(prefName));
    // A missing name is an error, which sets it apart from a preference stored with an empty
    // value. The caller's result is not written on failure.
    if (found == store_.end()) return E_INVALIDARG;
    // Allocated by length, so zero units inside a value are kept, and an empty value gives an
    // empty string, not a null one.
    BSTR copy = SysAllocStringLen(found->second.data(), static_cast<UINT>(found->second.size()));
    if (!copy) return E_OUTOFMEMORY;
    *prefValue = copy;
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL);
  }
}

HRESULT TranslationPreferences::put_Preference(BSTR prefName, BSTR value) {
  try {
    std::u16string name = zr::BstrText(prefName);
    std::u16string text = zr::BstrText(value);
    std::lock_guard lock(mutex_);
    auto found = store_.find(name);
    // Storing the value already held is not a change: the count, the dirty flag and the cached
    // record stay, which spares a needless rebuild.
    if (found != store_.end() && found->second == text) return S_OK;
    store_.insert_or_assign(std::move(name), std::move(text));
    CountChangeLocked();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL);
  }
}

HRESULT TranslationPreferences::ClearPreference(BSTR prefName) {
  try {
    std::lock_guard lock(mutex_);
    // Clearing a name that is not stored is an error and counts as no change, whereas clearing an
    // already empty store below succeeds.
    if (store_.erase(zr::BstrText(prefName)) == 0) return E_INVALIDARG;
    CountChangeLocked();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL);
  }
}

HRESULT TranslationPreferences::ClearAllPreferences() {
  std::lock_guard lock(mutex_);
  if (store_.empty()) return S_OK;
  store_.clear();
  CountChangeLocked();
  return S_OK;
}

HRESULT TranslationPreferences::get_PreferenceTags(VARIANT* tags) {
  try {
    std::vector<std::u16string> names;
    for (const auto& entry : Snapshot()) names.push_back(entry.first);
    return MakeBstrArray(names, tags);
  } catch (...) {
    return zr::CaughtComResult(E_OUTOFMEMORY);
  }
}

HRESULT TranslationPreferences::get_ChangeCount(LONG* count) {
  if (!count) return E_POINTER;
  std::lock_guard lock(mutex_);
  *count = changeCount_;
  return S_OK;
}

HRESULT TranslationPreferences::IncrementChangeCount() {
  std::lock_guard lock(mutex_);
  // Counts a change although no value differs. It lets a caller force the next
  // GetCachedDecorePrefs to build anew, and it marks the object dirty too.
  CountChangeLocked();
  return S_OK;
}

HRESULT TranslationPreferences::Clone(IDispatch** copiedPreferenceObject) {
  if (!copiedPreferenceObject) return E_INVALIDARG;
  *copiedPreferenceObject = nullptr;
  try {
    zr::ComPtr<TranslationPreferences> copy = zr::MakeObject<TranslationPreferences>(loader_);
    *copiedPreferenceObject = copy->Self();
    // This reference is the caller's; the one held by `copy` goes away when the method returns.
    copy->Self()->AddRef();
    // The entries pass through put_Preference one by one, so the clone of a nonempty object starts
    // out dirty and with changes counted.
    for (const auto& [name, value] : Snapshot()) {
      zr::Bstr bstrName(name);
      zr::Bstr bstrValue(value);
      HRESULT hr = copy->put_Preference(bstrName.Get(), bstrValue.Get());
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL);
  }
}

HRESULT TranslationPreferences::MergeInPreferences(IDispatch* copyFromPreferenceObject) {
  if (!copyFromPreferenceObject) return E_INVALIDARG;
  try {
    PreferencesAccessor other(copyFromPreferenceObject);
    if (!other.IsUsable()) return E_NOINTERFACE;
    // The names are gathered in full before anything is stored, and no lock is held while the
    // other object is called. Its values replace those of the same name, names it lacks stay, and
    // entries merged before a failure remain.
    for (const std::u16string& name : PreferenceNamesOf(other)) {
      std::u16string value = other.GetPreference(name);
      zr::Bstr bstrName(name);
      zr::Bstr bstrValue(value);
      HRESULT hr = put_Preference(bstrName.Get(), bstrValue.Get());
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL);
  }
}

HRESULT TranslationPreferences::MergeInPreferences(IUnknown* copyFromPreferenceObject) {
  return MergeInPreferences(DispatchOf(copyFromPreferenceObject).Get());
}

void TranslationPreferences::RepairForValidation(ITranslationErrorHelper& errors) {
  // Works through the object's own interface, whose methods take `mutex_` themselves, so this must
  // not be called with that lock held.
  PreferencesAccessor self(Self());
  // Only a missing or empty value becomes "1"; a stored "0" is the user's choice and stays.
  for (const char16_t* name : {u"AutomaticallyAdjustLearningValuesBasedOnUserActions", u"HandleInputEMailPrefixes"})
    if (self.GetPreference(std::u16string_view(name)).empty()) self.SetPreference(std::u16string_view(name), u"1");

  std::vector<std::u16string> names = self.GetDictionaryNames();
  bool replaced = false;
  for (std::u16string& name : names) {
    // Each name with this extension is replaced in its place by the system dictionary locator, so
    // the order of the list is kept, and each replacement is reported as warning 32.
    if (!HasDictionaryExtension(name, ".sd")) continue;
    name = zr::ToUtf16(kSystemDictionaryLocator, CP_ACP);
    replaced = true;
    errors.LogError(kSeverityWarning, 32);
  }
  // Written back once and only when something was replaced. With two such names among three there
  // are two warnings but a single write.
  if (replaced) self.SetDictionaryNames(names);
}

HRESULT TranslationPreferences::Validate(IDispatch* errorInterface) {
  ITranslationErrorHelper errors(errorInterface);
  try {
    // Repair comes before the build below: any value it alters drops the cached record, so the
    // record that is checked reflects the repaired preferences.
    RepairForValidation(errors);
  } catch (...) {
    ReportEngineFailure(errors);
    return E_FAIL;
  }
  // The record is not used here: being able to get one is the test. GetCachedDecorePrefs has
  // already reported any failure, so only the result code is translated.
  std::shared_ptr<const DecorePrefs> record;
  return SUCCEEDED(GetCachedDecorePrefs(errorInterface, &record, FALSE)) ? S_OK : E_FAIL;
}

HRESULT TranslationPreferences::Validate(IUnknown* errorInterface) {
  return Validate(DispatchOf(errorInterface).Get());
}

HRESULT TranslationPreferences::ValidateDictionary(BSTR dictionaryName, IDispatch* errorInterface) {
  ITranslationErrorHelper errors(errorInterface);
  try {
    const std::string name = PathOfFileLocator(zr::FromUtf16(zr::BstrText(dictionaryName), CP_ACP));
    // The dictionary counts as valid when this call does not throw; nothing it opens is kept by
    // this object.
    loader_->OpenAndRelease(name, errorInterface);
    return S_OK;
  } catch (...) {
    ReportEngineFailure(errors);
    return E_FAIL;
  }
}

HRESULT TranslationPreferences::ValidateDictionary(BSTR dictionaryName, IUnknown* errorInterface) {
  return ValidateDictionary(dictionaryName, DispatchOf(errorInterface).Get());
}

HRESULT TranslationPreferences::get_DictionarySuffixes(VARIANT* suffixes) {
  return MakeBstrArray(kDictionarySuffixes, suffixes);
}

HRESULT TranslationPreferences::IsSystemDictionaryName(BSTR dictNameOrSuffix, LONG* valid) {
  return NameHasKind(dictNameOrSuffix, DictionaryFileKind::System, valid);
}
HRESULT TranslationPreferences::IsTechnicalDictionaryName(BSTR dictNameOrSuffix, LONG* valid) {
  return NameHasKind(dictNameOrSuffix, DictionaryFileKind::Technical, valid);
}
HRESULT TranslationPreferences::IsUserDictionaryName(BSTR dictNameOrSuffix, LONG* valid) {
  return NameHasKind(dictNameOrSuffix, DictionaryFileKind::User, valid);
}
HRESULT TranslationPreferences::IsTMADictionaryName(BSTR dictNameOrSuffix, LONG* valid) {
  return NameHasKind(dictNameOrSuffix, DictionaryFileKind::TranslationMemory, valid);
}

HRESULT TranslationPreferences::GetIthPreferenceTag(LONG index, BSTR* name) {
  if (!name) return E_POINTER;
  try {
    std::lock_guard lock(mutex_);
    // The cast turns a negative index into a very large one, -1 into 4294967295, so one comparison
    // refuses both ends. An empty store refuses every index.
    if (static_cast<ULONG>(index) >= store_.size()) {
      *name = nullptr;
      return E_INVALIDARG;
    }
    auto entry = std::next(store_.begin(), index);
    *name = SysAllocStringLen(entry->first.data(), static_cast<UINT>(entry->first.size()));
    return *name ? S_OK : E_OUTOFMEMORY;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL);
  }
}

HRESULT TranslationPreferences::InterfaceSupportsErrorInfo(REFIID riid) {
  // S_FALSE for other interfaces tells callers that error information found after a failed call
  // need not belong to it.
  return IsEqualGUID(riid, IID_ITranslationPreferences) ? S_OK : S_FALSE;
}

HRESULT TranslationPreferences::GetClassID(CLSID* pClassID) {
  if (!pClassID) return E_POINTER;
  *pClassID = CLSID_TranslationPreferences;
  return S_OK;
}

HRESULT TranslationPreferences::IsDirty() {
  std::lock_guard lock(mutex_);
  // S_FALSE is a success code, so callers must compare with S_OK; SUCCEEDED would be true for both
  // answers.
  return dirty_ ? S_OK : S_FALSE;
}

HRESULT TranslationPreferences::Load(IStream* pStm) {
  if (!pStm) return STG_E_INVALIDPOINTER;
  try {
    {
      std::lock_guard lock(mutex_);
      store_.clear();
    }
    // The stream is read into a local map without the lock, so other threads are not held up by
    // slow input and never see a half-read set.
    zr::PreferenceMap entries;
    HRESULT hr = zr::ReadPreferencesStream(pStm, entries);
    if (FAILED(hr)) return hr;
    std::lock_guard lock(mutex_);
    store_ = std::move(entries);
    // Loading counts as a change, so a record built from the earlier entries is dropped.
    CountChangeLocked();
    return S_OK;
  } catch (...) {
    // Loading answers a read fault for any failure it did not foresee, out of memory included.
    return STG_E_READFAULT;
  }
}

HRESULT TranslationPreferences::Save(IStream* pStm, BOOL fClearDirty) {
  if (!pStm) return STG_E_INVALIDPOINTER;
  try {
    // Writes a copy, so the lock is not held while the stream is being written to.
    HRESULT hr = zr::WritePreferencesStream(pStm, Snapshot());
    if (FAILED(hr)) return hr;
    // The flag is cleared only after a successful write and only on request, so a failed save
    // leaves the object dirty.
    if (fClearDirty) {
      std::lock_guard lock(mutex_);
      dirty_ = false;
    }
    return S_OK;
  } catch (...) {
    // Saving answers a write fault for any failure it did not foresee, out of memory included.
    return STG_E_WRITEFAULT;
  }
}

HRESULT TranslationPreferences::GetSizeMax(ULARGE_INTEGER* pcbSize) {
  if (!pcbSize) return STG_E_INVALIDPOINTER;
  pcbSize->QuadPart = kSizeEstimate;
  return S_OK;
}

HRESULT TranslationPreferences::InitNew(IStorage* pStg) {
  if (!pStg) return STG_E_INVALIDPOINTER;
  zr::ComPtr<IStream> stream;
  // The stream is created and left empty; a later Save replaces it with one that holds the
  // entries.
  HRESULT hr = pStg->CreateStream(kContentsStream, kContentsCreateMode, 0, 0, stream.GetAddressOf());
  if (FAILED(hr)) return hr;
  std::lock_guard lock(mutex_);
  dirty_ = false;
  return S_OK;
}

HRESULT TranslationPreferences::Load(IStorage* pStg) {
  if (!pStg) return STG_E_INVALIDPOINTER;
  zr::ComPtr<IStream> stream;
  // A stream inside a storage has to be opened with exclusive sharing, even for reading. If it is
  // absent, the failure is returned before the present entries are touched.
  HRESULT hr = pStg->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.GetAddressOf());
  if (FAILED(hr)) return hr;
  return Load(stream.Get());
}

HRESULT TranslationPreferences::Save(IStorage* pStgSave, BOOL) {
  if (!pStgSave) return STG_E_INVALIDPOINTER;
  zr::ComPtr<IStream> stream;
  HRESULT hr = pStgSave->CreateStream(kContentsStream, kContentsCreateMode, 0, 0, stream.GetAddressOf());
  if (FAILED(hr)) return hr;
  // Always clears the dirty flag on success; the caller's own BOOL is not consulted.
  return Save(stream.Get(), TRUE);
}

// The second value is the object's running number, not its address. The process id goes with it
// because each process counts its objects from 1.
HRESULT TranslationPreferences::GetInternalObjectID(LONG* pid, LONG* thisPtr) {
  if (!pid || !thisPtr) return E_POINTER;
  *pid = static_cast<LONG>(GetCurrentProcessId());
  *thisPtr = objectID_;
  return S_OK;
}

HRESULT TranslationPreferences::GetCachedDecorePrefs(IDispatch* errorInterface,
                                                     std::shared_ptr<const DecorePrefs>* decorePrefs, BOOL allowNoSD) {
  if (!decorePrefs) return E_POINTER;
  // Lets one thread build at a time, so a second caller waits and then finds the finished record.
  // It is taken before `mutex_`; taking the two in the opposite order elsewhere could deadlock.
  std::lock_guard building(cacheMutex_);
  LONG countAtStart;
  {
    std::lock_guard lock(mutex_);
    if (cached_) {
      *decorePrefs = cached_;
      return S_OK;
    }
    // The count is noted and `mutex_` released before the build, which reads the preferences
    // through this object's own locking methods. If it is 7 here and a put makes it 8 meanwhile,
    // the caller still gets the record, but it is not cached and the next call builds again.
    countAtStart = changeCount_;
  }
  try {
    auto record = std::make_shared<const DecorePrefs>(
        BuildDecorePrefs(PreferencesAccessor(Self()), *loader_, errorInterface, allowNoSD != FALSE));
    std::lock_guard lock(mutex_);
    // A change that arrived while building makes the record stale for the cache.
    if (changeCount_ == countAtStart) cached_ = record;
    *decorePrefs = std::move(record);
    return S_OK;
  } catch (...) {
    // The failure is reported here, and the special result tells the caller not to report it
    // again. The caller's pointer is left unwritten and nothing is cached, so the next call tries
    // afresh.
    ITranslationErrorHelper errors(errorInterface);
    ReportEngineFailure(errors);
    return E_ALREADY_REPORTED;
  }
}
