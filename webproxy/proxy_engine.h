// The engine of a page: the proxy keeps no engine between pages; each translated page starts an
// engine of its own, with markup input on and the options the user saved for that engine.
#pragma once

#include <string>

#include "client/engine_refs.h"
#include "client/engine_suite_owner.h"

// The proxy's engine settings: HKCU\Software\Zorvander\Pagewright\Translation Engine Preferences
// ("CurrentLanguagePair", "StoreEngineConfigurationLocally", the engines' saved preferences).
class MyTEO : public TranslationEngineSuiteOwner {
 public:
  std::unique_ptr<PrefFile> CreateAppPrefFile() override;
};

// A new engine for the connection's engine name (a configuration name or a language pair; the
// first installed engine when it names none, whose pair then becomes "CurrentLanguagePair").
// CannotStartEngineException when anything fails.
zr::ComPtr<IDispatch> StartProxyTranslationEngine(const std::string& engineName);
// The engine name of a connection whose request names none ("" when unset).
std::string GetProxyCurrentLanguagePair();
// Sets "HTML" and "SGML", lays the saved preferences over them, drops dictionaries whose files
// are gone, sets "HTML" and "SGML" again and validates. A failing HRESULT is thrown.
void LoadProxyEnginePreferences(MyTEO& owner, const EngineSpecificationRef& spec, IDispatch* preferences);
// Removes from the "Dictionary_" list the entries that are not system dictionaries and whose
// file is missing or a folder; the rest are numbered from 0 again with an empty entry after them.
void DropMissingDictionaries(IDispatch* preferences);
// The name without a leading "file:///".
std::u16string LocatorToPath(const std::u16string& name);
