// The pad's feature question, user-dictionary names and dictionary display names.
#include "translationpad/pad_client.h"

#include "client/engine_refs.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

IFeaturesSupportedHelper::IFeaturesSupportedHelper(IUnknown* engine) : object_(engine) {
  if (engine) features_ = zr::QueryAs<IFeaturesSupported>(engine);
}

bool IFeaturesSupportedHelper::IsFeatureSupported(const std::u16string& name) {
  if (name == u"SupportAlternateSentence")
    return object_ &&
           (zr::QueryAs<IAlternateTranslation>(object_.Get()) || zr::QueryAs<IAlternateTranslation2>(object_.Get()));
  if (name == u"SupportPOSSetting") return object_ && zr::QueryAs<IPOSSettingRegistry>(object_.Get());
  if (!features_) throw zr::ComError(E_NOINTERFACE);
  VARIANT_BOOL supported = VARIANT_FALSE;
  zr::ThrowIfFailed(features_->FeatureSupported(zr::Bstr(name).Get(), &supported));
  return supported != VARIANT_FALSE;
}

std::vector<std::u16string> GetUserDictionaryNames(ITranslationPreferences2* preferences) {
  std::vector<std::u16string> found;
  if (!preferences) return found;
  for (const std::u16string& name : TranslationPreferencesRef(preferences).GetIndexedPreferences(u"Dictionary_")) {
    LONG user = 0;
    if (SUCCEEDED(preferences->IsUserDictionaryName(zr::Bstr(name).Get(), &user)) && user) found.push_back(name);
  }
  return found;
}

std::vector<std::string> GetUserDictionaryNamesFromPreferences(IDispatch* preferences) {
  std::vector<std::string> names;
  for (const std::u16string& name : GetUserDictionaryNames(zr::QueryAs<ITranslationPreferences2>(preferences).Get()))
    names.push_back(zr::Utf16ToUtf8(name));
  return names;
}

std::u16string DictionaryDisplayName(std::u16string_view locator) {
  constexpr std::u16string_view kFile = u"file:///", kBuiltin = u"builtin://", kSystem = u".sd";
  if (locator.starts_with(kFile)) return std::u16string(locator.substr(kFile.size()));
  if (locator.starts_with(kBuiltin)) {
    std::u16string_view name = locator.substr(kBuiltin.size());
    if (name.ends_with(kSystem)) name.remove_suffix(kSystem.size());
    return std::u16string(name);
  }
  return std::u16string(locator);
}
