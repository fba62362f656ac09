// Reading and writing named preferences through either preferences interface.
#include "engine/server/preferences_accessor.h"

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

// Wraps a preferences object and routes each read and write through the one interface found at
// construction. The old interface is asked for only when the new one is refused, so at most one of
// prefs2_ and prefs_ is set, and with neither the basic read and write throw. Narrow overloads
// convert and call the UTF-16 ones, and the dictionary list is built from single numbered
// preferences.
PreferencesAccessor::PreferencesAccessor(IDispatch* object) : object_(object) {
  if (!object_) return;
  if (FAILED(object_.As(&prefs2_))) object_.As(&prefs_);
}

std::u16string PreferencesAccessor::GetPreference(std::u16string_view name) const {
  zr::Bstr bstrName(name);
  zr::Bstr value;
  HRESULT hr;
  if (prefs2_)
    hr = prefs2_->get_Preference(bstrName.Get(), value.ReleaseAndGetAddressOf());
  else if (prefs_)
    hr = prefs_->GetPreference(bstrName.Get(), value.ReleaseAndGetAddressOf());
  else
    throw zr::ComError(E_NOINTERFACE);
  // An unknown name is an ordinary answer here, so callers cannot tell it from an empty value.
  if (hr == E_INVALIDARG) return {};
  zr::ThrowIfFailed(hr);
  return value.Text();
}

std::string PreferencesAccessor::GetPreference(std::string_view name) const {
  return zr::FromUtf16(GetPreference(zr::ToUtf16(name, CP_ACP)), CP_ACP);
}

void PreferencesAccessor::SetPreference(std::u16string_view name, std::u16string_view value) const {
  zr::Bstr bstrName(name);
  zr::Bstr bstrValue(value);
  HRESULT hr;
  if (prefs2_)
    hr = prefs2_->put_Preference(bstrName.Get(), bstrValue.Get());
  else if (prefs_)
    hr = prefs_->SetPreference(bstrName.Get(), bstrValue.Get());
  else
    throw zr::ComError(E_NOINTERFACE);
  zr::ThrowIfFailed(hr);
}

void PreferencesAccessor::SetPreference(std::string_view name, std::string_view value) const {
  SetPreference(zr::ToUtf16(name, CP_ACP), zr::ToUtf16(value, CP_ACP));
}

// The count of names so far is the next index, so a gap hides what follows it. An object with
// neither interface yields an empty list, because that exception is caught here too.
std::vector<std::u16string> PreferencesAccessor::GetDictionaryNames() const {
  std::vector<std::u16string> names;
  try {
    for (;;) {
      std::u16string value = GetPreference(DictionaryPreferenceName(names.size()));
      if (value.empty()) break;
      names.push_back(std::move(value));
    }
  } catch (const zr::ComError&) {
    // A failing read ends the list.
  }
  return names;
}

void PreferencesAccessor::SetDictionaryNames(const std::vector<std::u16string>& names) const {
  for (size_t i = 0; i < names.size(); ++i) SetPreference(DictionaryPreferenceName(i), names[i]);
  // Written last: after three names "Dictionary_3" becomes empty, which hides leftovers of a
  // longer list.
  SetPreference(DictionaryPreferenceName(names.size()), u"");
}

std::u16string DictionaryPreferenceName(size_t index) {
  std::string digits = std::to_string(index);
  return u"Dictionary_" + std::u16string(digits.begin(), digits.end());
}
