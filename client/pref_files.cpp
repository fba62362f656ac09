// Preference files over the registry.
#include "client/pref_files.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/kernel/code_pages.h"

namespace {

// Keeps settings as values of registry keys under the current user's Software key, reached one
// level at a time, with missing levels below it created. One kind of file stores only its names
// and opens the key again each time it is acquired; the others open theirs once, in the
// constructor, and hand it to their base class. Lists are spread over numbered values, and the
// HTML preferences keep their two extension lists that way.
constexpr REGSAM kPrefRights = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

// Creates or opens `name` below `parent` with `rights`; null on failure.
HKEY CreateKey(HKEY parent, const std::string& name, REGSAM rights) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return nullptr;
  return key;
}

// Opens HKEY_CURRENT_USER\Software, then creates or opens each name in turn below it, closing each
// key once the next is open. The last key, or null when a step fails.
HKEY OpenUserKeyPath(const std::vector<std::string>& names, REGSAM rights) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, rights, &key) != ERROR_SUCCESS) return nullptr;
  for (const std::string& name : names) {
    HKEY next = CreateKey(key, name, rights);
    // Closed before the result is tested, so a failed step leaks no key; the child's handle stays
    // valid without its parent's.
    RegCloseKey(key);
    if (!next) return nullptr;
    key = next;
  }
  return key;
}

// A common-preference key: Software\Zorvander\CommonPreferences[\subkey].
HKEY OpenCommonKey(const char* subkey, REGSAM rights) {
  std::vector<std::string> names = {"Zorvander", "CommonPreferences"};
  if (subkey) names.push_back(subkey);
  HKEY key = OpenUserKeyPath(names, rights);
  // Throwing here, while the base class's argument is still being evaluated, means no preference
  // object ever exists without its key.
  if (!key)
    throw RegistryEntryNotFound(std::string("HKEY_CURRENT_USER\\Software\\Zorvander\\CommonPreferences") +
                                (subkey ? std::string("\\") + subkey : std::string()));
  return key;
}

std::string IndexedName(const std::string& base, size_t index) {
  // Room for the 20 digits of the largest 64-bit index and the terminating null.
  char number[24];
  std::snprintf(number, sizeof number, "%zu", index);
  return base + number;
}

}  // namespace

void PrefFile::SetKeyNames(std::string company, std::string application, std::string section) {
  company_ = std::move(company);
  application_ = std::move(application);
  section_ = std::move(section);
  // Opened only to create the path; a failure is ignored here, and the next acquire tries again.
  if (HKEY key = AcquireKey()) ReleaseKey(key);
}

HKEY PrefFile::AcquireKey() { return OpenUserKeyPath({company_, application_, section_}, kPrefRights); }

void PrefFile::ReleaseKey(HKEY key) { RegCloseKey(key); }

ZRCommonPrefsFile::ZRCommonPrefsFile() : RegistryInterfaceOnKey(OpenCommonKey(nullptr, KEY_ALL_ACCESS)) {}

ZRPrefsFile_FontPrefs::ZRPrefsFile_FontPrefs() : RegistryInterfaceOnKey(OpenCommonKey("Fonts", kPrefRights)) {}

ZRPrefsFile_TranslationEnginePrefs::ZRPrefsFile_TranslationEnginePrefs()
    : RegistryInterfaceOnKey(OpenCommonKey("Translation Engine", kPrefRights)) {}

ZRPrefsFile_HTMLPrefs::ZRPrefsFile_HTMLPrefs() : RegistryInterfaceOnKey(OpenCommonKey("HTML", kPrefRights)) {}

void ZRPrefsFile_HTMLPrefs::SetDefaultExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml) {
  html = {"htm", "html", "asp", "shtm", "shtml"};
  sgml = {"sgm", "sgml"};
}

void ZRPrefsFile_HTMLPrefs::SaveExtensionLists(const std::vector<std::string>& html,
                                               const std::vector<std::string>& sgml) {
  // Old values go first because reading runs to the first missing index: saving two names over
  // five would otherwise bring back numbers 2 to 4.
  DeleteIndexedStrings(*this, "HTMLExtension_");
  WriteIndexedStrings(*this, "HTMLExtension_", html);
  DeleteIndexedStrings(*this, "SGMLExtension_");
  WriteIndexedStrings(*this, "SGMLExtension_", sgml);
  SetDWORDValue("HTMLFileListWasSaved", 1);
}

void ZRPrefsFile_HTMLPrefs::LoadExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml,
                                               bool reset) {
  // Starting from 0 makes a flag that the call does not fill in count as never saved.
  DWORD saved = 0;
  GetDWORDValue("HTMLFileListWasSaved", saved);
  if (saved == 0 || reset) {
    SetDefaultExtensionLists(html, sgml);
    SaveExtensionLists(html, sgml);
    // The reads below append, so without clearing, the five default HTML extensions would come
    // back as ten.
    html.clear();
    sgml.clear();
  }
  ReadIndexedStrings(*this, "HTMLExtension_", html);
  ReadIndexedStrings(*this, "SGMLExtension_", sgml);
}

void ReadIndexedStrings(RegistryInterface& file, const std::string& base, std::vector<std::string>& list) {
  for (size_t i = 0;; ++i) {
    std::string value;
    if (!file.GetStringValue(IndexedName(base, i).c_str(), value)) return;
    list.push_back(std::move(value));
  }
}

void WriteIndexedStrings(RegistryInterface& file, const std::string& base, const std::vector<std::string>& list) {
  for (size_t i = 0; i < list.size(); ++i) file.SetStringValue(IndexedName(base, i).c_str(), list[i]);
}

void DeleteIndexedStrings(RegistryInterface& file, const std::string& base) {
  for (size_t i = 0;; ++i) {
    // The value is read only to learn whether the index exists; its text is not used.
    std::string name = IndexedName(base, i), value;
    if (!file.GetStringValue(name.c_str(), value)) return;
    file.DeleteValue(name.c_str());
  }
}
