// What a client of the browsing service hands the engine: preferences that list dictionaries,
// held in the client's process (the engine reads them across the process boundary).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "idl/preferences.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

// The first string of a string list (VT_ARRAY | VT_BSTR); empty for an empty list or another value.
std::u16string FirstString(const VARIANT& list);

// The text of an exchange document as a file holds it: UTF-16 after a byte-order mark (FF FE
// little-endian, FE FF big-endian) or, without one, when the document opens with "<" as a
// UTF-16 unit; otherwise UTF-8 (its byte-order mark dropped). An odd last byte of UTF-16 is
// dropped.
std::u16string DecodeExchangeDocument(std::string_view bytes);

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
