// What a client of the browsing service hands the engine: preferences that list dictionaries,
// held in the client's process (the engine reads them across the process boundary).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "idl/preferences.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

// The first string of a string list (VT_ARRAY | VT_BSTR); empty for an empty list or another value.
std::u16string FirstString(const VARIANT& list);

// Preferences held in a map, "Dictionary_0", "Dictionary_1", ... naming the given dictionaries;
// an absent name answers E_INVALIDARG, as the engine's own preferences do.
class DictionaryListPreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences>> {
 public:
  explicit DictionaryListPreferences(const std::vector<std::u16string>& dictionaries);

  HRESULT GetPreference(BSTR name, BSTR* value) override;
  HRESULT SetPreference(BSTR name, BSTR value) override;

 private:
  std::mutex lock_;
  std::map<std::u16string, std::u16string> values_;
};
