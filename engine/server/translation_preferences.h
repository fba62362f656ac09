// TranslationPreferences: the COM object holding a named preference set, its persistence, its
// validation and its cached decoded form.
#pragma once

#include <memory>
#include <mutex>

#include "engine/server/core_prefs.h"
#include "engine/server/preferences_stream.h"
#include "engine/server/translation_error_helper.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"
#include "platform/com/persist.h"

// The cached DecorePrefs of a preferences object in the engine's own process. Objects in other
// processes never answer it (it is not marshalled), so callers fall back to a local copy.
struct ICachedDecorePrefs : IUnknown {
  static constexpr IID iid = zr::MakeGuid("73FF1942-C608-43F8-84FE-ED93E6FCBC78");
  using Parent = IUnknown;
  // The cached record, built first (opening the dictionaries) when there is none. The record is
  // shared: it stays valid for the holder after the object changes and drops it. A failure while
  // building is reported to `errorInterface` (may be null) and answered E_ALREADY_REPORTED;
  // nothing is cached then. A cached record is returned whatever the later arguments.
  virtual HRESULT GetCachedDecorePrefs(IDispatch* errorInterface, std::shared_ptr<const DecorePrefs>* decorePrefs,
                                       BOOL allowNoSD) = 0;

 protected:
  ~ICachedDecorePrefs() = default;
};
inline constexpr IID IID_ICachedDecorePrefs = ICachedDecorePrefs::iid;

// Multi-threaded apartment object. Store, dirty flag, change count and cache are guarded by one
// lock per object (calls may come from any thread); building the cached record is serialised by
// a second lock and runs without the first, since it reads the set through the object's own
// interface. Each object holds one lock on the server module for its lifetime, so the engine
// program stays while a caller holds only a preferences object.
class TranslationPreferences
    : public zr::ComObject<zr::DualImpl<ITranslationPreferences2>, zr::DualImpl<ITranslationPreferences>,
                           ISupportErrorInfo, IPersistStream, IPersistStorage,
                           zr::DualImpl<IInternalObjectIdentification>, ICachedDecorePrefs> {
 public:
  // `loader` opens the dictionaries when the cached record is built and on ValidateDictionary;
  // clones share it. Must not be null.
  explicit TranslationPreferences(std::shared_ptr<const DictionaryLoader> loader);

  // Answers exactly the interfaces listed above, IUnknown and IDispatch; IPersist alone is refused.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  // ITranslationPreferences2 (and the older interface's namesakes).
  HRESULT get_Preference(BSTR prefName, BSTR* prefValue) override;
  HRESULT put_Preference(BSTR prefName, BSTR value) override;
  HRESULT ClearPreference(BSTR prefName) override;
  HRESULT ClearAllPreferences() override;
  HRESULT get_PreferenceTags(VARIANT* tags) override;
  HRESULT get_ChangeCount(LONG* count) override;
  HRESULT IncrementChangeCount() override;
  HRESULT Clone(IDispatch** copiedPreferenceObject) override;
  HRESULT MergeInPreferences(IDispatch* copyFromPreferenceObject) override;
  HRESULT Validate(IDispatch* errorInterface) override;
  HRESULT ValidateDictionary(BSTR dictionaryName, IDispatch* errorInterface) override;
  HRESULT get_DictionarySuffixes(VARIANT* suffixes) override;
  HRESULT IsSystemDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
  HRESULT IsTechnicalDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
  HRESULT IsUserDictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;
  HRESULT IsTMADictionaryName(BSTR dictNameOrSuffix, LONG* valid) override;

  // ITranslationPreferences (the rest forwards to the methods above).
  HRESULT GetPreference(BSTR prefName, BSTR* prefValue) override { return get_Preference(prefName, prefValue); }
  HRESULT SetPreference(BSTR prefName, BSTR prefValue) override { return put_Preference(prefName, prefValue); }
  HRESULT GetIthPreferenceTag(LONG index, BSTR* name) override;
  HRESULT GetChangeCount(LONG* count) override { return get_ChangeCount(count); }
  HRESULT MergeInPreferences(IUnknown* copyFromPreferenceObject) override;
  HRESULT Validate(IUnknown* errorInterface) override;
  HRESULT ValidateDictionary(BSTR dictionaryName, IUnknown* errorInterface) override;

  // ISupportErrorInfo: S_OK for ITranslationPreferences only.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  // IPersistStream and IPersistStorage (the stream format is in preferences_stream.h; a storage
  // holds it as its stream "CONTENTS").
  HRESULT GetClassID(CLSID* pClassID) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* pStm) override;
  HRESULT Save(IStream* pStm, BOOL fClearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* pcbSize) override;
  HRESULT InitNew(IStorage* pStg) override;
  HRESULT Load(IStorage* pStg) override;
  HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) override;
  HRESULT SaveCompleted(IStorage*) override { return S_OK; }
  HRESULT HandsOffStorage() override { return S_OK; }

  // IInternalObjectIdentification: this process's id and the object's identifier within the
  // process, given at construction and never given to another object of the process (an address
  // cut to 32 bits could name two objects).
  HRESULT GetInternalObjectID(LONG* pid, LONG* thisPtr) override;

  HRESULT GetCachedDecorePrefs(IDispatch* errorInterface, std::shared_ptr<const DecorePrefs>* decorePrefs,
                               BOOL allowNoSD) override;

 private:
  ~TranslationPreferences() override;

  IDispatch* Self() { return static_cast<ITranslationPreferences2*>(this); }
  // Marks a change: dirty, change count plus 1, cached record dropped. Caller holds mutex_.
  void CountChangeLocked();
  zr::PreferenceMap Snapshot() const;
  // Validate's steps before the dictionaries are opened: restores the two flags that must not be
  // empty and turns ".sd" entries of the dictionary list into the system dictionary (warning 32
  // each). Throws its failures.
  void RepairForValidation(ITranslationErrorHelper& errors);

  const std::shared_ptr<const DictionaryLoader> loader_;
  const LONG objectID_;
  mutable std::mutex mutex_;
  zr::PreferenceMap store_;
  bool dirty_ = false;
  LONG changeCount_ = 0;
  std::shared_ptr<const DecorePrefs> cached_;
  std::recursive_mutex cacheMutex_;  // held while the cached record is tested and built
};
