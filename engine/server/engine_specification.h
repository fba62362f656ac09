// The engine-description object: the names, version and helper-program ProgIDs of the engine
// that a front end already holds.
#pragma once

#include <memory>
#include <string_view>

#include "idl/engine.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

class DictionaryLoader;

// The engine's version text.
inline constexpr char kEngineVersion[] = "8.0.6.1208";

// A new BSTR of an 8-bit text of the engine's own, converted with the ANSI code page. E_POINTER
// for a null out pointer, E_OUTOFMEMORY when the string cannot be made.
HRESULT AnsiToBstr(std::string_view text, BSTR* out);

// Made by the engine object for itself and by the engine locator; not creatable from outside.
// Holds one server-module lock for its life, so the engine program stays up while a front end
// holds only a description. Every text getter answers a new BSTR and S_OK.
class TranslationEngineSpecification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  // The engines it starts open their dictionaries with the engine program's loader.
  TranslationEngineSpecification();
  // The engines it starts open their dictionaries with `loader` (that of the engine that made it).
  explicit TranslationEngineSpecification(std::shared_ptr<const DictionaryLoader> loader);

  HRESULT get_FullName(BSTR* value) override;
  HRESULT get_VersionIndependentFullName(BSTR* value) override;
  HRESULT get_FamilyName(BSTR* value) override;
  HRESULT get_MajorVersionName(BSTR* value) override;
  // "Verbatrix [<version>] [<build date as Mmm dd yyyy>]".
  HRESULT get_DetailedVersionInfo(BSTR* value) override;
  HRESULT get_LanguagePair(BSTR* value) override;
  HRESULT get_SourceLanguage(BSTR* value) override;
  HRESULT get_TargetLanguage(BSTR* value) override;
  HRESULT get_TranslationEngineProgID(BSTR* value) override;
  HRESULT get_PreferencesEditorProgID(BSTR* value) override;
  HRESULT get_LexiscopeProgID(BSTR* value) override;
  HRESULT get_UserDictionaryEditorProgID(BSTR* value) override;
  HRESULT get_TMAEditorProgID(BSTR* value) override;
  HRESULT get_FuzzyMatchEditorProgID(BSTR* value) override;
  // A new engine object on every call.
  HRESULT GetRemoteTranslationEngine(IDispatch** engine) override;

 protected:
  ~TranslationEngineSpecification() override;

 private:
  std::shared_ptr<const DictionaryLoader> loader_;  // null: the program's loader
};
