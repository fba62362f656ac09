// Dictionary kinds by suffix and by ID.
#include "engine/server/dictionary_naming.h"

std::u16string_view DictionaryExtension(std::u16string_view name) {
  size_t component = name.find_last_of(u"\\/:");
  size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos || (component != std::u16string_view::npos && dot < component)) return {};
  return name.substr(dot);
}

bool HasDictionaryExtension(std::u16string_view name, std::string_view extension) {
  std::u16string_view actual = DictionaryExtension(name);
  if (actual.size() != extension.size()) return false;
  for (size_t i = 0; i < actual.size(); ++i) {
    char16_t c = actual[i];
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
bool IsTechnicalDictionaryID(int id) { return id >= 100 && id <= 997; }
bool IsUserDictionaryID(int id) { return id >= kFirstUserDictionaryID && id <= kLastUserDictionaryID; }

int DictionaryKindFromID(int id) {
  if (IsUserDictionaryID(id)) return 1;
  if (IsTechnicalDictionaryID(id)) return 2;
  if (id == 30002) return 3;
  if (id == 30003) return 4;
  return 0;
}

int DictionaryKindFromID(const Dictionary_EX& dictionary) { return DictionaryKindFromID(dictionary.GetDictionaryID()); }
bool IsSystemDictionaryID(const Dictionary_EX& dictionary) {
  return IsSystemDictionaryID(dictionary.GetDictionaryID());
}
bool IsTechnicalDictionaryID(const Dictionary_EX& dictionary) {
  return IsTechnicalDictionaryID(dictionary.GetDictionaryID());
}
bool IsUserDictionaryID(const Dictionary_EX& dictionary) { return IsUserDictionaryID(dictionary.GetDictionaryID()); }
