// The three forms of a dictionary's name (a file path, a locator, a display name), the kind a
// name denotes, and the registry entries of a dictionary suffix.
#pragma once

#include <string>
#include <vector>

// What the workbench asks of one engine preferences object about dictionary names. The engine's
// preferences answer over COM; without the newer interface the suffix rules below answer.
class DictionaryPreferences {
 public:
  virtual ~DictionaryPreferences() = default;
  virtual bool IsSystemDictionaryName(const std::u16string& name) = 0;
  virtual bool IsTechnicalDictionaryName(const std::u16string& name) = 0;
  virtual bool IsUserDictionaryName(const std::u16string& name) = 0;
  virtual bool IsTMADictionaryName(const std::u16string& name) = 0;
  // The "Dictionary_" list, in order.
  virtual std::vector<std::u16string> GetDictionaryNames() = 0;
};

// The answers of preferences that only have the older interface: the extension compared without
// letter case with ".SD", ".TD", ".DIC" or ".ZRU", ".TMA".
enum class DictionaryKind { System = 0, User = 1, Technical = 2, TranslationMemory = 3, Unknown = 4 };
DictionaryKind SuffixRuleKind(const std::u16string& name);

// The start of a path's last component and of its extension (the last '.' in that component, or
// the end).
void SplitName(const std::u16string& name, size_t* file, size_t* extension);

bool IsFileLocator(const std::u16string& name);
bool IsBuiltinLocator(const std::u16string& name);
// Without a leading "builtin://"; any other text unchanged.
std::u16string StripBuiltinLocator(const std::u16string& name);

// The kind of a name: system, technical, user, translation memory, in that order of asking.
DictionaryKind DictionaryKindOf(DictionaryPreferences& prefs, const std::u16string& name);
// The name the preferences would store: a system dictionary as the preferences name their own
// ("builtin://" + file name unless the list holds a system dictionary), another built-in locator
// as it is, anything else as the engine's file locator of its path.
std::u16string ToDictionaryLocator(const std::u16string& name, DictionaryPreferences& prefs);
// What the user reads: a file locator's path; a built-in system dictionary's base name; "The User
// Dictionary" or "The TMA" (in the interface language) for built-in ones of those kinds; any
// other name unchanged.
std::u16string DictionaryDisplayName(DictionaryPreferences& prefs, const std::u16string& name);

// Under the classes root, the suffix's key (".zru"): the default value of its "TranslationEngine"
// subkey ("" when absent); `preferred` tells whether its "IsPreferredExtension" subkey exists.
std::string GetExtensionTranslationEngine(const std::string& suffix, bool* preferred = nullptr);
// The engine that owns files of the path's extension.
std::string EngineNameForDictionaryFile(const std::u16string& path);
// The subkeys of <old suffix>\Conversion\<new suffix>: ProgIDs of importers; empty when absent.
std::vector<std::string> GetImporterProgIDs(const std::string& oldSuffix, const std::string& newSuffix);
