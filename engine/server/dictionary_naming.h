// Dictionary kinds by file suffix, dictionary locators, and the ranges of 16-bit dictionary IDs.
#pragma once

#include <array>
#include <vector>
#include <string>
#include <string_view>

#include "comdata/dictionary_locators.h"
#include "engine/dictionary/dictionary_handles.h"
#include "engine/dictionary/dictionary_rep.h"
#include "platform/com/unknown.h"

class PreferencesAccessor;

// Kinds of dictionary file, by the extension of the last path component (compared without
// letter case and whole): ".sdej" system; ".tdej", ".td" technical; ".zruej" user; ".tmaej",
// ".tma" translation-memory archive.
enum class DictionaryFileKind { None, System, Technical, User, TranslationMemory };

// The extension of a name, path or locator (from the last '.' of its last component), or empty.
std::u16string_view DictionaryExtension(std::u16string_view name);
DictionaryFileKind DictionaryKindOfName(std::u16string_view name);
// True when the extension of `name` is `extension` (given in lower case), ignoring letter case.
bool HasDictionaryExtension(std::u16string_view name, std::string_view extension);

// The suffixes front ends offer, in the order and letter case they have always seen.
constexpr std::array<const char16_t*, 5> kDictionarySuffixes = {u".zruej", u".sdej", u".tdej", u".TD", u".TMA"};

// The locator and file name of the system dictionary.
inline constexpr char kSystemDictionaryFileName[] = "Zorvander E to J Dictionary.sdej";
inline constexpr char kSystemDictionaryLocator[] = "builtin://Zorvander E to J Dictionary.sdej";

// Dictionary ID ranges: 1-99 system, 100-997 technical, 1000+k translation-memory archive at
// list position k, 10000-30000 user, 30001 temporary, 30002/30003 per-sentence dictionaries.
constexpr int kFirstUserDictionaryID = 10000;
constexpr int kLastUserDictionaryID = 30000;
constexpr int kTranslationMemoryIDBase = 1000;

// The kinds of IDs (DictionaryKindFromID, by which translation weighs dictionaries, is the
// parser's: engine/parser/reading_fields.h).
bool IsSystemDictionaryID(int id);
bool IsTechnicalDictionaryID(int id);
bool IsUserDictionaryID(int id);
// The same, of the ID a dictionary carries.
bool IsSystemDictionaryID(const Dictionary_EX& dictionary);
bool IsTechnicalDictionaryID(const Dictionary_EX& dictionary);
bool IsUserDictionaryID(const Dictionary_EX& dictionary);

// The kind a preferences object gives a dictionary name: its own answer (IsSystemDictionaryName
// and the like of ITranslationPreferences2; a failure is thrown as zr::ComError) when it offers
// that interface, else the older suffixes ".sd" system, ".td" technical, ".dic" and ".zru" user,
// ".tma" translation memory (the extension compared whole, without letter case).
bool IsDictionaryNameOfKind(const PreferencesAccessor& prefs, std::u16string_view name, DictionaryFileKind kind);
// The older suffixes alone.
DictionaryFileKind FallbackDictionaryKind(std::u16string_view name);
// Whether the preferences object takes an 8-bit name (ANSI code page) for a translation memory.
bool IsTMADictionaryNameInPreferences(IDispatch* preferences, const std::string& name);
// The "Dictionary_" list of a preferences object as 8-bit text in the ANSI code page.
std::vector<std::string> GetDictionaryNamesFromPreferences(IDispatch* preferences);

// The resource name of a "builtin://" locator; any other text unchanged.
std::string StripBuiltinLocator(std::string_view locator);
