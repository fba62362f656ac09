// Preferences held in memory as named texts.
#include "appframework/text_preferences.h"

// The caller owns the returned BSTR and frees it. A null name reads the entry stored under the
// empty name, the same one put_Preference writes for null.
HRESULT TextPreferences::get_Preference(BSTR name, BSTR* value) {
  if (!value) return E_POINTER;
  *value = SysAllocString(Get(name ? name : u"").c_str());
  return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT TextPreferences::put_Preference(BSTR name, BSTR value) {
  values_[name ? name : u""] = value ? value : u"";
  // Storing the value already held counts as well.
  ++changes_;
  return S_OK;
}

HRESULT TextPreferences::get_ChangeCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = changes_;
  return S_OK;
}

std::u16string TextPreferences::Get(const std::u16string& name) const {
  auto found = values_.find(name);
  return found == values_.end() ? std::u16string() : found->second;
}
