// Dictionary names, kinds and suffix registry entries.
#include "dictworkbench/base/dictionary_names.h"

#include "appframework/ui_texts.h"
#include "appframework/user_dictionary_upgrade.h"
#include "comdata/dictionary_locators.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"

namespace {

// Works out what kind of dictionary a name denotes, turns names into locators and display text,
// and reads what the classes root holds for a suffix. The preferences object passed in decides the
// kind, while the prefixes below only tell which form a name has. SplitName cuts paths both for
// the suffix rules and for the names built here. The registry functions need no preferences object
// and open and close their key within each call, so no state is kept between calls.
constexpr std::u16string_view kFilePrefix = u"file:///";
constexpr std::u16string_view kBuiltinPrefix = u"builtin://";

constexpr UIText kBuiltinUserDictionary{"The User Dictionary", "ユーザ辞書", "El Diccionario de usuario"};
constexpr UIText kBuiltinTranslationMemory{"The TMA", "事例ファイル", "El AMT"};

// Folds only A to Z, which is enough for the ASCII suffixes it is compared with; other letters
// keep their case.
std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  return text;
}

// The default value of a key below the classes root, or "".
std::string ClassesRootDefault(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  // Room for 1024 UTF-16 units. A longer value makes the query fail, and the result is then ""
  // like that of an absent key.
  std::u16string data(1024, u'\0');
  // The size is counted in bytes, both going in and coming back.
  DWORD type = 0, size = static_cast<DWORD>(data.size() * sizeof(char16_t));
  std::string value;
  if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    // A registry string may be stored with or without its terminating null, so the data is cut to
    // the bytes returned and trailing nulls are dropped: 8 bytes give 4 units, and 3 characters
    // once the null is gone.
    data.resize(size / sizeof(char16_t));
    while (!data.empty() && data.back() == u'\0') data.pop_back();
    value = zr::Utf16ToUtf8(data);
  }
  RegCloseKey(key);
  return value;
}

bool ClassesRootKeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace

// The last component's start and its extension's start (the last '.', or the end).
void SplitName(const std::u16string& name, size_t* file, size_t* extension) {
  const size_t slash = name.find_last_of(u"/\\");
  *file = slash == std::u16string::npos ? 0 : slash + 1;
  // A dot in a folder name is no extension: in "C:\v1.2\words" the last dot is at 5 but the file
  // starts at 8, so the extension start becomes the length, 13.
  const size_t dot = name.rfind(u'.');
  *extension = (dot == std::u16string::npos || dot < *file) ? name.size() : dot;
}

DictionaryKind SuffixRuleKind(const std::u16string& name) {
  size_t file = 0, extension = 0;
  SplitName(name, &file, &extension);
  // The suffix keeps its dot. A name without an extension gives "" here and ends as Unknown.
  const std::u16string suffix = Lower(name.substr(extension));
  if (suffix == u".sd") return DictionaryKind::System;
  if (suffix == u".td") return DictionaryKind::Technical;
  if (suffix == u".dic" || suffix == u".zru") return DictionaryKind::User;
  if (suffix == u".tma") return DictionaryKind::TranslationMemory;
  return DictionaryKind::Unknown;
}

bool IsFileLocator(const std::u16string& name) { return name.starts_with(kFilePrefix); }
bool IsBuiltinLocator(const std::u16string& name) { return name.starts_with(kBuiltinPrefix); }

std::u16string StripBuiltinLocator(const std::u16string& name) {
  return IsBuiltinLocator(name) ? name.substr(kBuiltinPrefix.size()) : name;
}

DictionaryKind DictionaryKindOf(DictionaryPreferences& prefs, const std::u16string& name) {
  // The first yes wins, so the order of these questions settles a name that the preferences accept
  // as more than one kind.
  if (prefs.IsSystemDictionaryName(name)) return DictionaryKind::System;
  if (prefs.IsTechnicalDictionaryName(name)) return DictionaryKind::Technical;
  if (prefs.IsUserDictionaryName(name)) return DictionaryKind::User;
  if (prefs.IsTMADictionaryName(name)) return DictionaryKind::TranslationMemory;
  return DictionaryKind::Unknown;
}

std::u16string ToDictionaryLocator(const std::u16string& name, DictionaryPreferences& prefs) {
  if (prefs.IsSystemDictionaryName(name)) {
    std::u16string locator = name;
    if (!IsBuiltinLocator(name)) {
      const std::u16string path = PathOfFileLocator(name);
      size_t file = 0, extension = 0;
      SplitName(path, &file, &extension);
      locator = std::u16string(kBuiltinPrefix) + path.substr(file);
    }
    // A system dictionary already in the list takes precedence over the locator built above, even
    // when its name differs from the one asked about.
    for (const std::u16string& entry : prefs.GetDictionaryNames())
      if (prefs.IsSystemDictionaryName(entry)) return entry;
    return locator;
  }
  // A built-in dictionary of another kind is named by its locator; its display name is no path.
  if (IsBuiltinLocator(name)) return name;
  // The display name of a file locator is its bare path, so a name that already is a locator does
  // not get a second prefix.
  return FileLocatorOf(DictionaryDisplayName(prefs, name));
}

std::u16string DictionaryDisplayName(DictionaryPreferences& prefs, const std::u16string& name) {
  if (IsFileLocator(name)) return PathOfFileLocator(name);
  if (!IsBuiltinLocator(name)) return name;
  const std::u16string rest = StripBuiltinLocator(name);
  if (prefs.IsSystemDictionaryName(rest)) {
    size_t file = 0, extension = 0;
    SplitName(rest, &file, &extension);
    return rest.substr(file, extension - file);
  }
  if (prefs.IsUserDictionaryName(rest)) return zr::Utf8ToUtf16(kBuiltinUserDictionary.Pick());
  if (prefs.IsTMADictionaryName(rest)) return zr::Utf8ToUtf16(kBuiltinTranslationMemory.Pick());
  return rest;
}

std::string GetExtensionTranslationEngine(const std::string& suffix, bool* preferred) {
  // Written before the suffix is checked, so that the caller's flag is set on the early return
  // too.
  if (preferred) *preferred = false;
  // An empty suffix, or one that would reach past its own key, names no engine.
  if (suffix.empty() || suffix.find('\\') != std::string::npos) return {};
  // Only the existence of this subkey counts; its value is not read.
  if (preferred) *preferred = ClassesRootKeyExists(suffix + "\\IsPreferredExtension");
  return ClassesRootDefault(suffix + "\\TranslationEngine");
}

std::string EngineNameForDictionaryFile(const std::u16string& path) {
  size_t file = 0, extension = 0;
  SplitName(path, &file, &extension);
  // A path without an extension passes an empty suffix, which yields no engine.
  return GetExtensionTranslationEngine(zr::Utf16ToUtf8(path.substr(extension)));
}

std::vector<std::string> GetImporterProgIDs(const std::string& oldSuffix, const std::string& newSuffix) {
  return RegisteredImporterProgIDs(oldSuffix, newSuffix);
}
