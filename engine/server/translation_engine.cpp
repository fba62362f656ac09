// The translation engine object: its version and language names and its module lock.
#include "engine/server/translation_engine.h"

#include <string>

#include "engine/server/server_module.h"
#include "platform/kernel/code_pages.h"

namespace {

// The engine's version text.
constexpr const char* kVersion = "8.0.6.1208";

// A BSTR of an 8-bit text of the engine's own, converted with the ANSI code page.
HRESULT AnsiToBstr(const std::string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  int length = static_cast<int>(text.size());
  int wide = length ? MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0) : 0;
  if (length && wide <= 0) return E_FAIL;
  BSTR result = SysAllocStringLen(nullptr, static_cast<UINT>(wide));
  if (!result) return E_OUTOFMEMORY;
  if (length) MultiByteToWideChar(CP_ACP, 0, text.data(), length, result, wide);
  *out = result;
  return S_OK;
}

}  // namespace

TranslationEngine::TranslationEngine() { ServerModule::Instance().Lock(); }

TranslationEngine::~TranslationEngine() { ServerModule::Instance().Unlock(); }

HRESULT TranslationEngine::get_ShortVersionString(BSTR* value) { return AnsiToBstr(kVersion, value); }

HRESULT TranslationEngine::get_LongVersionString(BSTR* value) {
  return AnsiToBstr(std::string("Verbatrix [") + kVersion + "]", value);
}

HRESULT TranslationEngine::get_SourceLanguageName(BSTR* value) { return AnsiToBstr("English", value); }

HRESULT TranslationEngine::get_TargetLanguageName(BSTR* value) { return AnsiToBstr("Japanese", value); }

HRESULT TranslationEngine::InterfaceSupportsErrorInfo(REFIID riid) {
  return IsEqualGUID(riid, IID_ITranslationEngine) ? S_OK : S_FALSE;
}
