// Client-side preferences for the browsing service.
#include "engine/browsing/browsing_client.h"

#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

DictionaryListPreferences::DictionaryListPreferences(const std::vector<std::u16string>& dictionaries) {
  for (size_t i = 0; i < dictionaries.size(); ++i)
    values_[u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i))] = dictionaries[i];
}

HRESULT DictionaryListPreferences::GetPreference(BSTR name, BSTR* value) {
  if (!value) return E_POINTER;
  std::lock_guard hold(lock_);
  auto it = values_.find(zr::BstrText(name));
  if (it == values_.end()) return E_INVALIDARG;
  *value = SysAllocStringLen(it->second.data(), static_cast<UINT>(it->second.size()));
  return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT DictionaryListPreferences::SetPreference(BSTR name, BSTR value) {
  std::lock_guard hold(lock_);
  values_[zr::BstrText(name)] = zr::BstrText(value);
  return S_OK;
}

std::u16string FirstString(const VARIANT& list) {
  if (list.vt != (VT_ARRAY | VT_BSTR) || !list.parray) return {};
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(list.parray, 1, &lower);
  SafeArrayGetUBound(list.parray, 1, &upper);
  if (upper < lower) return {};
  zr::Bstr text;
  SafeArrayGetElement(list.parray, &lower, text.ReleaseAndGetAddressOf());
  return text.Text();
}
