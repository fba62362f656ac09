// Client-side preferences for the browsing service and the reading of exchange documents.
#include "engine/browsing/browsing_client.h"

#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

// Gives a client of the engine a name-to-text preference store and two readers, one for string
// arrays and one for document bytes. The constructor numbers the dictionaries from 0 in the order
// given, so two names become "Dictionary_0" and "Dictionary_1"; GetPreference and SetPreference
// then share that map under lock_. The readers are free functions that keep no state.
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
  // The bounds start as 0 and -1, so an array whose bounds cannot be read counts as empty.
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(list.parray, 1, &lower);
  SafeArrayGetUBound(list.parray, 1, &upper);
  if (upper < lower) return {};
  zr::Bstr text;
  SafeArrayGetElement(list.parray, &lower, text.ReleaseAndGetAddressOf());
  return text.Text();
}

std::u16string DecodeExchangeDocument(std::string_view bytes) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  bool littleEndian = false, bigEndian = false;
  size_t start = 0;
  if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    littleEndian = true;
    start = 2;
  } else if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
    bigEndian = true;
    start = 2;
  } else if (bytes.size() >= 2 && byte(0) == '<' && byte(1) == 0) {
    // Without a byte-order mark start stays 0, so the "<" itself is decoded as text.
    littleEndian = true;
  } else if (bytes.size() >= 2 && byte(0) == 0 && byte(1) == '<') {
    bigEndian = true;
  }
  if (!littleEndian && !bigEndian) {
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) bytes.remove_prefix(3);
    return zr::Utf8ToUtf16(bytes);
  }
  std::u16string text;
  text.reserve((bytes.size() - start) / 2);
  // Each unit takes two bytes, so i + 1 must be in range too: 3C 00 gives 0x003C when
  // little-endian, and 5 bytes read from 0 give 2 units.
  for (size_t i = start; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(littleEndian ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1)));
  return text;
}
