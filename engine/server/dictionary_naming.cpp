// Dictionary kinds by suffix and by ID.
#include "engine/server/dictionary_naming.h"

#include "engine/server/preferences_accessor.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

// Sorts dictionaries by the suffix of their name, by their number, or by asking a preferences
// object. The suffix tests go through HasDictionaryExtension, which takes the text from the last
// dot of the final path component. IsDictionaryNameOfKind prefers the answer of the preferences'
// own interface and turns to the suffix table of FallbackDictionaryKind when there is none; that
// table differs from the one in DictionaryKindOfName. No state is kept between calls.
std::u16string_view DictionaryExtension(std::u16string_view name) {
  size_t component = name.find_last_of(u"\\/:");
  size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos || (component != std::u16string_view::npos && dot < component)) return {};
  return name.substr(dot);
}

bool HasDictionaryExtension(std::u16string_view name, std::string_view extension) {
  std::u16string_view actual = DictionaryExtension(name);
  // Whole suffixes are compared, so ".td" does not match ".tdej"; equal sizes also let one index
  // serve both strings.
  if (actual.size() != extension.size()) return false;
  for (size_t i = 0; i < actual.size(); ++i) {
    char16_t c = actual[i];
    // Only ASCII capitals of the name are folded, so `extension` must be passed in lower case:
    // "X.TDEJ" matches ".tdej", but nothing matches ".TDEJ".
    if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
    if (c != static_cast<unsigned char>(extension[i])) return false;
  }
  return true;
}

DictionaryFileKind DictionaryKindOfName(std::u16string_view name) {
  if (HasDictionaryExtension(name, ".sdej")) return DictionaryFileKind::System;
  if (HasDictionaryExtension(name, ".tdej") || HasDictionaryExtension(name, ".td"))
    return DictionaryFileKind::Technical;
  if (HasDictionaryExtension(name, ".zruej")) return DictionaryFileKind::User;
  if (HasDictionaryExtension(name, ".tmaej") || HasDictionaryExtension(name, ".tma"))
    return DictionaryFileKind::TranslationMemory;
  return DictionaryFileKind::None;
}

bool IsSystemDictionaryID(int id) { return id >= 1 && id <= 99; }
// 998 and 999 are neither system nor technical; the loader numbers translation memories from 1000.
bool IsTechnicalDictionaryID(int id) { return id >= 100 && id <= 997; }
bool IsUserDictionaryID(int id) { return id >= kFirstUserDictionaryID && id <= kLastUserDictionaryID; }

bool IsSystemDictionaryID(const Dictionary_EX& dictionary) {
  return IsSystemDictionaryID(dictionary.GetDictionaryID());
}
bool IsTechnicalDictionaryID(const Dictionary_EX& dictionary) {
  return IsTechnicalDictionaryID(dictionary.GetDictionaryID());
}
bool IsUserDictionaryID(const Dictionary_EX& dictionary) { return IsUserDictionaryID(dictionary.GetDictionaryID()); }

// Here ".sdej" gives None, although DictionaryKindOfName calls it System; only ".td" and ".tma"
// are in both tables.
DictionaryFileKind FallbackDictionaryKind(std::u16string_view name) {
  if (HasDictionaryExtension(name, ".sd")) return DictionaryFileKind::System;
  if (HasDictionaryExtension(name, ".td")) return DictionaryFileKind::Technical;
  if (HasDictionaryExtension(name, ".dic") || HasDictionaryExtension(name, ".zru")) return DictionaryFileKind::User;
  if (HasDictionaryExtension(name, ".tma")) return DictionaryFileKind::TranslationMemory;
  return DictionaryFileKind::None;
}

bool IsDictionaryNameOfKind(const PreferencesAccessor& prefs, std::u16string_view name, DictionaryFileKind kind) {
  ITranslationPreferences2* asked = prefs.NewInterface();
  // The fallback also yields None for an unknown suffix, so None is ruled out first to answer
  // false, as the switch below does.
  if (!asked) return kind != DictionaryFileKind::None && FallbackDictionaryKind(name) == kind;
  using Question = HRESULT (ITranslationPreferences2::*)(BSTR, LONG*);
  Question question = nullptr;
  switch (kind) {
    case DictionaryFileKind::System: question = &ITranslationPreferences2::IsSystemDictionaryName; break;
    case DictionaryFileKind::Technical: question = &ITranslationPreferences2::IsTechnicalDictionaryName; break;
    case DictionaryFileKind::User: question = &ITranslationPreferences2::IsUserDictionaryName; break;
    case DictionaryFileKind::TranslationMemory: question = &ITranslationPreferences2::IsTMADictionaryName; break;
    case DictionaryFileKind::None: return false;
  }
  const zr::Bstr text(name);
  LONG answer = 0;
  // A failed call throws instead of counting as "no".
  zr::ThrowIfFailed((asked->*question)(text.Get(), &answer));
  return answer != 0;
}

bool IsTMADictionaryNameInPreferences(IDispatch* preferences, const std::string& name) {
  return IsDictionaryNameOfKind(PreferencesAccessor(preferences), zr::ToUtf16(name, CP_ACP),
                                DictionaryFileKind::TranslationMemory);
}

std::vector<std::string> GetDictionaryNamesFromPreferences(IDispatch* preferences) {
  std::vector<std::string> names;
  for (const std::u16string& name : PreferencesAccessor(preferences).GetDictionaryNames())
    names.push_back(zr::FromUtf16(name, CP_ACP));
  return names;
}

std::string StripBuiltinLocator(std::string_view locator) {
  constexpr std::string_view kBuiltin = "builtin://";
  if (locator.starts_with(kBuiltin)) locator.remove_prefix(kBuiltin.size());
  return std::string(locator);
}
