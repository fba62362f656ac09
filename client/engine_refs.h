// References to the engine locator, an engine's description, an engine and a preferences
// object, each over the newest interface the object answers; the suite that holds one engine
// with its preferences; the failures of that road; and COM objects persisted into registry values.
//
// A failed COM call throws its HRESULT (as a 32-bit signed integer); a call through a reference
// whose interface is missing throws E_NOINTERFACE. Narrow texts are ANSI; a null BSTR counts as
// empty.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "idl/engine.idl.h"
#include "idl/engine_locator.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage.h"
#include "platform/registry/registry.h"

// The failures of finding and starting an engine, thrown by value.
struct TranslationEngineLocatorCreationError {
  HRESULT hr;
};
struct TranslationEngineCreationError {};
struct TranslationEngineCreationError_CannotBeStarted : TranslationEngineCreationError {};
struct TranslationPreferencesCreationError {};
struct TranslationPreferencesCreationError_NotSupported : TranslationPreferencesCreationError {};
struct TranslationPreferencesCreationError_CannotBeFound : TranslationPreferencesCreationError {};
struct TranslationPreferencesCreationError_CannotBeStarted : TranslationPreferencesCreationError {};

// One installed engine's description; the empty description holds nothing.
class EngineSpecificationRef {
 public:
  EngineSpecificationRef() = default;
  // Keeps the object and asks it for ITranslationEngineSpecification (missing when it has none).
  explicit EngineSpecificationRef(IDispatch* specification);

  bool Empty() const { return !dispatch_; }
  IDispatch* Dispatch() const { return dispatch_.Get(); }

  std::u16string GetFullNameW() const;
  std::string GetFullName() const;
  std::u16string GetVersionIndependentFullNameW() const;
  std::u16string GetMajorVersionNameW() const;
  std::string GetMajorVersionName() const;
  std::u16string GetDetailedVersionInfoW() const;
  std::string GetDetailedVersionInfo() const;
  std::u16string GetLanguagePairW() const;
  std::string GetLanguagePair() const;
  std::u16string GetSourceLanguageW() const;
  std::string GetSourceLanguage() const;
  std::u16string GetTargetLanguageW() const;
  std::string GetTargetLanguage() const;
  std::string GetPreferencesEditorProgID() const;
  // The dictionary workbench's ProgID and the user-dictionary editor's.
  std::u16string GetLexiscopeProgIDW() const;
  std::u16string GetUserDictionaryEditorProgIDW() const;
  // A new engine instance on every call.
  zr::ComPtr<IDispatch> GetRemoteTranslationEngine() const;

 private:
  std::u16string Read(HRESULT (ITranslationEngineSpecification::*get)(BSTR*)) const;
  zr::ComPtr<IDispatch> dispatch_;
  zr::ComPtr<ITranslationEngineSpecification> spec_;
};

// The engine locator, created by its class identifier.
class TranslationEngineLocatorRef {
 public:
  // Creates the locator; any failure throws TranslationEngineLocatorCreationError.
  TranslationEngineLocatorRef();
  // Wraps a locator object the caller already has.
  explicit TranslationEngineLocatorRef(IDispatch* locator);

  std::vector<std::string> GetLanguagePairs(bool flag);
  // The source languages of the installed engines, and the target languages of one source.
  std::vector<std::string> GetSourceLanguages(bool flag);
  std::vector<std::string> GetTargetLanguages(const std::string& sourceLanguage, bool flag);
  std::vector<std::string> GetEngineNames(const std::string& languagePair, bool flag);
  // Need the oldest interface.
  std::vector<EngineSpecificationRef> GetEngineSpecifications(const std::string& engineName);
  EngineSpecificationRef GetEngineSpecification(const std::string& engineName);

 private:
  void Attach(IDispatch* locator);
  zr::ComPtr<IDispatch> dispatch_;
  zr::ComPtr<ITranslationEngineLocator3> newest_;
  zr::ComPtr<ITranslationEngineLocator2> middle_;
  zr::ComPtr<ITranslationEngineLocator> oldest_;
};

// The description of the first engine of the first language pair; E_NOINTERFACE when there is
// no pair or no engine.
EngineSpecificationRef GetFirstInstalledEngine();

// The texts of a VARIANT holding a one-dimensional array of BSTRs or of VARIANTs holding BSTRs:
// E_INVALIDARG for anything but a one-dimensional array, DISP_E_BADVARTYPE for other elements.
std::vector<std::u16string> VariantToWideStringVector(const VARIANT& value);
// The interface pointers of a one-dimensional array of VT_DISPATCH (or VT_UNKNOWN) elements.
std::vector<zr::ComPtr<IDispatch>> VariantToDispatchVector(const VARIANT& value);
std::vector<std::string> NarrowStringVector(const std::vector<std::u16string>& texts);

// One engine instance over its newest interface (3, else 2, else 1).
class TranslationEngineRef {
 public:
  explicit TranslationEngineRef(IUnknown* engine);
  zr::ComPtr<IDispatch> GetPreferences() const;
  zr::ComPtr<IDispatch> GetDefaultPreferences() const;
  void SetPreferences(IDispatch* preferences) const;
  EngineSpecificationRef GetSpecification() const;
  // The newest engine interface held (null when none).
  ITranslationEngine3* Engine3() const { return engine3_.Get(); }

 private:
  zr::ComPtr<ITranslationEngine3> engine3_;
  zr::ComPtr<ITranslationEngine2> engine2_;
  zr::ComPtr<ITranslationEngine> engine1_;
};

// One preferences object over ITranslationPreferences2, else ITranslationPreferences.
class TranslationPreferencesRef {
 public:
  explicit TranslationPreferencesRef(IUnknown* preferences);
  LONG GetChangeCount() const;
  // "" when the object holds no such preference.
  std::u16string GetPreferenceW(const std::u16string& name) const;
  // The value; every failing call throws, E_INVALIDARG (no such preference) included.
  std::u16string GetPreference(const std::u16string& name) const;
  // Validate's answer for every dictionary named, its details to `errors` (E_NOINTERFACE without
  // either interface).
  HRESULT Validate(IDispatch* errors = nullptr) const;
  // ValidateDictionary's answer, its details to `errors` (E_NOINTERFACE without either interface).
  HRESULT ValidateDictionary(const std::u16string& name, IDispatch* errors = nullptr) const;
  void SetPreferenceW(const std::u16string& name, const std::u16string& value) const;
  void MergeInPreferences(IDispatch* other) const;
  // The values of base0, base1 … up to the first empty one (or the first failure).
  std::vector<std::u16string> GetIndexedPreferences(const std::u16string& base) const;

 private:
  zr::ComPtr<ITranslationPreferences2> prefs2_;
  zr::ComPtr<ITranslationPreferences> prefs1_;
};

// The "Dictionary_" preferences of a preferences object, in ANSI.
std::vector<std::string> GetDictionaryNames(IUnknown* preferences);

// One engine with its objects: the description, the engine and its preferences object (both
// made on first use), the options editor and two further references the library only carries.
class TranslationEngineObjectSuite {
 public:
  TranslationEngineObjectSuite() = default;
  explicit TranslationEngineObjectSuite(EngineSpecificationRef spec) : spec_(std::move(spec)) {}
  // A missing description is asked of the engine (a failure leaves it empty).
  TranslationEngineObjectSuite(IDispatch* engine, IDispatch* preferences, EngineSpecificationRef spec);
  virtual ~TranslationEngineObjectSuite() = default;

  // Starts the engine when none is held (TranslationEngineCreationError_CannotBeStarted when the
  // description gives none), gives it the held preferences or takes its own (its current ones,
  // else its defaults; TranslationPreferencesCreationError_CannotBeStarted when neither comes),
  // and answers it. A failure leaves the suite without engine and preferences.
  virtual zr::ComPtr<IDispatch> GetEngine();
  // The preferences object, starting the engine first when none is held.
  zr::ComPtr<IDispatch> GetPreferences();
  // The engine's options editor, made from the description's ProgID on first use and given the
  // suite's preferences: TranslationPreferencesCreationError_NotSupported without a ProgID,
  // _CannotBeFound when the ProgID names no class, _CannotBeStarted when no object comes; a
  // failure to hand over the preferences throws its HRESULT.
  zr::ComPtr<IUnknown> CreatePreferencesEditor();

  const EngineSpecificationRef& Specification() const { return spec_; }
  zr::ComPtr<IDispatch> HeldEngine() const { return engine_; }
  zr::ComPtr<IDispatch> HeldPreferences() const { return preferences_; }
  // A number of the preferences object held, new (process-wide) each time the suite takes another
  // one; 0 while it holds none. Lets a caller recognise the object without holding it.
  uint64_t PreferencesSerial() const { return preferencesSerial_; }
  // Drops the engine, its preferences, the editor and the further references.
  void ReleaseObjects();
  // Takes every reference of another suite.
  void Adopt(const TranslationEngineObjectSuite& other);

 private:
  std::recursive_mutex mutex_;  // the guarded region of GetEngine
  EngineSpecificationRef spec_;
  zr::ComPtr<IDispatch> engine_;
  zr::ComPtr<IDispatch> preferences_;
  uint64_t preferencesSerial_ = 0;
  zr::ComPtr<IUnknown> editor_;
  zr::ComPtr<IUnknown> further1_, further2_;
};

// The options editor of the description's engine on that engine's preferences; none for an empty
// description. Every failure is TranslationPreferencesCreationError_NotSupported.
zr::ComPtr<IUnknown> CreateEnginePreferencesEditor(const EngineSpecificationRef& spec);

// The bytes of the object's IPersistStream save (exactly as many as were written). Failures throw.
std::vector<BYTE> SaveObjectToBytes(IUnknown* object);
// Writes all the bytes into the stream: a failed write throws its HRESULT, a short one
// CONVERT10_E_STG_FMT.
void WriteAll(IStream* stream, const void* data, size_t size);
// The workspace record "TranslationEngineInfo": the engine's full name in UTF-16 with a 16-bit
// zero, then the saved bytes of the suite's preferences (the engine starts when needed).
void WriteTranslationEngineInfo(IStream* stream, TranslationEngineObjectSuite& suite);
// The workspace record "TranslationEngineInfo3": the language pair and the version-independent
// name of the pair's configured engine, each in UTF-16 with a 16-bit zero, then the saved bytes of
// the preferences when given. E_NOINTERFACE when the pair has no engine.
void WriteTranslationEngineInfo3(IStream* stream, const std::string& languagePair, IUnknown* preferences);

// Saves the object through IPersistStream into a REG_BINARY value of the open key (the stream's
// bytes, exactly as many as were written). Every failure throws.
void SaveObjectToRegistryValue(IUnknown* object, HKEY key, const std::string& valueName);
// Loads the object from such a value. A missing or unreadable value, or bytes the object does
// not take, leave the object as the load left it and raise nothing.
void LoadObjectFromRegistryValue(IUnknown* object, HKEY key, const std::string& valueName);
