// The engine of a page.
#include "webproxy/proxy_engine.h"

#include <sys/stat.h>

#include "client/engine_config.h"
#include "client/shared_helpers.h"
#include "platform/kernel/code_pages.h"
#include "webproxy/proxy_errors.h"
#include "webproxy/proxy_prefs.h"
#include "platform/com/com_error.h"

// Builds a fresh translation engine for one page from the settings the user saved.
// StartProxyTranslationEngine picks a specification, takes the engine and its preferences object
// from one suite, has LoadProxyEnginePreferences fill and validate that object, and only then
// hands it to the engine. MyTEO says which registry section the saved settings come from; one is
// created for each call, so nothing is kept here between pages.
std::unique_ptr<PrefFile> MyTEO::CreateAppPrefFile() { return std::make_unique<HTTPProxyTranslationPrefFile>(); }

std::string GetProxyCurrentLanguagePair() {
  MyTEO owner;
  return owner.GetCurrentLanguagePair();
}

std::u16string LocatorToPath(const std::u16string& name) {
  return name.rfind(u"file:///", 0) == 0 ? name.substr(8) : name;
}

void DropMissingDictionaries(IDispatch* preferences) {
  if (!preferences) return;
  TranslationPreferencesRef prefs(preferences);
  std::vector<std::u16string> kept;
  for (const std::u16string& name : prefs.GetIndexedPreferences(u"Dictionary_")) {
    if (!IsSystemDictionaryName(preferences, name)) {
      struct stat info;
      if (stat(zr::Utf16ToUtf8(LocatorToPath(name)).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    }
    kept.push_back(name);
  }
  for (size_t i = 0; i < kept.size(); ++i)
    prefs.SetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i)), kept[i]);
  // The empty entry marks the new end of a shortened list: with three names and the middle file
  // gone, entries 0 and 1 are rewritten and entry 2, which still held the third name, becomes
  // empty.
  prefs.SetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(kept.size())), u"");
}

namespace {

void SetMarkupInput(const TranslationPreferencesRef& prefs) {
  prefs.SetPreferenceW(u"HTML", u"1");
  prefs.SetPreferenceW(u"SGML", u"1");
}

// The older interface is tried only when the newer one is absent; a failing Validate of the newer
// one is thrown, not retried on the older.
void Validate(IDispatch* preferences) {
  zr::ComPtr<ITranslationPreferences2> prefs2;
  zr::ComPtr<ITranslationPreferences> prefs1;
  if (SUCCEEDED(
          preferences->QueryInterface(IID_ITranslationPreferences2, reinterpret_cast<void**>(prefs2.GetAddressOf()))))
    zr::ThrowIfFailed(prefs2->Validate(nullptr));
  else if (SUCCEEDED(preferences->QueryInterface(IID_ITranslationPreferences,
                                                 reinterpret_cast<void**>(prefs1.GetAddressOf()))))
    zr::ThrowIfFailed(prefs1->Validate(nullptr));
  else
    zr::ThrowIfFailed(E_NOINTERFACE);
}

}  // namespace

void LoadProxyEnginePreferences(MyTEO& owner, const EngineSpecificationRef& spec, IDispatch* preferences) {
  TranslationPreferencesRef prefs(preferences);
  SetMarkupInput(prefs);
  owner.LoadEnginePreferencesFromRegistry(owner.GetStoreEngineConfigurationLocally(), spec, preferences);
  // Works on the names just loaded, so it must follow the load, and it precedes Validate so that
  // the shortened list is what gets checked.
  DropMissingDictionaries(preferences);
  // Saved preferences cannot switch markup input off: the page is HTML.
  SetMarkupInput(prefs);
  Validate(preferences);
}

zr::ComPtr<IDispatch> StartProxyTranslationEngine(const std::string& engineName) {
  try {
    MyTEO owner;
    EngineSpecificationRef spec;
    if (!engineName.empty()) spec = CreateConfiguredEngine(engineName);
    // Reached with an empty name, and also when the given name yields no specification.
    if (spec.Empty()) {
      spec = GetFirstInstalledEngine();
      owner.SetCurrentLanguagePair(spec.GetLanguagePair());
    }
    TranslationEngineObjectSuite suite(spec);
    zr::ComPtr<IDispatch> engine = suite.GetEngine();
    zr::ComPtr<IDispatch> preferences = suite.GetPreferences();
    LoadProxyEnginePreferences(owner, spec, preferences.Get());
    TranslationEngineRef(engine.Get()).SetPreferences(preferences.Get());
    return engine;
  } catch (...) {
    throw CannotStartEngineException();
  }
}
