// Engine preferences, locators and browsing objects for the workbench.
#include "dictworkbench/workbench_engine.h"

#include <algorithm>

#include "appframework/application_info.h"
#include "client/code_types.h"
#include "client/pref_files.h"
#include "dictworkbench/workbench_labels.h"
#include "comdata/dictionary_locators.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

// Reaches engines through COM interfaces, using the newer preferences interface where an object
// has it and fixed suffixes or suffix rules where it has just the older one. MakeEnginePreferences
// looks an engine up by name, replaces the caller's suite and builds a preferences copy from it.
// EngineBrowsing takes its preferences from the browsing object it wraps, and such preferences
// answer the name questions MakeDictionaryLocator asks. InstalledEngineOffers gathers offers in
// the form CollectWorkbenchLanguagePairs filters and sorts; it swallows failures, where most other
// calls here throw.
constexpr std::u16string_view kBuiltinPrefix = u"builtin://";
constexpr char kWorkbenchProgId[] = "ZRLexiscope.Application";

}  // namespace

zr::ComPtr<IDispatch> ClonePreferences(IDispatch* preferences) {
  zr::ComPtr<IDispatch> copy;
  if (auto newer = zr::QueryAs<ITranslationPreferences2>(preferences)) {
    zr::ThrowIfFailed(newer->Clone(copy.GetAddressOf()));
  } else if (auto older = zr::QueryAs<ITranslationPreferences>(preferences)) {
    zr::ThrowIfFailed(older->Clone(copy.GetAddressOf()));
  } else {
    throw zr::ComError(E_NOINTERFACE);
  }
  return copy;
}

std::string MissingCodePageRefusal(const std::string& sourceLanguage, const std::string& targetLanguage,
                                   const std::function<bool(UINT)>& installed) {
  // The source language is checked first, so when both code pages are missing the text names the
  // source language.
  for (const std::string& language : {sourceLanguage, targetLanguage})
    if (!installed(CodePageFromLanguageName(language))) return CodePageNotInstalledText(LanguageDisplayName(language));
  return {};
}

std::vector<std::u16string> DictionarySuffixesOf(IDispatch* preferences) {
  if (auto newer = zr::QueryAs<ITranslationPreferences2>(preferences)) {
    zr::Variant list;
    zr::ThrowIfFailed(newer->get_DictionarySuffixes(list.ReleaseAndGetAddressOf()));
    return VariantToWideStringVector(*list.Get());
  }
  // The query's result is not used further: it just tells an older preferences object, which gets
  // the fixed list, from an object that is neither kind.
  if (!zr::QueryAs<ITranslationPreferences>(preferences)) throw zr::ComError(E_NOINTERFACE);
  return {u".sd", u".td", u".zru", u".tma"};
}

std::string EngineNameForPreferences(IDispatch* preferences) {
  const std::vector<std::u16string> suffixes = DictionarySuffixesOf(preferences);
  // Only the first suffix decides, which is ".sd" for an object of the older interface. An empty
  // list hands an empty suffix to the lookup.
  return GetExtensionTranslationEngine(zr::Utf16ToUtf8(suffixes.empty() ? std::u16string() : suffixes.front()));
}

// newer_ is queried from the member because the parameter has been moved from by then. This relies
// on preferences_ being declared before newer_.
EngineDictionaryPreferences::EngineDictionaryPreferences(zr::ComPtr<IDispatch> preferences)
    : preferences_(std::move(preferences)), newer_(zr::QueryAs<ITranslationPreferences2>(preferences_.Get())) {}

bool EngineDictionaryPreferences::Ask(HRESULT (ITranslationPreferences2::*ask)(BSTR, LONG*), DictionaryKind kind,
                                      const std::u16string& name) {
  // The suffix rules give a name one kind, so at most one of the four questions is answered true
  // on this path; the newer interface answers each question separately.
  if (!newer_) return SuffixRuleKind(name) == kind;
  zr::Bstr text{name};
  LONG answer = 0;
  zr::ThrowIfFailed((newer_.Get()->*ask)(text.Get(), &answer));
  return answer != 0;
}

bool EngineDictionaryPreferences::IsSystemDictionaryName(const std::u16string& name) {
  return Ask(&ITranslationPreferences2::IsSystemDictionaryName, DictionaryKind::System, name);
}
bool EngineDictionaryPreferences::IsTechnicalDictionaryName(const std::u16string& name) {
  return Ask(&ITranslationPreferences2::IsTechnicalDictionaryName, DictionaryKind::Technical, name);
}
bool EngineDictionaryPreferences::IsUserDictionaryName(const std::u16string& name) {
  return Ask(&ITranslationPreferences2::IsUserDictionaryName, DictionaryKind::User, name);
}
bool EngineDictionaryPreferences::IsTMADictionaryName(const std::u16string& name) {
  return Ask(&ITranslationPreferences2::IsTMADictionaryName, DictionaryKind::TranslationMemory, name);
}

std::vector<std::u16string> EngineDictionaryPreferences::GetDictionaryNames() {
  // An object built on null preferences has no dictionaries rather than failing.
  if (!preferences_) return {};
  return TranslationPreferencesRef(preferences_.Get()).GetIndexedPreferences(u"Dictionary_");
}

EngineBrowsing::EngineBrowsing(zr::ComPtr<IDispatch> browsing)
    : browsing_(std::move(browsing)), preferences_(PreferencesOf(browsing_.Get())) {}

// Static because the constructor calls it while preferences_ is still to be built. A throw here
// makes the construction of EngineBrowsing fail, so no instance exists without preferences.
zr::ComPtr<IDispatch> EngineBrowsing::PreferencesOf(IDispatch* browsing) {
  auto object = zr::QueryAs<IDictionaryBrowsing>(browsing);
  if (!object) throw zr::ComError(E_NOINTERFACE);
  zr::ComPtr<IDispatch> preferences;
  zr::ThrowIfFailed(object->get_TranslationPreferencesObject(preferences.GetAddressOf()));
  return preferences;
}

DictionaryFacts EngineBrowsing::Facts(const std::u16string& name) {
  DictionaryFacts facts;
  zr::Bstr text{name};
  // Both facets are optional: without one, its facts keep their defaults. Once this facet is
  // present, a failure of any of its three calls is thrown and no facts are returned.
  if (auto info = zr::QueryAs<IDictionaryBrowsing_DictionaryInfo>(browsing_.Get())) {
    LONG modifiable = 0;
    ULONG count = 0, size = 0;
    zr::ThrowIfFailed(info->get_Modifiable(text.Get(), &modifiable));
    zr::ThrowIfFailed(info->get_NumberOfEntries(text.Get(), &count));
    zr::ThrowIfFailed(info->get_FileSize(text.Get(), &size));
    facts.modifiable = modifiable != 0;
    facts.entryCount = static_cast<int32_t>(count);
    facts.fileSize = static_cast<int32_t>(size);
  }
  if (auto learning = zr::QueryAs<IDictionaryBrowsing_Learning>(browsing_.Get())) {
    LONG available = 0;
    // A failure here is not thrown, unlike those above: the weights fact keeps its default and the
    // other facts are still returned.
    if (SUCCEEDED(learning->get_ResetAllWeightsAvailable(text.Get(), &available))) facts.canResetWeights = available;
  }
  return facts;
}

zr::ComPtr<IDispatch> MakeEnginePreferences(const std::string& engineName, TranslationEngineObjectSuite& suite,
                                            bool useStored, IDispatch* current) {
  if (engineName.empty()) return nullptr;
  EngineSpecificationRef spec;
  {
    // The locator lives just for this lookup; spec is declared outside the block because the suite
    // and the registry lookup need it later.
    TranslationEngineLocatorRef locator;
    spec = locator.GetEngineSpecification(engineName);
  }
  if (spec.Empty()) return nullptr;
  // Both null returns lie before this step, which is what leaves the suite untouched for them.
  // From here on the suite is the new engine's, even if a later call throws.
  suite.Adopt(TranslationEngineObjectSuite(spec));
  zr::ComPtr<IDispatch> result = ClonePreferences(suite.GetPreferences().Get());
  // Stored values are loaded over the cloned defaults, so the suite's own preferences object is
  // not the one written to. Only a missing entry is tolerated; other exceptions reach the caller.
  try {
    ZRPrefsFile_TranslationEnginePrefs stored;
    LoadObjectFromRegistryValue(result.Get(), stored.AcquireKey(), spec.GetFullName());
  } catch (const RegistryEntryNotFound&) {
    // No stored settings: the defaults stand.
  }
  // Replaces the copy made above, so neither defaults nor stored settings show through. With
  // useStored false but no current object, that copy is what the caller gets.
  if (!useStored && current) result = ClonePreferences(current);
  return result;
}

std::u16string MakeDictionaryLocator(DictionaryPreferences& preferences, const std::u16string& name) {
  if (preferences.IsSystemDictionaryName(name)) {
    if (name.starts_with(kBuiltinPrefix)) return name;
    const std::u16string path = PathOfFileLocator(name);
    const size_t slash = path.find_last_of(u"/\\:");
    return std::u16string(kBuiltinPrefix) + path.substr(slash == std::u16string::npos ? 0 : slash + 1);
  }
  return FileLocatorOf(DictionaryDisplayName(preferences, name));
}

std::u16string NormalizeLineEnds(const std::u16string& text) {
  std::u16string normalized;
  normalized.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      normalized += u'\n';
      // Skipping the LF of a pair keeps it from becoming a second line end: "a\r\n\rb" becomes
      // "a\n\nb". The bounds test covers a CR at the very end.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      normalized += text[i];
    }
  }
  return normalized;
}

WorkbenchLanguagePairs CollectWorkbenchLanguagePairs(const std::vector<EngineOffer>& offers) {
  WorkbenchLanguagePairs result;
  for (const EngineOffer& offer : offers) {
    if (offer.workbenchProgId != kWorkbenchProgId) continue;
    // pairs stays sorted after each insertion, as the binary search requires. Offers en-ja from A,
    // de-en from B and en-ja from C give the pairs de-en, en-ja with the engines B, A.
    const auto at = std::lower_bound(result.pairs.begin(), result.pairs.end(), offer.languagePair);
    if (at != result.pairs.end() && *at == offer.languagePair) continue;
    // The index is taken before the insertion, which invalidates the iterator, and puts the engine
    // name at the same place as its pair.
    const auto index = at - result.pairs.begin();
    result.pairs.insert(at, offer.languagePair);
    result.engineNames.insert(result.engineNames.begin() + index, offer.engineName);
  }
  return result;
}

std::vector<EngineOffer> InstalledEngineOffers() {
  std::vector<EngineOffer> offers;
  try {
    TranslationEngineLocatorRef locator;
    for (const std::string& pair : locator.GetLanguagePairs(false)) {
      for (const std::string& name : locator.GetEngineNames(pair, false)) {
        // The inner try confines a failure to one engine, so the loop goes on with the next. A
        // failure of the listing itself ends in the outer catch, and offers gathered until then
        // are still returned.
        try {
          const EngineSpecificationRef spec = locator.GetEngineSpecification(name);
          auto described = zr::QueryAs<ITranslationEngineSpecification>(spec.Dispatch());
          zr::Bstr progId;
          if (!described || FAILED(described->get_LexiscopeProgID(progId.ReleaseAndGetAddressOf()))) continue;
          offers.push_back({spec.GetLanguagePair(), zr::Utf16ToUtf8(progId.Text()),
                            zr::Utf16ToUtf8(spec.GetVersionIndependentFullNameW())});
        } catch (...) {
          // An engine that cannot describe itself is not offered.
        }
      }
    }
  } catch (...) {
    // No locator: no engines to offer.
  }
  return offers;
}
