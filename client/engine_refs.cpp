// References to the engine's objects, the engine suite and persistence into registry values.
#include "client/engine_refs.h"
#include "client/preferences_editor.h"
#include "platform/com/com_error.h"

#include <atomic>
#include <cstring>

#include "client/engine_config.h"
#include "client/pref_files.h"
#include "client/text_utils.h"
#include "platform/com/com_values.h"
#include "platform/com/activation.h"
#include "platform/com/memory.h"
#include "platform/com/memory_stream.h"
#include "platform/com/persist.h"
#include "platform/com/storage.h"

namespace {

// Lets COM start a server inside this process or in another process on this machine; a server on
// another machine is not asked for. The locator and the preferences editor are both created with
// it.
constexpr DWORD kAnyContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// Turns a missing interface into an exception with E_NOINTERFACE at the point of use, where a
// plain call would go through a null pointer. The pointer returned is borrowed: the ComPtr keeps
// its reference and must outlive the call.
template <class T>
T* Need(const zr::ComPtr<T>& p) {
  if (!p) throw zr::ComError(E_NOINTERFACE);
  return p.Get();
}

std::u16string TextOf(const zr::Bstr& text) { return text.Text(); }

// The result owns its BSTR. Used as a temporary in a call it lives until the whole expression
// ends, which is long enough for an argument that is only passed in.
zr::Bstr BstrOf(const std::string& text) { return zr::Bstr(WideFromMultiByte(text)); }

// A one-dimensional array's element count; the three checks of both unpackers.
SAFEARRAY* CheckedArray(const VARIANT& value, LONG& lower, LONG& count) {
  // VT_ARRAY is a flag joined to the element type, so it is tested with a mask and not by
  // equality.
  if (!(V_VT(&value) & VT_ARRAY)) throw zr::ComError(E_INVALIDARG);
  // A by-reference variant holds the address of the array pointer and needs one more step. The
  // array still belongs to the variant, so callers must neither destroy it nor use it after the
  // variant is gone.
  SAFEARRAY* array = V_ISBYREF(&value) ? *value.pparray : V_ARRAY(&value);
  // The unpackers fetch elements with a single index, which fits one dimension only.
  if (!array || SafeArrayGetDim(array) != 1) throw zr::ComError(E_INVALIDARG);
  LONG upper = 0;
  zr::ThrowIfFailed(SafeArrayGetLBound(array, 1, &lower));
  zr::ThrowIfFailed(SafeArrayGetUBound(array, 1, &upper));
  // Bounds are inclusive and need not start at 0: 1 to 3 gives three elements. An empty array has
  // an upper bound one below the lower, which gives 0.
  count = upper - lower + 1;
  return array;
}

}  // namespace

EngineSpecificationRef::EngineSpecificationRef(IDispatch* specification) : dispatch_(specification) {
  // The result of the query is not checked. An object without the specification interface leaves
  // spec_ null, and the first getter then throws E_NOINTERFACE through Need.
  if (dispatch_) dispatch_.As(&spec_);
}

// The common path of the text getters: they pass the interface method to call, and this checks the
// interface, makes the call, throws on a failed result and copies the text out. The Bstr frees
// what the method allocated.
std::u16string EngineSpecificationRef::Read(HRESULT (ITranslationEngineSpecification::*get)(BSTR*)) const {
  zr::Bstr value;
  zr::ThrowIfFailed((Need(spec_)->*get)(value.ReleaseAndGetAddressOf()));
  return TextOf(value);
}

// The getters ending in W hand on the UTF-16 text unchanged. Most of them have a narrow partner
// that converts the same answer with MultiByteFromWide, so a character the narrow form cannot hold
// is better read through the W form.
std::u16string EngineSpecificationRef::GetFullNameW() const {
  return Read(&ITranslationEngineSpecification::get_FullName);
}
std::string EngineSpecificationRef::GetFullName() const { return MultiByteFromWide(GetFullNameW()); }
std::u16string EngineSpecificationRef::GetVersionIndependentFullNameW() const {
  return Read(&ITranslationEngineSpecification::get_VersionIndependentFullName);
}
std::u16string EngineSpecificationRef::GetMajorVersionNameW() const {
  return Read(&ITranslationEngineSpecification::get_MajorVersionName);
}
std::string EngineSpecificationRef::GetMajorVersionName() const { return MultiByteFromWide(GetMajorVersionNameW()); }
std::u16string EngineSpecificationRef::GetDetailedVersionInfoW() const {
  return Read(&ITranslationEngineSpecification::get_DetailedVersionInfo);
}
std::string EngineSpecificationRef::GetDetailedVersionInfo() const {
  return MultiByteFromWide(GetDetailedVersionInfoW());
}
std::u16string EngineSpecificationRef::GetLanguagePairW() const {
  return Read(&ITranslationEngineSpecification::get_LanguagePair);
}
std::string EngineSpecificationRef::GetLanguagePair() const { return MultiByteFromWide(GetLanguagePairW()); }
std::u16string EngineSpecificationRef::GetSourceLanguageW() const {
  return Read(&ITranslationEngineSpecification::get_SourceLanguage);
}
std::string EngineSpecificationRef::GetSourceLanguage() const { return MultiByteFromWide(GetSourceLanguageW()); }
std::u16string EngineSpecificationRef::GetTargetLanguageW() const {
  return Read(&ITranslationEngineSpecification::get_TargetLanguage);
}
std::string EngineSpecificationRef::GetTargetLanguage() const { return MultiByteFromWide(GetTargetLanguageW()); }
std::string EngineSpecificationRef::GetPreferencesEditorProgID() const {
  return MultiByteFromWide(Read(&ITranslationEngineSpecification::get_PreferencesEditorProgID));
}

std::u16string EngineSpecificationRef::GetLexiscopeProgIDW() const {
  return Read(&ITranslationEngineSpecification::get_LexiscopeProgID);
}
std::u16string EngineSpecificationRef::GetUserDictionaryEditorProgIDW() const {
  return Read(&ITranslationEngineSpecification::get_UserDictionaryEditorProgID);
}

// A successful call may still leave the pointer null; TranslationEngineObjectSuite::GetEngine
// tests for that.
zr::ComPtr<IDispatch> EngineSpecificationRef::GetRemoteTranslationEngine() const {
  zr::ComPtr<IDispatch> engine;
  zr::ThrowIfFailed(Need(spec_)->GetRemoteTranslationEngine(engine.GetAddressOf()));
  return engine;
}

TranslationEngineLocatorRef::TranslationEngineLocatorRef() {
  zr::ComPtr<IDispatch> locator;
  HRESULT hr = CoCreateInstance(CLSID_TranslationEngineLocator, nullptr, kAnyContext, IID_IDispatch,
                                locator.ReleaseAndGetVoidAddress());
  // The error carries the HRESULT of the failure. Success without an object has no failing code of
  // its own, so E_FAIL stands in for it.
  if (FAILED(hr) || !locator) throw TranslationEngineLocatorCreationError{FAILED(hr) ? hr : E_FAIL};
  Attach(locator.Get());
}

TranslationEngineLocatorRef::TranslationEngineLocatorRef(IDispatch* locator) { Attach(locator); }

// Asks for the three interface generations independently, unlike TranslationEngineRef, which stops
// at the first. The oldest one is needed even beside a newer one, because the specification calls
// go through it.
void TranslationEngineLocatorRef::Attach(IDispatch* locator) {
  dispatch_ = zr::ComPtr<IDispatch>(locator);
  // A null locator leaves all the interfaces empty, and a later call throws E_NOINTERFACE.
  if (!dispatch_) return;
  dispatch_.As(&newest_);
  dispatch_.As(&middle_);
  dispatch_.As(&oldest_);
}

// Uses the newest interface the locator has. The flag reaches the two newer ones; the oldest takes
// no such parameter, so with it the flag has no effect. The other list methods choose in the same
// way.
std::vector<std::string> TranslationEngineLocatorRef::GetLanguagePairs(bool flag) {
  zr::Variant pairs;
  if (newest_)
    zr::ThrowIfFailed(newest_->GetLanguagePairs(flag ? VARIANT_TRUE : VARIANT_FALSE, pairs.Get()));
  else if (middle_)
    zr::ThrowIfFailed(middle_->GetLanguagePairs(flag ? VARIANT_TRUE : VARIANT_FALSE, pairs.Get()));
  else
    zr::ThrowIfFailed(Need(oldest_)->GetLanguagePairs(pairs.Get()));
  // An answer that is not a one-dimensional array throws E_INVALIDARG here and is not taken for an
  // empty list.
  return NarrowStringVector(VariantToWideStringVector(*pairs.Get()));
}

std::vector<std::string> TranslationEngineLocatorRef::GetSourceLanguages(bool flag) {
  zr::Variant languages;
  if (newest_)
    zr::ThrowIfFailed(newest_->GetSourceLanguages(flag ? VARIANT_TRUE : VARIANT_FALSE, languages.Get()));
  else if (middle_)
    zr::ThrowIfFailed(middle_->GetSourceLanguages(flag ? VARIANT_TRUE : VARIANT_FALSE, languages.Get()));
  else
    zr::ThrowIfFailed(Need(oldest_)->GetSourceLanguages(languages.Get()));
  return NarrowStringVector(VariantToWideStringVector(*languages.Get()));
}

std::vector<std::string> TranslationEngineLocatorRef::GetTargetLanguages(const std::string& sourceLanguage, bool flag) {
  zr::Variant languages;
  // Converted once, before the choice of interface, and kept alive by this variable for whichever
  // call is made.
  zr::Bstr source = BstrOf(sourceLanguage);
  if (newest_)
    zr::ThrowIfFailed(newest_->GetTargetLanguages(source.Get(), flag ? VARIANT_TRUE : VARIANT_FALSE, languages.Get()));
  else if (middle_)
    zr::ThrowIfFailed(middle_->GetTargetLanguages(source.Get(), flag ? VARIANT_TRUE : VARIANT_FALSE, languages.Get()));
  else
    zr::ThrowIfFailed(Need(oldest_)->GetTargetLanguages(source.Get(), languages.Get()));
  return NarrowStringVector(VariantToWideStringVector(*languages.Get()));
}

std::vector<std::string> TranslationEngineLocatorRef::GetEngineNames(const std::string& languagePair, bool flag) {
  zr::Variant names;
  zr::Bstr pair = BstrOf(languagePair);
  if (newest_)
    zr::ThrowIfFailed(newest_->GetEngineNames(pair.Get(), flag ? VARIANT_TRUE : VARIANT_FALSE, names.Get()));
  else if (middle_)
    zr::ThrowIfFailed(middle_->GetEngineNames(pair.Get(), flag ? VARIANT_TRUE : VARIANT_FALSE, names.Get()));
  else
    zr::ThrowIfFailed(Need(oldest_)->GetEngineNames(pair.Get(), names.Get()));
  return NarrowStringVector(VariantToWideStringVector(*names.Get()));
}

// Goes through the oldest interface whatever else the locator offers, so it throws E_NOINTERFACE
// when that one is absent. An array element without an object becomes a reference without one,
// which keeps the list as long as the array.
std::vector<EngineSpecificationRef> TranslationEngineLocatorRef::GetEngineSpecifications(
    const std::string& engineName) {
  zr::Variant specs;
  zr::ThrowIfFailed(Need(oldest_)->GetEngineSpecifications(BstrOf(engineName).Get(), specs.Get()));
  std::vector<EngineSpecificationRef> result;
  for (const zr::ComPtr<IDispatch>& spec : VariantToDispatchVector(*specs.Get())) result.emplace_back(spec.Get());
  return result;
}

EngineSpecificationRef TranslationEngineLocatorRef::GetEngineSpecification(const std::string& engineName) {
  zr::ComPtr<IDispatch> spec;
  zr::ThrowIfFailed(Need(oldest_)->GetEngineSpecification(BstrOf(engineName).Get(), spec.GetAddressOf()));
  return EngineSpecificationRef(spec.Get());
}

// Takes the first engine name of the first language pair. When that pair lists no engine the
// search ends with E_NOINTERFACE; later pairs are not tried.
EngineSpecificationRef GetFirstInstalledEngine() {
  TranslationEngineLocatorRef locator;
  std::vector<std::string> pairs = locator.GetLanguagePairs(true);
  if (!pairs.empty()) {
    std::vector<std::string> names = locator.GetEngineNames(pairs.front(), true);
    if (!names.empty()) return locator.GetEngineSpecification(names.front());
  }
  throw zr::ComError(E_NOINTERFACE);
}

std::vector<std::u16string> VariantToWideStringVector(const VARIANT& value) {
  LONG lower = 0, count = 0;
  SAFEARRAY* array = CheckedArray(value, lower, count);
  VARTYPE type = VT_EMPTY;
  zr::ThrowIfFailed(SafeArrayGetVartype(array, &type));
  // The element type decides what SafeArrayGetElement writes into the buffer, so anything but the
  // two types handled below must be refused before the first fetch.
  if (type != VT_BSTR && type != VT_VARIANT) throw zr::ComError(DISP_E_BADVARTYPE);
  std::vector<std::u16string> texts;
  // The index runs from the array's own lower bound. With a lower bound of 1 and a count of 3 it
  // visits 1, 2 and 3.
  for (LONG i = lower; i < lower + count; ++i) {
    if (type == VT_BSTR) {
      zr::Bstr text;
      // SafeArrayGetElement makes a copy of the string, which the Bstr then owns and frees.
      zr::ThrowIfFailed(SafeArrayGetElement(array, &i, text.ReleaseAndGetAddressOf()));
      texts.push_back(text.Text());
    } else {
      zr::Variant element;
      zr::ThrowIfFailed(SafeArrayGetElement(array, &i, element.Get()));
      // An element that is not text is entered as an empty string, so each text keeps the position
      // it had in the array.
      BSTR text = V_VT(element.Get()) == VT_BSTR ? V_BSTR(element.Get()) : nullptr;
      texts.emplace_back(text ? std::u16string(text, SysStringLen(text)) : std::u16string());
    }
  }
  return texts;
}

std::vector<zr::ComPtr<IDispatch>> VariantToDispatchVector(const VARIANT& value) {
  LONG lower = 0, count = 0;
  SAFEARRAY* array = CheckedArray(value, lower, count);
  VARTYPE type = VT_EMPTY;
  zr::ThrowIfFailed(SafeArrayGetVartype(array, &type));
  if (type != VT_DISPATCH && type != VT_UNKNOWN) throw zr::ComError(DISP_E_BADVARTYPE);
  std::vector<zr::ComPtr<IDispatch>> objects;
  for (LONG i = lower; i < lower + count; ++i) {
    IUnknown* element = nullptr;
    zr::ThrowIfFailed(SafeArrayGetElement(array, &i, &element));
    // SafeArrayGetElement has already added a reference for the caller. Adopt takes that one over;
    // adding another would leak the object.
    zr::ComPtr<IUnknown> held = zr::ComPtr<IUnknown>::Adopt(element);
    zr::ComPtr<IDispatch> object;
    // VT_UNKNOWN elements need not support IDispatch. One that does not, or that is null, goes
    // into the list as a null pointer.
    if (held) held.As(&object);
    objects.push_back(object);
  }
  return objects;
}

std::vector<std::string> NarrowStringVector(const std::vector<std::u16string>& texts) {
  std::vector<std::string> narrow;
  for (const std::u16string& text : texts) narrow.push_back(MultiByteFromWide(text));
  return narrow;
}

// Keeps the newest interface that answers and stops there, so at most one of the three is set. The
// methods below rely on this when they test from new to old. A null engine, or one with none of
// the three, shows itself at the first call as E_NOINTERFACE.
TranslationEngineRef::TranslationEngineRef(IUnknown* engine) {
  if (!engine) return;
  if (SUCCEEDED(engine->QueryInterface(IID_ITranslationEngine3, engine3_.ReleaseAndGetVoidAddress()))) return;
  if (SUCCEEDED(engine->QueryInterface(IID_ITranslationEngine2, engine2_.ReleaseAndGetVoidAddress()))) return;
  engine->QueryInterface(IID_ITranslationEngine, engine1_.ReleaseAndGetVoidAddress());
}

zr::ComPtr<IDispatch> TranslationEngineRef::GetPreferences() const {
  zr::ComPtr<IDispatch> preferences;
  if (engine3_) {
    zr::ThrowIfFailed(engine3_->get_Preferences(preferences.GetAddressOf()));
  } else if (engine2_) {
    zr::ThrowIfFailed(engine2_->get_Preferences(preferences.GetAddressOf()));
  } else {
    // The oldest interface's answer is asked again for IDispatch before it is handed on. If there
    // is no answer or the query fails, the result is null, as it can be on the other paths; the
    // suite then turns to the default preferences.
    zr::ComPtr<IDispatch> answer;
    zr::ThrowIfFailed(Need(engine1_)->GetPreferences(answer.GetAddressOf()));
    if (answer) answer.As(&preferences);
  }
  return preferences;
}

zr::ComPtr<IDispatch> TranslationEngineRef::GetDefaultPreferences() const {
  zr::ComPtr<IDispatch> preferences;
  if (engine3_)
    zr::ThrowIfFailed(engine3_->GetDefaultPreferences(preferences.GetAddressOf()));
  else if (engine2_)
    zr::ThrowIfFailed(engine2_->GetDefaultPreferences(preferences.GetAddressOf()));
  else
    zr::ThrowIfFailed(Need(engine1_)->GetDefaultPreferences(preferences.GetAddressOf()));
  return preferences;
}

void TranslationEngineRef::SetPreferences(IDispatch* preferences) const {
  if (engine3_)
    zr::ThrowIfFailed(engine3_->put_Preferences(preferences));
  else if (engine2_)
    zr::ThrowIfFailed(engine2_->put_Preferences(preferences));
  else
    zr::ThrowIfFailed(Need(engine1_)->SetPreferences(preferences));
}

EngineSpecificationRef TranslationEngineRef::GetSpecification() const {
  zr::ComPtr<ITranslationEngineSpecification> spec;
  // Only the newest interface can name its specification. An older engine throws E_NOINTERFACE
  // here, which the suite's constructor catches.
  zr::ThrowIfFailed(Need(engine3_)->get_TranslationEngineSpecification(spec.GetAddressOf()));
  return EngineSpecificationRef(spec.Get());
}

// Chooses between the two preference interfaces as TranslationEngineRef does for engines: the
// newer if it answers, otherwise the older, never both.
TranslationPreferencesRef::TranslationPreferencesRef(IUnknown* preferences) {
  if (!preferences) return;
  if (SUCCEEDED(preferences->QueryInterface(IID_ITranslationPreferences2, prefs2_.ReleaseAndGetVoidAddress()))) return;
  preferences->QueryInterface(IID_ITranslationPreferences, prefs1_.ReleaseAndGetVoidAddress());
}

LONG TranslationPreferencesRef::GetChangeCount() const {
  LONG count = 0;
  if (prefs2_)
    zr::ThrowIfFailed(prefs2_->get_ChangeCount(&count));
  else
    zr::ThrowIfFailed(Need(prefs1_)->GetChangeCount(&count));
  return count;
}

std::u16string TranslationPreferencesRef::GetPreferenceW(const std::u16string& name) const {
  zr::Bstr key(name), value;
  HRESULT hr = prefs2_ ? prefs2_->get_Preference(key.Get(), value.ReleaseAndGetAddressOf())
                       : Need(prefs1_)->GetPreference(key.Get(), value.ReleaseAndGetAddressOf());
  // A refused name counts as a preference that is not set. GetPreference below lets the same
  // result through as an exception, so the choice between the two decides whether a missing name
  // is an error.
  if (hr == E_INVALIDARG) return {};
  zr::ThrowIfFailed(hr);
  return value.Text();
}

std::u16string TranslationPreferencesRef::GetPreference(const std::u16string& name) const {
  zr::Bstr key(name), value;
  zr::ThrowIfFailed(prefs2_ ? prefs2_->get_Preference(key.Get(), value.ReleaseAndGetAddressOf())
                            : Need(prefs1_)->GetPreference(key.Get(), value.ReleaseAndGetAddressOf()));
  return value.Text();
}

// Hands the HRESULT back and does not throw, so the caller sees the outcome beside whatever was
// put into the errors object. Without an interface the answer is E_NOINTERFACE by the same route.
HRESULT TranslationPreferencesRef::Validate(IDispatch* errors) const {
  if (prefs2_) return prefs2_->Validate(errors);
  if (prefs1_) return prefs1_->Validate(errors);
  return E_NOINTERFACE;
}

HRESULT TranslationPreferencesRef::ValidateDictionary(const std::u16string& name, IDispatch* errors) const {
  zr::Bstr key(name);
  if (prefs2_) return prefs2_->ValidateDictionary(key.Get(), errors);
  if (prefs1_) return prefs1_->ValidateDictionary(key.Get(), errors);
  return E_NOINTERFACE;
}

void TranslationPreferencesRef::SetPreferenceW(const std::u16string& name, const std::u16string& value) const {
  zr::Bstr key(name), text(value);
  zr::ThrowIfFailed(prefs2_ ? prefs2_->put_Preference(key.Get(), text.Get())
                            : Need(prefs1_)->SetPreference(key.Get(), text.Get()));
}

void TranslationPreferencesRef::MergeInPreferences(IDispatch* other) const {
  zr::ThrowIfFailed(prefs2_ ? prefs2_->MergeInPreferences(other) : Need(prefs1_)->MergeInPreferences(other));
}

// Reads base followed by 0, 1, 2 and so on until a value is empty. If "Dictionary_0",
// "Dictionary_1" and "Dictionary_3" are set but "Dictionary_2" is not, the result has two values:
// numbering must be without gaps.
std::vector<std::u16string> TranslationPreferencesRef::GetIndexedPreferences(const std::u16string& base) const {
  std::vector<std::u16string> values;
  if (!prefs2_ && !prefs1_) return values;
  try {
    for (int i = 0;; ++i) {
      // Uses the W form because it turns a refused name into "", the normal end of the list.
      std::u16string value = GetPreferenceW(base + WideFromMultiByte(std::to_string(i)));
      if (value.empty()) break;
      values.push_back(std::move(value));
    }
  } catch (...) {
    // A failure ends the list where it stands.
  }
  return values;
}

std::vector<std::string> GetDictionaryNames(IUnknown* preferences) {
  return NarrowStringVector(TranslationPreferencesRef(preferences).GetIndexedPreferences(u"Dictionary_"));
}

namespace {

// Numbers start at 1, which leaves 0 to mean that a suite holds no preferences. The atomic counter
// gives suites on different threads different numbers.
uint64_t NewPreferencesSerial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

TranslationEngineObjectSuite::TranslationEngineObjectSuite(IDispatch* engine, IDispatch* preferences,
                                                           EngineSpecificationRef spec)
    : spec_(std::move(spec)), engine_(engine), preferences_(preferences) {
  // Preferences handed in count as a new set and get a number at once; without any, the number
  // waits until GetEngine fetches some.
  if (preferences_) preferencesSerial_ = NewPreferencesSerial();
  if (spec_.Empty() && engine_) {
    try {
      spec_ = TranslationEngineRef(engine_.Get()).GetSpecification();
    } catch (...) {
      // An engine that cannot name its description leaves the suite without one.
    }
  }
}

// Starts whatever is missing and makes sure that the engine works with the very preferences object
// the suite holds. The lock is recursive because GetPreferences and CreatePreferencesEditor come
// back here while they hold it.
zr::ComPtr<IDispatch> TranslationEngineObjectSuite::GetEngine() {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (engine_ && preferences_) return engine_;
  try {
    if (!engine_) {
      // Drops everything left over, the editor and preferences included, so the new engine is
      // paired with preferences fetched from it below.
      ReleaseObjects();
      engine_ = spec_.GetRemoteTranslationEngine();
      if (!engine_) throw TranslationEngineCreationError_CannotBeStarted();
    }
    TranslationEngineRef engine(engine_.Get());
    if (!preferences_) {
      preferences_ = engine.GetPreferences();
      // The engine's current preferences are preferred; its defaults are asked for when it has
      // none.
      if (!preferences_) preferences_ = engine.GetDefaultPreferences();
      if (!preferences_) throw TranslationPreferencesCreationError_CannotBeStarted();
      preferencesSerial_ = NewPreferencesSerial();
    }
    // Done even for preferences just read from the engine, because the defaults are not yet in
    // force in it, and preferences given to the constructor may never have been set.
    engine.SetPreferences(preferences_.Get());
  } catch (...) {
    // A failure part of the way leaves neither engine nor preferences behind. Otherwise the test
    // at the top could take an unfinished pair for a ready one; now the next call starts afresh.
    engine_ = nullptr;
    preferences_ = nullptr;
    preferencesSerial_ = 0;
    throw;
  }
  return engine_;
}

zr::ComPtr<IDispatch> TranslationEngineObjectSuite::GetPreferences() {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (!preferences_) GetEngine();
  return preferences_;
}

// The editor is made once and kept, so later calls return the same object until ReleaseObjects
// drops it. The three failures have separate exceptions: the specification names no editor, its
// name is not registered, or it cannot be started.
zr::ComPtr<IUnknown> TranslationEngineObjectSuite::CreatePreferencesEditor() {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (editor_) return editor_;
  const std::u16string progId = WideFromMultiByte(spec_.GetPreferencesEditorProgID());
  if (progId.empty()) throw TranslationPreferencesCreationError_NotSupported();
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(progId.c_str(), &clsid))) throw TranslationPreferencesCreationError_CannotBeFound();
  zr::ComPtr<IUnknown> editor;
  if (FAILED(CoCreateInstance(clsid, nullptr, kAnyContext, IID_IUnknown, editor.ReleaseAndGetVoidAddress())) || !editor)
    throw TranslationPreferencesCreationError_CannotBeStarted();
  // Comes before editor_ is set, so an editor that refuses its preferences is not kept.
  // GetPreferences may start the engine here.
  PreferencesEditorRef(editor.Get()).SetPreferences(GetPreferences().Get());
  editor_ = editor;
  return editor_;
}

// Works with a suite of its own that ends with this function, leaving the caller holding just the
// editor. Any failure along the way, from starting the engine to creating the editor, reaches the
// caller as the single exception NotSupported. An empty specification gives null and no exception.
zr::ComPtr<IUnknown> CreateEnginePreferencesEditor(const EngineSpecificationRef& spec) {
  if (spec.Empty()) return nullptr;
  TranslationEngineObjectSuite suite(spec);
  try {
    suite.GetEngine();
    return suite.CreatePreferencesEditor();
  } catch (const TranslationPreferencesCreationError_NotSupported&) {
    throw;
  } catch (...) {
    throw TranslationPreferencesCreationError_NotSupported();
  }
}

// Lets go of the objects that depend on the engine before the engine itself. The specification
// stays, which is what lets GetEngine start a new engine afterwards. It takes no lock of its own.
void TranslationEngineObjectSuite::ReleaseObjects() {
  further2_ = nullptr;
  further1_ = nullptr;
  editor_ = nullptr;
  preferences_ = nullptr;
  preferencesSerial_ = 0;
  engine_ = nullptr;
}

// Shares the other suite's objects by reference and starts nothing. The serial goes with the
// preferences, so both suites show the same number for the same object. Neither suite's mutex is
// taken here.
void TranslationEngineObjectSuite::Adopt(const TranslationEngineObjectSuite& other) {
  spec_ = other.spec_;
  engine_ = other.engine_;
  preferences_ = other.preferences_;
  preferencesSerial_ = other.preferencesSerial_;
  editor_ = other.editor_;
  further1_ = other.further1_;
  further2_ = other.further2_;
}

std::vector<BYTE> SaveObjectToBytes(IUnknown* object) {
  if (!object) throw zr::ComError(E_POINTER);
  zr::ComPtr<IPersistStream> persist;
  zr::ThrowIfFailed(object->QueryInterface(IID_IPersistStream, persist.ReleaseAndGetVoidAddress()));
  zr::ComPtr<IStream> stream;
  // TRUE makes the stream the owner of its memory block, which is freed with the last reference;
  // the bytes must be copied out before that.
  zr::ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()));
  // FALSE leaves the object's changed mark alone, as this is a copy and not the saving of its
  // document.
  zr::ThrowIfFailed(persist->Save(stream.Get(), FALSE));
  // The stream's logical size: the memory block may be larger than what was written.
  ULARGE_INTEGER end = {};
  zr::ThrowIfFailed(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end));
  HGLOBAL block = nullptr;
  zr::ThrowIfFailed(GetHGlobalFromStream(stream.Get(), &block));
  const void* data = GlobalLock(block);
  // An object that wrote nothing may have no memory to lock. That is accepted and gives an empty
  // vector, while null with a size above 0 is an error.
  if (!data && end.QuadPart) throw zr::ComError(E_OUTOFMEMORY);
  std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + end.QuadPart);
  GlobalUnlock(block);
  return bytes;
}

void WriteAll(IStream* stream, const void* data, size_t size) {
  ULONG written = 0;
  zr::ThrowIfFailed(stream->Write(data, static_cast<ULONG>(size), &written));
  // A stream may report success and yet take fewer bytes, for example on a full medium. That is
  // raised as an error so a cut-off record does not pass for a complete one.
  if (written != size) throw zr::ComError(CONVERT10_E_STG_FMT);
}

namespace {

// A UTF-16 little-endian text followed by a 16-bit zero.
void WriteTextRecord(IStream* stream, const std::u16string& text) {
  // Splits each unit by hand, low byte first, so the layout does not depend on the machine. "A" is
  // stored as 41 00 and, with the closing zero, takes four bytes.
  std::vector<BYTE> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  WriteAll(stream, bytes.data(), bytes.size());
}

}  // namespace

// Writes the engine's full name and then the raw bytes of its preferences. No length goes in
// between, so a reader finds the preferences by the zero that closes the name. Asking for the
// preferences can start the engine.
void WriteTranslationEngineInfo(IStream* stream, TranslationEngineObjectSuite& suite) {
  WriteTextRecord(stream, WideFromMultiByte(suite.Specification().GetFullName()));
  std::vector<BYTE> bytes = SaveObjectToBytes(suite.GetPreferences().Get());
  WriteAll(stream, bytes.data(), bytes.size());
}

void WriteTranslationEngineInfo3(IStream* stream, const std::string& languagePair, IUnknown* preferences) {
  WriteTextRecord(stream, WideFromMultiByte(languagePair));
  EngineSpecificationRef spec = CreateConfiguredEngine(languagePair);
  if (spec.Empty()) throw zr::ComError(E_NOINTERFACE);
  WriteTextRecord(stream, spec.GetVersionIndependentFullNameW());
  // Without preferences the output ends after the two text records, the pair and the engine name.
  if (!preferences) return;
  std::vector<BYTE> bytes = SaveObjectToBytes(preferences);
  WriteAll(stream, bytes.data(), bytes.size());
}

void SaveObjectToRegistryValue(IUnknown* object, HKEY key, const std::string& valueName) {
  std::vector<BYTE> bytes = SaveObjectToBytes(object);
  LONG written = RegSetValueExA(key, valueName.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  // Registry functions return a Win32 code and not an HRESULT, so it is converted before it is
  // thrown.
  if (written != ERROR_SUCCESS) throw zr::ComError(HRESULT_FROM_WIN32(written));
}

// Loading is optional: a missing value, a failed allocation or an exception on the way ends it
// quietly. The caller gets no sign of whether the object was filled.
void LoadObjectFromRegistryValue(IUnknown* object, HKEY key, const std::string& valueName) {
  try {
    std::vector<BYTE> bytes;
    RegistryInterfaceOnKey file(key);
    bool found = file.GetBinaryValue(valueName.c_str(), bytes);
    file.Detach();
    if (!found || !object) return;
    // CreateStreamOnHGlobal needs a movable block, hence GMEM_MOVEABLE and the lock around the
    // copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!block) return;
    if (void* data = GlobalLock(block)) {
      std::memcpy(data, bytes.data(), bytes.size());
      GlobalUnlock(block);
    }
    zr::ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.GetAddressOf()))) {
      // The stream takes the block over only when it is created. After a failure the block still
      // belongs to this function and must be freed here; after success freeing it would release it
      // twice.
      GlobalFree(block);
      return;
    }
    zr::ComPtr<IPersistStream> persist;
    if (SUCCEEDED(object->QueryInterface(IID_IPersistStream, persist.ReleaseAndGetVoidAddress())))
      persist->Load(stream.Get());
  } catch (...) {
    // Stored preferences that cannot be read are ignored.
  }
}
