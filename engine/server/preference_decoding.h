// The preference vocabulary the engine understands: value rules, choice words, the default set,
// decoding into CorePrefs/DecorePrefs, and the learning-weights file of each dictionary.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/server/core_prefs.h"
#include "engine/server/preferences_accessor.h"

// A "number" value: a signed decimal integer read from the start (leading blanks and a sign
// allowed, reading stops at the first other character, saturating at the 32-bit range); text
// that is no number, and an empty value, read as 0.
LONG ReadPreferenceNumber(std::u16string_view value);

// One word of a "choice" value and the number it stands for.
struct ChoiceWord {
  const char* word;
  LONG number;
};

// A name whose value is one of a list of words, compared without letter case.
struct ChoicePreference {
  const char* name;
  std::span<const ChoiceWord> words;
};

// The number of the first word that `value` matches without letter case, or `noMatch`.
LONG DecodeChoice(std::u16string_view value, std::span<const ChoiceWord> words, LONG noMatch);

// The 28 auxiliary-verb choices in CorePrefs order, each with its words numbered from 1.
// "AuxVerbShouldnot" and "AuxVerbShouldnotbe" accept both "nanarai" (as stored by older front
// ends) and "naranai" for their first choice.
extern const std::array<ChoicePreference, CorePrefs::kAuxVerbCount> kAuxVerbChoices;

// The nine auxiliary-verb groups: the flag that lets the engine choose, and the range of
// kAuxVerbChoices that the flag switches off.
struct AuxVerbGroup {
  const char* autoSelectName;
  size_t first;
  size_t count;
};
extern const std::array<AuxVerbGroup, 9> kAuxVerbGroups;

// Writes the default preference set (32 names, "Dictionary_1" empty) through `prefs`, in the
// order front ends have always seen. Throws a failing write.
void FillDefaultPreferences(const PreferencesAccessor& prefs);

// The file locator (FileLocatorOf) of the absolute form of <user's documents folder>\Zorvander
// E to J Learning (the folder comes from the shell, else the registry's "Personal" shell folder,
// else nothing).
std::string DefaultLearningDirectory();

// Decodes `prefs` into `record.core`: opens the dictionaries through `loader` first when the
// record has none yet, then reads every option. Failures of the loader pass on.
void DecodeCorePrefs(const PreferencesAccessor& prefs, const DictionaryLoader& loader, IUnknown* errorInterface,
                     DecorePrefs& record);

// A new DecorePrefs of `prefs`: markup settings, CorePrefs (opening the dictionaries) and the
// SGML document type. Failures of the loader pass on.
DecorePrefs BuildDecorePrefs(const PreferencesAccessor& prefs, const DictionaryLoader& loader, IUnknown* errorInterface,
                             bool allowNoSystemDictionary);

// The file name of the learning weights of dictionary file `path`: its last component (after
// the last ':', '\' or '/', of at most the first 256 characters) cut at its last dot and then at
// its last dot again, then "- Weights.xml" ("my.dict.zruej" learns into "my- Weights.xml").
// `setFiles` are the dictionary files of the same set: when another of them (a different path)
// would get the same name, the name keeps all but the last extension instead ("my.dict-
// Weights.xml" beside "my.other- Weights.xml"), so that two dictionaries never share a file
// where their names can tell them apart.
std::string WeightsFileName(std::string_view path, std::span<const std::string> setFiles = {});
// The weights file of `path` in learning directory `directory` (created when missing; a failure
// to create it is no error here): the directory, a '\' when it does not end in a separator, and
// the name, cut to 512 characters.
std::string WeightsFilePath(std::string_view path, std::string_view directory,
                            std::span<const std::string> setFiles = {});
