// The workbench's road to an engine: preferences made for a named engine from its defaults and
// the user's stored settings, dictionary locators, the engine's browsing objects as the
// open-dictionary records read them, and line ends of imported text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/engine_refs.h"
#include "dictworkbench/base/open_dictionaries.h"
#include "idl/browsing.idl.h"

// A browsing source that is one of the engine's browsing objects.
class WorkbenchBrowsing : public DictionaryBrowsingSource {
 public:
  virtual IDispatch* BrowsingObject() = 0;
};

// The dictionary-name questions answered by an engine preferences object: through the newer
// interface when it has it, else by the suffix rules.
class EngineDictionaryPreferences : public DictionaryPreferences {
 public:
  explicit EngineDictionaryPreferences(zr::ComPtr<IDispatch> preferences);
  bool IsSystemDictionaryName(const std::u16string& name) override;
  bool IsTechnicalDictionaryName(const std::u16string& name) override;
  bool IsUserDictionaryName(const std::u16string& name) override;
  bool IsTMADictionaryName(const std::u16string& name) override;
  std::vector<std::u16string> GetDictionaryNames() override;

 private:
  bool Ask(HRESULT (ITranslationPreferences2::*ask)(BSTR, LONG*), DictionaryKind kind, const std::u16string& name);
  zr::ComPtr<IDispatch> preferences_;
  zr::ComPtr<ITranslationPreferences2> newer_;
};

// One of the engine's browsing objects: its preferences name its dictionaries, its facets tell
// their facts. Failing calls are thrown.
class EngineBrowsing : public WorkbenchBrowsing {
 public:
  explicit EngineBrowsing(zr::ComPtr<IDispatch> browsing);
  DictionaryPreferences& Preferences() override { return preferences_; }
  DictionaryFacts Facts(const std::u16string& name) override;
  IDispatch* BrowsingObject() override { return browsing_.Get(); }

 private:
  static zr::ComPtr<IDispatch> PreferencesOf(IDispatch* browsing);
  zr::ComPtr<IDispatch> browsing_;
  EngineDictionaryPreferences preferences_;
};

// A preferences object for the engine named `engineName`: a copy of its defaults with the user's
// stored settings for it, or, when `useStored` is false and `current` is given, a copy of
// `current`. The suite is replaced by one for that engine. Null (and the suite untouched) for an
// empty name or an engine the locator does not know. Failing calls are thrown.
zr::ComPtr<IDispatch> MakeEnginePreferences(const std::string& engineName, TranslationEngineObjectSuite& suite,
                                            bool useStored, IDispatch* current);

// A copy of an engine preferences object (through the newer interface when it has it); failures
// thrown, E_NOINTERFACE for an object that is no preferences object.
zr::ComPtr<IDispatch> ClonePreferences(IDispatch* preferences);
// The alert text refusing an engine whose source or translation language (in that order) has a
// code page `installed` denies, the language named in the interface language; "" when both are
// installed.
std::string MissingCodePageRefusal(const std::string& sourceLanguage, const std::string& targetLanguage,
                                   const std::function<bool(UINT)>& installed);

// The preferences' dictionary suffixes (".sd", ".td", ".zru", ".tma" for an object of the older
// interface); failures thrown, E_NOINTERFACE for an object that is no preferences object.
std::vector<std::u16string> DictionarySuffixesOf(IDispatch* preferences);
// The engine registered for the first of the preferences' dictionary suffixes (".sd", ".td",
// ".zru", ".tma" for an object of the older interface); empty when none is. Failures thrown.
std::string EngineNameForPreferences(IDispatch* preferences);

// One installed engine as "Open Defaults for Language Pair" sees it.
struct EngineOffer {
  std::string languagePair;
  std::string workbenchProgId;  // the workbench the engine names for its dictionaries
  std::string engineName;       // its version-independent full name
};
// The language pairs of the engines that name this workbench, in ascending byte order without
// repeats (the first engine of a pair kept), and the engine of each pair at the same index.
struct WorkbenchLanguagePairs {
  std::vector<std::string> pairs;
  std::vector<std::string> engineNames;
};
WorkbenchLanguagePairs CollectWorkbenchLanguagePairs(const std::vector<EngineOffer>& offers);
// The installed engines as the engine locator lists them; an engine it cannot describe is
// skipped, and no locator gives none.
std::vector<EngineOffer> InstalledEngineOffers();

// The name under which the engine's preferences and browsing objects know a dictionary: a system
// dictionary as "builtin://" and its file name (a built-in name unchanged), anything else as the
// file locator of its path.
std::u16string MakeDictionaryLocator(DictionaryPreferences& preferences, const std::u16string& name);

// The text with each CR LF and each lone CR turned into one LF.
std::u16string NormalizeLineEnds(const std::u16string& text);
