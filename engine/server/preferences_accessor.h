// Reader and writer of any preferences object, the engine's own or a client's implementation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "idl/preferences.idl.h"
#include "platform/com/com_ptr.h"

// Reaches an object through ITranslationPreferences2 when it answers it, else through
// ITranslationPreferences. Failures are thrown as HRESULT where said.
class PreferencesAccessor {
 public:
  // `object` may be null or answer neither interface: every operation then throws E_NOINTERFACE.
  explicit PreferencesAccessor(IDispatch* object);

  bool IsUsable() const { return prefs2_ || prefs_; }
  bool HasNewInterface() const { return static_cast<bool>(prefs2_); }
  ITranslationPreferences2* NewInterface() const { return prefs2_.Get(); }
  ITranslationPreferences* OldInterface() const { return prefs_.Get(); }

  // The value; an absent name (E_INVALIDARG) or a null result gives the empty string, any other
  // failure is thrown.
  std::u16string GetPreference(std::u16string_view name) const;
  // The same in the ANSI code page.
  std::string GetPreference(std::string_view name) const;
  // Throws a failure.
  void SetPreference(std::u16string_view name, std::u16string_view value) const;
  void SetPreference(std::string_view name, std::string_view value) const;

  // "Dictionary_0", "Dictionary_1", ... up to the first value that is empty or cannot be read.
  std::vector<std::u16string> GetDictionaryNames() const;
  // Writes the list as "Dictionary_0" .. "Dictionary_<n-1>" and ends it with "Dictionary_<n>"
  // set empty. Throws a failure.
  void SetDictionaryNames(const std::vector<std::u16string>& names) const;

 private:
  // Released in reverse order of acquisition.
  zr::ComPtr<IDispatch> object_;
  zr::ComPtr<ITranslationPreferences2> prefs2_;
  zr::ComPtr<ITranslationPreferences> prefs_;
};

// The name "Dictionary_<index>".
std::u16string DictionaryPreferenceName(size_t index);
