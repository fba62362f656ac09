// The stand-in for the platform's engine locator component: lists the translation engines
// registered under the classes root's "TranslationEngines" key and hands out their
// engine-description objects. The engine program serves it as a class of its own, so front ends reach
// it, the descriptions and the engines it starts only through COM.
#pragma once

#include <string>
#include <vector>

#include "idl/engine_locator.idl.h"
#include "platform/com/com_object.h"

// One engine entry of the "TranslationEngines" key.
struct RegisteredEngine {
  std::u16string fullName;  // the key's name, "Verbatrix 4.2"
  std::u16string name;      // without a trailing version word, "Verbatrix"
  std::u16string version;   // the trailing version word, "4.2" (empty when there is none)
  std::u16string pair;      // "<SourceLanguage> to <TranslationLanguage>"
  std::u16string sourceLanguage;
  std::u16string targetLanguage;
  std::u16string progID;   // the "TranslationEngine" value
  bool installed = false;  // the ProgID names a registered class
};

// The entries of HKEY_CLASSES_ROOT\TranslationEngines in key order; entries without both
// languages or without a ProgID are left out.
std::vector<RegisteredEngine> ReadRegisteredEngines();

// Every method answers S_OK with its result, E_POINTER for a null out pointer, E_INVALIDARG for an
// engine name that names no entry, and CO_E_CLASSSTRING for a description whose engine class is
// not registered. Holds a server-module lock for its life.
class PlatformEngineLocator
    : public zr::ComObject<zr::DualImpl<ITranslationEngineLocator3>, zr::DualImpl<ITranslationEngineLocator2>,
                           zr::DualImpl<ITranslationEngineLocator>> {
 public:
  PlatformEngineLocator();

  HRESULT GetLanguagePairs(VARIANT* pairs) override;
  HRESULT GetLanguagePairs(VARIANT_BOOL installedOnly, VARIANT* pairs) override;
  HRESULT GetSourceLanguages(VARIANT* languages) override;
  HRESULT GetSourceLanguages(VARIANT_BOOL installedOnly, VARIANT* languages) override;
  HRESULT GetTargetLanguages(BSTR sourceLanguage, VARIANT* languages) override;
  HRESULT GetTargetLanguages(BSTR sourceLanguage, VARIANT_BOOL installedOnly, VARIANT* languages) override;
  HRESULT GetLanguagePairName(BSTR sourceLanguage, BSTR targetLanguage, BSTR* pair) override;
  HRESULT GetEngineNames(BSTR languagePair, VARIANT* names) override;
  HRESULT GetEngineNames(BSTR languagePair, VARIANT_BOOL installedOnly, VARIANT* names) override;
  HRESULT GetEngineUIName(BSTR engineName, BSTR uiLanguage, BSTR* name) override;
  HRESULT GetEngineProgID(BSTR engineName, BSTR* progID) override;
  HRESULT GetEngineSpecifications(BSTR engineName, VARIANT* specifications) override;
  HRESULT GetEngineSpecification(BSTR engineName, IDispatch** specification) override;
  HRESULT GetDefaultEngineName(BSTR languagePair, BSTR* name) override;

 protected:
  ~PlatformEngineLocator() override;
};
