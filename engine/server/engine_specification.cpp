// The engine-description object's constant answers.
#include "engine/server/engine_specification.h"

#include <string>

#include "platform/com/com_error.h"
#include "engine/server/server_module.h"
#include "engine/server/translation_engine.h"
#include "platform/kernel/code_pages.h"

// Answers a front end's questions about the engine from text fixed at build time, which AnsiToBstr
// turns into a new BSTR that the caller must free. GetRemoteTranslationEngine is the one method
// that makes another object, and it hands on the loader this description was made with. Both
// constructors take a server-module lock and the destructor gives it back, so the lock lasts
// exactly as long as the object.
HRESULT AnsiToBstr(std::string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const int length = static_cast<int>(text.size());
  // The first conversion only measures. An empty text skips both conversions, because
  // MultiByteToWideChar fails for a length of 0, and becomes an empty BSTR instead of an error.
  const int wide = length ? MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0) : 0;
  if (length && wide <= 0) return E_FAIL;
  // With a null source the characters are left unset apart from the terminator, so the second
  // conversion has to fill them.
  BSTR result = SysAllocStringLen(nullptr, static_cast<UINT>(wide));
  if (!result) return E_OUTOFMEMORY;
  if (length) MultiByteToWideChar(CP_ACP, 0, text.data(), length, result, wide);
  *out = result;
  return S_OK;
}

TranslationEngineSpecification::TranslationEngineSpecification() { ServerModule::Instance().Lock(); }

TranslationEngineSpecification::TranslationEngineSpecification(std::shared_ptr<const DictionaryLoader> loader)
    : loader_(std::move(loader)) {
  // One lock per constructor, since the destructor unlocks once whichever of them ran.
  ServerModule::Instance().Lock();
}

TranslationEngineSpecification::~TranslationEngineSpecification() { ServerModule::Instance().Unlock(); }

HRESULT TranslationEngineSpecification::get_FullName(BSTR* value) { return AnsiToBstr("Verbatrix 4.2", value); }

HRESULT TranslationEngineSpecification::get_VersionIndependentFullName(BSTR* value) {
  return AnsiToBstr("Verbatrix", value);
}

HRESULT TranslationEngineSpecification::get_FamilyName(BSTR* value) { return AnsiToBstr("Zorvander", value); }

HRESULT TranslationEngineSpecification::get_MajorVersionName(BSTR* value) { return AnsiToBstr("4.2", value); }

HRESULT TranslationEngineSpecification::get_DetailedVersionInfo(BSTR* value) {
  // The leading std::string makes each + a concatenation. __DATE__ is the day this source file was
  // compiled, not the day the program was linked.
  return AnsiToBstr(std::string("Verbatrix") + " [" + kEngineVersion + "]" + " [" + __DATE__ + "]", value);
}

HRESULT TranslationEngineSpecification::get_LanguagePair(BSTR* value) {
  return AnsiToBstr("English to Japanese", value);
}

HRESULT TranslationEngineSpecification::get_SourceLanguage(BSTR* value) { return AnsiToBstr("English", value); }

HRESULT TranslationEngineSpecification::get_TargetLanguage(BSTR* value) { return AnsiToBstr("Japanese", value); }

HRESULT TranslationEngineSpecification::get_TranslationEngineProgID(BSTR* value) {
  return AnsiToBstr("Verbatrix.TranslationEngine.8", value);
}

HRESULT TranslationEngineSpecification::get_PreferencesEditorProgID(BSTR* value) {
  return AnsiToBstr("ZREJOptionsEditor.OptionsEditor.8", value);
}

HRESULT TranslationEngineSpecification::get_LexiscopeProgID(BSTR* value) {
  return AnsiToBstr("ZRLexiscope.Application", value);
}

// The user-dictionary editor is the Lexiscope program.
HRESULT TranslationEngineSpecification::get_UserDictionaryEditorProgID(BSTR* value) {
  return get_LexiscopeProgID(value);
}

HRESULT TranslationEngineSpecification::get_TMAEditorProgID(BSTR* value) {
  return AnsiToBstr("ZREJTMAEditor.Application", value);
}

HRESULT TranslationEngineSpecification::get_FuzzyMatchEditorProgID(BSTR* value) {
  return AnsiToBstr("ZREJFuzzyEditor.Application", value);
}

HRESULT TranslationEngineSpecification::GetRemoteTranslationEngine(IDispatch** engine) {
  if (!engine) return E_POINTER;
  *engine = nullptr;
  try {
    auto made = loader_ ? zr::MakeObject<TranslationEngine>(loader_) : zr::MakeObject<TranslationEngine>();
    *engine = zr::ComPtr<IDispatch>(static_cast<ITranslationEngine3*>(made.Get())).Detach();
    return S_OK;
  } catch (...) {
    // No C++ exception may cross the COM boundary. *engine is still null here, because it is set
    // only after the object has been made.
    return zr::CaughtComResult();
  }
}
