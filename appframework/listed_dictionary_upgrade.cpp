// The upgrade of older user dictionaries listed in a program's engine preferences.
#include "appframework/listed_dictionary_upgrade.h"

#include "client/engine_refs.h"
#include "comdata/dictionary_locators.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

// The first of the preferences' dictionary suffixes that names a user dictionary; "" when the
// preferences cannot tell.
std::u16string UserDictionarySuffix(IDispatch* preferences) {
  auto newer = zr::QueryAs<ITranslationPreferences2>(preferences);
  // The suffix is then empty, and UpgradeListedUserDictionaries passes it on to
  // UpgradeUserDictionary as it is.
  if (!newer) return {};
  zr::Variant list;
  if (FAILED(newer->get_DictionarySuffixes(list.ReleaseAndGetAddressOf()))) return {};
  for (const std::u16string& suffix : VariantToWideStringVector(*list.Get())) {
    LONG user = 0;
    // A suffix the preferences fail to judge counts as no user dictionary, and the search goes on
    // with the next.
    if (SUCCEEDED(newer->IsUserDictionaryName(zr::Bstr(suffix).Get(), &user)) && user) return suffix;
  }
  return {};
}

bool IsSystemDictionaryFile(const std::u16string& path) {
  // Without this test the unsigned size() - 3 would wrap for a shorter path, and substr would
  // throw std::out_of_range.
  if (path.size() < 3) return false;
  std::u16string suffix = path.substr(path.size() - 3);
  // Lowers ASCII letters only, which is enough for the comparison: "WORDS.SD" ends in ".sd" and
  // matches.
  for (char16_t& c : suffix)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  return suffix == u".sd";
}

}  // namespace

void UpgradeListedUserDictionaries(IDispatch* preferences, IDispatch* engine, IDispatch* errorSink,
                                   UserDictionaryUpgradeHost& host) {
  TranslationPreferencesRef names(preferences);
  const std::u16string newSuffix = UserDictionarySuffix(preferences);
  std::vector<std::u16string> rebuilt;
  for (const std::u16string& name : names.GetIndexedPreferences(u"Dictionary_")) {
    const std::u16string path = PathOfFileLocator(name);
    if (!name.starts_with(u"file:///") || IsSystemDictionaryFile(path)) {
      rebuilt.push_back(name);
      continue;
    }
    try {
      const std::u16string upgraded = UpgradeUserDictionary(path, newSuffix, engine, errorSink, host);
      // An answer equal to the old path keeps the entry exactly as it was spelled in the list,
      // instead of a newly built locator.
      if (!upgraded.empty()) rebuilt.push_back(upgraded == path ? name : FileLocatorOf(upgraded));
    } catch (...) {
      // A dictionary that could not be converted leaves the list.
    }
  }
  // Runs one past the end on purpose: with two entries rebuilt, Dictionary_0 and Dictionary_1 are
  // filled and Dictionary_2 is emptied, which ends the list when a dictionary was dropped.
  for (size_t i = 0; i <= rebuilt.size(); ++i)
    names.SetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i)), i < rebuilt.size() ? rebuilt[i] : u"");
}
