// The pad's feature question, user-dictionary names, dictionary lists, dictionary display names
// and entry forms.
#include "translationpad/pad_client.h"

#include "client/engine_refs.h"
#include "idl/browsing.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace glanceword {

// Answers questions about an engine, its preferences and its dictionary entries by asking each COM
// object which interfaces it has. Dictionary names are kept in the preferences under numbered
// "Dictionary_" keys; they are read as UTF-16, handed to the pad as UTF-8 and converted back when
// a list is written. Entry forms go through the editable interface where the object has it, and
// reading alone can fall back to a look-up result. A missing entry interface is thrown as
// E_NOINTERFACE, while listing user dictionaries then gives an empty list.
IFeaturesSupportedHelper::IFeaturesSupportedHelper(IUnknown* engine) : object_(engine) {
  // An engine without IFeaturesSupported does not fail here: features_ stays null and matters only
  // once a name has to go to the engine.
  if (engine) features_ = zr::QueryAs<IFeaturesSupported>(engine);
}

bool IFeaturesSupportedHelper::IsFeatureSupported(const std::u16string& name) {
  // Either interface is enough. This name and the next are settled before features_ is tested, so
  // they work on engines that have no IFeaturesSupported.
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
    // A name whose question fails is left out and the loop goes on, so one failing dictionary does
    // not cost the whole list.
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

std::vector<std::u16string> WideStringVector(const std::vector<std::string>& names) {
  std::vector<std::u16string> wide;
  wide.reserve(names.size());
  for (const std::string& name : names) wide.push_back(zr::Utf8ToUtf16(name));
  return wide;
}

void SetDictionaryNamesFromAnsi(IUnknown* preferences, const std::vector<std::string>& names) {
  const TranslationPreferencesRef list(preferences);
  const std::vector<std::u16string> wide = WideStringVector(names);
  // The loop runs one step past the last name. Two names write "Dictionary_0", "Dictionary_1" and
  // an empty "Dictionary_2", replacing what a longer list had there; later keys keep their values.
  // With no names, "Dictionary_0" itself becomes empty.
  for (size_t i = 0; i <= wide.size(); ++i)
    list.SetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i)), i < wide.size() ? wide[i] : u"");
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

namespace {

constexpr char16_t kAllInflections[] = u"MatchAllInflectionNames";

}  // namespace

void PutInflectedForm(IUnknown* entry, EntrySide side, const std::u16string& inflection, const std::u16string& text) {
  zr::ComPtr<IDictionaryLookupResultEntry_UDEntry> editable;
  // A null entry skips the query and so ends in the same E_NOINTERFACE as an entry that cannot be
  // edited.
  if (entry) editable = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry);
  if (!editable) throw zr::ComError(E_NOINTERFACE);
  const zr::Bstr name(inflection), form(text);
  zr::ThrowIfFailed(side == EntrySide::kSource ? editable->put_SourceInflection(name.Get(), form.Get())
                                               : editable->put_TranslationInflection(name.Get(), form.Get()));
}

std::u16string GetSingleInflectedForm(IUnknown* entry, EntrySide side) {
  if (!entry) throw zr::ComError(E_NOINTERFACE);
  const zr::Bstr name(kAllInflections);
  // The editable interface is tried first, so an object that has both is read as a user-dictionary
  // entry.
  if (auto editable = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry)) {
    zr::Bstr form;
    zr::ThrowIfFailed(side == EntrySide::kSource
                          ? editable->get_SourceInflection(name.Get(), form.ReleaseAndGetAddressOf())
                          : editable->get_TranslationInflection(name.Get(), form.ReleaseAndGetAddressOf()));
    return form.Text();
  }
  auto result = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
  if (!result) throw zr::ComError(E_NOINTERFACE);
  zr::Variant forms;
  zr::ThrowIfFailed(side == EntrySide::kSource
                        ? result->get_SourceInflection(name.Get(), forms.ReleaseAndGetAddressOf())
                        : result->get_TranslationInflection(name.Get(), forms.ReleaseAndGetAddressOf()));
  // VariantToWideStringVector throws E_INVALIDARG for anything but a one-dimensional array.
  std::vector<std::u16string> texts = VariantToWideStringVector(*forms.Get());
  // The count must be tested before front(), which is undefined on an empty vector.
  if (texts.size() != 1) throw zr::ComError(E_INVALIDARG);
  return std::move(texts.front());
}

}  // namespace glanceword
