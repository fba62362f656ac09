// The translation engine object: preferences, background and synchronous translations, its
// description, version and language names, and its module lock.
#include "engine/server/translation_engine.h"

#include <string>

#include "engine/dictionary/spelling_suggestions.h"
#include "engine/browsing/browsing_manager.h"
#include "engine/server/background_translation.h"
#include "engine/server/browsing_dictionaries.h"
#include "engine/server/character_stream_sources.h"
#include "engine/server/dictionary_loading.h"
#include "engine/server/engine_data_folder.h"
#include "engine/server/engine_specification.h"
#include "engine/server/in_process_preferences.h"
#include "engine/server/memory_source_sink.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/server_module.h"
#include "engine/server/translation_preferences.h"
#include "engine/server/undefined_word_detector.h"
#include "engine/common/sjis_strings.h"
#include "comdata/variant_arrays.h"
#include "platform/com/com_error.h"
#include "platform/com/marshal.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/unique_handle.h"

namespace {

// The loader of the engine program: dictionaries from its data folder. Made once.
std::shared_ptr<const DictionaryLoader> ProgramLoader() {
  // A static local is initialised once even when several threads arrive together, so engines made
  // by the default constructor share one loader.
  static const auto loader = std::make_shared<EngineDictionaryLoader>(zr::Utf16ToUtf8(EngineDataFolder()));
  return loader;
}

}  // namespace

TranslationEngine::TranslationEngine() : TranslationEngine(ProgramLoader()) {}

// This lock counts the engine as a user of the server and is given back in the destructor.
TranslationEngine::TranslationEngine(std::shared_ptr<const DictionaryLoader> loader) : loader_(std::move(loader)) {
  ServerModule::Instance().Lock();
}

TranslationEngine::~TranslationEngine() {
  // Both references go before the unlock, because the unlock may be what lets the server exit.
  errorInterface_ = nullptr;
  preferences_ = nullptr;
  ServerModule::Instance().Unlock();
}

// The copy carries its own reference, so the caller can go on using the object after the lock is
// let go, even if another thread replaces the member meanwhile.
zr::ComPtr<IDispatch> TranslationEngine::Read(const zr::ComPtr<IDispatch>& member) {
  std::lock_guard<std::mutex> hold(lock_);
  return member;
}

void TranslationEngine::Replace(zr::ComPtr<IDispatch>& member, zr::ComPtr<IDispatch> value) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // After the swap the parameter holds the old object, which is released when the parameter is
    // destroyed.
    member.Swap(value);
  }
  // The old value is released outside the lock: its release may call back into this object.
}

// Gives the stored preferences, making defaults on first use, or null when they cannot be made.
// *result is written only when defaults had to be made, so a caller sets it to S_OK beforehand.
zr::ComPtr<IDispatch> TranslationEngine::EnsurePreferences(HRESULT* result) {
  if (zr::ComPtr<IDispatch> current = Read(preferences_)) return current;
  zr::ComPtr<IDispatch> made;
  HRESULT hr = GetDefaultPreferences(made.ReleaseAndGetAddressOf());
  if (result) *result = hr;
  if (FAILED(hr)) return nullptr;
  // Two callers may both make defaults; the first one stored is kept.
  std::lock_guard<std::mutex> hold(lock_);
  // Preferences that a caller put in while the defaults were being made are kept too. The guard is
  // declared after made, so the lock is let go before unused defaults are released.
  if (!preferences_) preferences_ = made;
  return preferences_;
}

HRESULT TranslationEngine::get_TranslationEngineSpecification(ITranslationEngineSpecification** spec) {
  if (!spec) return E_POINTER;
  *spec = nullptr;
  try {
    *spec = zr::MakeObject<TranslationEngineSpecification>(loader_).Detach();
    return S_OK;
  } catch (...) {
    // Exceptions must not cross a COM call, so they are turned into an HRESULT here.
    return zr::CaughtComResult();
  }
}

HRESULT TranslationEngine::ShallowClone(IDispatch** engine) {
  if (engine) *engine = nullptr;
  return E_NOTIMPL;
}

// Hands out the object the engine itself holds, not a copy, so a change made through it changes
// the engine's own preferences.
HRESULT TranslationEngine::get_Preferences(IDispatch** preferences) {
  if (!preferences) return E_POINTER;
  *preferences = nullptr;
  HRESULT hr = S_OK;
  zr::ComPtr<IDispatch> current = EnsurePreferences(&hr);
  if (!current) return hr;
  *preferences = current.Detach();
  return S_OK;
}

// Null is accepted and drops the stored preferences; the next use then makes defaults again.
HRESULT TranslationEngine::put_Preferences(IDispatch* preferences) {
  Replace(preferences_, zr::ComPtr<IDispatch>(preferences));
  return S_OK;
}

HRESULT TranslationEngine::get_errorInterface(IDispatch** errorInterface) {
  if (!errorInterface) return E_POINTER;
  return Read(errorInterface_).CopyTo(errorInterface);
}

HRESULT TranslationEngine::put_errorInterface(IDispatch* errorInterface) {
  Replace(errorInterface_, zr::ComPtr<IDispatch>(errorInterface));
  return S_OK;
}

// Makes a new object at each call and does not store it: EnsurePreferences does that for the
// engine, and another caller can edit the object and pass it to put_Preferences.
HRESULT TranslationEngine::GetDefaultPreferences(IDispatch** preferences) {
  if (!preferences) return E_INVALIDARG;
  *preferences = nullptr;
  try {
    auto made = zr::MakeObject<TranslationPreferences>(loader_);
    IDispatch* dispatch = static_cast<ITranslationPreferences2*>(made.Get());
    FillDefaultPreferences(PreferencesAccessor(dispatch));
    *preferences = zr::ComPtr<IDispatch>(dispatch).Detach();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

// Passes no error interface, so the one set by put_errorInterface gets no reports from this call.
// StartWithContext is the method that uses it.
HRESULT TranslationEngine::Translate(BSTR sourceText, BSTR* translatedText) {
  return Translate1(sourceText, nullptr, translatedText);
}

HRESULT TranslationEngine::TranslateOneSentence(BSTR sourceText, BSTR* translatedText) {
  return Translate1(sourceText, nullptr, translatedText);
}

HRESULT TranslationEngine::StartWithContext(IDispatch* translationSource, IDispatch* translationSink,
                                            IDispatch* translationProgress, IDispatch* startContext,
                                            IDispatch** backgroundTranslation) {
  // The reference is taken once, at the start, so a later put_errorInterface affects later
  // translations and not this one.
  zr::ComPtr<IDispatch> errors = Read(errorInterface_);
  return StartBackground(translationSource, translationSink, translationProgress, errors.Get(), startContext,
                         backgroundTranslation);
}

HRESULT TranslationEngine::get_ShortVersionString(BSTR* value) { return AnsiToBstr(kEngineVersion, value); }

// With version 8.0.6.1208 this gives "Verbatrix [8.0.6.1208]".
HRESULT TranslationEngine::get_LongVersionString(BSTR* value) {
  return AnsiToBstr(std::string("Verbatrix [") + kEngineVersion + "]", value);
}

HRESULT TranslationEngine::get_SourceLanguageName(BSTR* value) { return AnsiToBstr("English", value); }

HRESULT TranslationEngine::get_TargetLanguageName(BSTR* value) { return AnsiToBstr("Japanese", value); }

// Runs a background translation and waits for it: the text goes in through a memory source, the
// result collects in a memory sink, and the progress object sets an event at the end.
// *translatedText stays null on every failure, and on success the caller owns the BSTR.
HRESULT TranslationEngine::Translate1(BSTR sourceText, IDispatch* errorInterface, BSTR* translatedText) {
  if (!translatedText) return E_POINTER;
  *translatedText = nullptr;
  try {
    EnsurePreferences();
    // The length comes from the BSTR, so embedded zeros do not cut the text short; a null BSTR is
    // an empty text.
    auto source = zr::MakeObject<MemoryTranslationSource>(
        sourceText ? std::u16string_view(sourceText, SysStringLen(sourceText)) : std::u16string_view());
    auto sink = zr::MakeObject<MemoryTranslationSink>();
    // The event is manual-reset because it is waited on more than once below; an auto-reset event
    // would be cleared by the first wait and the next would hang.
    zr::UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) return E_FAIL;
    auto progress = zr::MakeObject<TranslationEngineProgress>(done.Get());
    zr::ComPtr<IDispatch> background;
    HRESULT hr = StartWithErrorInterface(source.Get(), sink.Get(), progress.Get(), errorInterface,
                                         background.ReleaseAndGetAddressOf());
    if (FAILED(hr)) return hr;
    // The source and sink live here, so a caller in another process that has gone would leave the
    // translation running to its end: it is stopped (at its next sentence) once the caller goes.
    bool callerGone = false;
    if (HANDLE gone = zr::CallerGoneEvent()) {
      const HANDLE events[] = {done.Get(), gone};
      // When both events are set the lower index is reported, so a translation that is already
      // done counts as finished and not as abandoned.
      if (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        callerGone = true;
        // Terminate only asks for the end; the wait below still runs until the progress object
        // reports it.
        if (auto running = zr::QueryAs<IBackgroundTranslation2>(background.Get())) running->Terminate();
      }
    }
    // Done is the only end of the wait: the background translation calls it however it ends. A
    // single-threaded caller meanwhile serves its apartment, where the source and sink live.
    zr::WaitServingApartment(done.Get());
    // Ending the job waits for its worker, which has let go of the source, sink and progress by
    // then; for a single-threaded caller those releases wait in its queue, served before it returns.
    background = nullptr;
    // The event is already set, so this wait just serves the calls still queued for the apartment.
    zr::WaitServingApartment(done.Get());
    // A run that failed (a dictionary that cannot be opened, say: reported to the error
    // interface when the caller gave one) is no translation, even when the sink holds a part.
    if (!progress->EndedNormally() && !callerGone) return E_FAIL;
    // After a caller has gone, a stopped run also reaches this point and returns the part in the
    // sink with S_OK.
    BSTR result = sink->NewBstr();
    if (!result) return E_OUTOFMEMORY;
    *translatedText = result;
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

// Like StartWithContext, but with the error interface given for this one call and no start
// context. The arguments are first queried for IDispatch, which is what StartBackground takes.
HRESULT TranslationEngine::StartWithErrorInterface(IDispatch* translationSource, IDispatch* translationSink,
                                                   IDispatch* translationProgress, IDispatch* errorInterface,
                                                   IDispatch** backgroundTranslation) {
  auto source = zr::QueryAs<IDispatch>(translationSource);
  auto sink = zr::QueryAs<IDispatch>(translationSink);
  auto progress = zr::QueryAs<IDispatch>(translationProgress);
  auto errors = zr::QueryAs<IDispatch>(errorInterface);
  return StartBackground(source.Get(), sink.Get(), progress.Get(), errors.Get(), nullptr, backgroundTranslation);
}

HRESULT TranslationEngine::GetPreferences(IDispatch** preferences) { return get_Preferences(preferences); }

HRESULT TranslationEngine::SetPreferences(IUnknown* preferences) {
  // An object that does not answer IDispatch is stored as null, which leads to defaults at the
  // next use.
  Replace(preferences_, zr::QueryAs<IDispatch>(preferences));
  return S_OK;
}

// Looks for the first word of the source that the dictionaries in the preferences do not know.
// When there is none, the result is S_OK with offset and length both 0.
HRESULT TranslationEngine::GetNextUndefinedWord(IDispatch* translationSrc, LONG* wordOffset, LONG* wordLen,
                                                IDispatch* errorInterface) {
  if (!translationSrc) return E_INVALIDARG;
  if (!wordOffset || !wordLen) return E_POINTER;
  *wordOffset = 0;
  *wordLen = 0;
  try {
    zr::ComPtr<IDispatch> preferences = EnsurePreferences();
    zr::ComPtr<IDispatch> errors = zr::QueryAs<IDispatch>(errorInterface);
    CorePrefs prefs = InProcessPreferences(preferences.Get(), errors.Get(), false, loader_).GetDecorePrefs();
    zr::ComPtr<ITranslationSource> source = zr::QueryAs<ITranslationSource>(translationSrc);
    // The stream works on the source and the detector on the stream, so they are declared in this
    // order and destroyed in reverse.
    MyStreamSrc stream(source.Get());
    UndefinedWordDetector detector(&stream, prefs);
    // The search fills locals, so the caller's values stay 0 if it throws halfway.
    LONG offset = 0;
    LONG length = 0;
    if (detector.FindFirstUndefinedWord(offset, length)) {
      *wordOffset = offset;
      *wordLen = length;
    }
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

// Makes spelling variants of the word and keeps, in the order they were made, those found in the
// preferences' dictionaries.
HRESULT TranslationEngine::GuessPossibleMisspellings(BSTR srcWord, VARIANT* suggestions) {
  if (!suggestions) return E_POINTER;
  // VariantInit overwrites without freeing, so a caller must clear a VARIANT that still owns
  // something before passing it.
  VariantInit(suggestions);
  constexpr size_t kMostGuesses = 50;
  try {
    zr::ComPtr<IDispatch> preferences = EnsurePreferences();
    CorePrefs prefs = InProcessPreferences(preferences.Get(), nullptr, false, loader_).GetDecorePrefs();
    Dictionary_EX composite;
    // With no dictionaries the composite stays null, and the answer is built from an empty list.
    if (!prefs.dictionaries.empty()) composite.CreateRewritingComposite(prefs.dictionaries);

    // The variants are made and looked up as Shift-JIS bytes; those kept are turned back into
    // UTF-16 below.
    std::string word =
        zr::WCharsToSJISString(srcWord ? std::u16string_view(srcWord, SysStringLen(srcWord)) : std::u16string_view());
    std::vector<std::string> candidates;
    std::vector<std::u16string> kept;
    if (!composite.IsNull() && SuggestSpellings(word.data(), word.size(), candidates)) {
      for (const std::string& candidate : candidates) {
        // The limit counts words kept, not variants tried: once 50 are kept, no further variant is
        // looked up.
        if (kept.size() == kMostGuesses) break;
        if (!composite.Lookup(candidate).AtEnd()) kept.push_back(zr::ToUtf16(candidate, CP_ACP));
      }
    }
    return MakeBstrArray(kept, suggestions);
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT TranslationEngine::InterfaceSupportsErrorInfo(REFIID riid) {
  // S_FALSE is the answer for the other interfaces, ITranslationEngine2 and ITranslationEngine3
  // included.
  return IsEqualGUID(riid, IID_ITranslationEngine) ? S_OK : S_FALSE;
}

void TranslationEngine::OnLastConnectionReleased() {
  // Lets go of outside objects while the engine itself may live on; should it be used again,
  // EnsurePreferences makes new defaults.
  Replace(preferences_, nullptr);
  Replace(errorInterface_, nullptr);
}

// The common end of the start methods, and so of Translate1 as well. On success the caller owns a
// reference to the running translation; on failure the pointer stays null.
HRESULT TranslationEngine::StartBackground(IDispatch* source, IDispatch* sink, IDispatch* progress,
                                           IDispatch* errorInterface, IDispatch* startContext,
                                           IDispatch** backgroundTranslation) {
  if (!backgroundTranslation) return E_POINTER;
  *backgroundTranslation = nullptr;
  try {
    zr::ComPtr<IDispatch> preferences = EnsurePreferences();
    auto background = zr::MakeObject<BackgroundTranslation>(loader_);
    zr::ComPtr<IBackgroundTranslation2> started(static_cast<IBackgroundTranslation2*>(background.Get()));
    HRESULT hr = started->Start(preferences.Get(), source, sink, progress, errorInterface, startContext);
    // A failed Start is thrown so that it leaves by the same catch as the other failures, with its
    // result as the HRESULT.
    zr::ThrowIfFailed(hr);
    *backgroundTranslation = zr::ComPtr<IDispatch>(started.Get()).Detach();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT TranslationEngine::GetDictionaryBrowsingInterface(IDispatch* translationPreferneces, IDispatch** result) {
  if (!translationPreferneces || !result) return E_INVALIDARG;
  try {
    // The manager works with the preferences passed in, not with those stored in the engine.
    auto manager =
        zr::MakeObject<DictionaryBrowsingManager>(EngineBrowsingDictionaries::Program(), translationPreferneces);
    *result = static_cast<IDictionaryBrowsing_Lookup*>(manager.Detach());
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}
