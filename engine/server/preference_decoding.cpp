// Decoding of preference sets into engine options, the default set and weights-file names.
#include "engine/server/preference_decoding.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/server/com_compat.h"
#include "engine/server/dictionary_naming.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/files.h"
#include "platform/kernel/paths.h"
#include "platform/registry/registry.h"

namespace {

// Turns the text values of a preference set into the numbers and flags of a DecorePrefs, and
// supplies the default set and the names of weights files. BuildDecorePrefs reads the markup
// settings, then hands its record to DecodeCorePrefs, which loads the dictionaries once per record
// and fills a fresh CorePrefs. Choice values go through ReadChoice to DecodeChoice with one of the
// word tables, flags through ReadFlag to ReadPreferenceNumber. The ranges in kAuxVerbGroups index
// kAuxVerbChoices, whose order is also that of CorePrefs::auxVerbs, so the three must change
// together.
std::u16string Wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Folds ASCII letters only; other characters must be equal as they stand. The lengths are compared
// first, so a word never matches as a mere prefix: "Best" does not match "Better", nor "Best "
// with a trailing blank.
bool EqualsIgnoringCase(std::u16string_view value, std::string_view word) {
  if (value.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char16_t a = value[i];
    char16_t b = static_cast<unsigned char>(word[i]);
    if (a >= u'A' && a <= u'Z') a += u'a' - u'A';
    if (b >= u'A' && b <= u'Z') b += u'a' - u'A';
    if (a != b) return false;
  }
  return true;
}

// The numbers in these tables are the option values themselves, not positions: "Faster" gives 75
// and "Closest" 85. Reordering the words changes nothing, while changing a number changes what
// reaches CorePrefs.
constexpr ChoiceWord kSpeedWords[] = {{"Fastest", 100}, {"Faster", 75}, {"Balanced", 50}, {"Better", 25}, {"Best", 0}};
constexpr ChoiceWord kPolitenessWords[] = {{"Da", 0}, {"Desu", 1}, {"Dearu", 2}};
constexpr ChoiceWord kDomainWords[] = {{"General", 0}, {"Technical", 1}};
constexpr ChoiceWord kTheyWords[] = {{"Any", 0}, {"Human", 1}, {"NonHuman", 2}, {"Combined", 3}};
constexpr ChoiceWord kDigitWords[] = {{"DBCS", 0}, {"ASCII", 1}, {"Unchanged", 2}};
constexpr ChoiceWord kYouWords[] = {{"Include", 0}, {"Remove", 1}};
constexpr ChoiceWord kProperNounWords[] = {{"English", 0}, {"Japanese", 1}, {"JapEng", 2}};
constexpr ChoiceWord kFuzzyWords[] = {{"Loose", 50}, {"Similar", 60}, {"Close", 70}, {"Closest", 85}};

// The auxiliary-verb words count from 1 because 0 is what DecodeCorePrefs stores when no word was
// chosen. A word's number holds only within its own table: "kamo" is 2 here but 3 in kCanbe, so
// two verbs cannot share a table just because their words look alike.
constexpr ChoiceWord kCan[] = {{"dekiru", 1}, {"kamo", 2}, {"kotoaru", 3}};
constexpr ChoiceWord kCanbe[] = {{"arieru", 1}, {"dekiru", 2}, {"kamo", 3}};
constexpr ChoiceWord kCannot[] = {{"dekinai", 1}, {"arienai", 2}};
constexpr ChoiceWord kCannotbe[] = {{"hazunai", 1}, {"dekinai", 2}, {"arienai", 3}};
constexpr ChoiceWord kCould[] = {{"dekita", 1},       {"takamo", 2}, {"kotoaQta", 3},
                                 {"dekirudearou", 4}, {"kamo", 5},   {"arieru", 6}};
constexpr ChoiceWord kCouldbe[] = {{"arieta", 1}, {"dekita", 2}, {"takamo", 3},
                                   {"arieru", 4}, {"dekiru", 5}, {"kamo", 6}};
constexpr ChoiceWord kCouldnot[] = {{"dekinakaQta", 1}, {"arienakaQta", 2}, {"dekinai", 3}, {"arienai", 4}};
constexpr ChoiceWord kCouldnotbe[] = {{"hazunakaQta", 1}, {"dekinakaQta", 2}, {"arienakaQta", 3},
                                      {"hazunai", 4},     {"dekinai", 5},     {"arienai", 6}};
constexpr ChoiceWord kMay[] = {{"dekiru", 1}, {"temoyoi", 2}, {"kamo", 3}, {"beki", 4}};
constexpr ChoiceWord kMaybe[] = {{"kamo", 1}, {"dekiru", 2}, {"temoyoi", 3}};
constexpr ChoiceWord kMaynot[] = {{"dekinai", 1}, {"kamo", 2}, {"temoyoi", 3}, {"naranai", 4}, {"ikenai", 5}};
constexpr ChoiceWord kMaynotbe[] = {{"kamo", 1}, {"dekinai", 2}, {"temoyoi", 3}, {"tehanaranai", 4}, {"tehaikenai", 5}};
constexpr ChoiceWord kMight[] = {{"kamo", 1}, {"temoyoi", 2}, {"kamo.ta", 3}, {"temoyokatta", 4}};
constexpr ChoiceWord kMightbe[] = {{"kamo", 1}, {"temoyoi", 2}, {"kamo.ta", 3}, {"temoyokatta", 4}};
constexpr ChoiceWord kMightnot[] = {{"naikamo", 1}, {"naidemoyoi", 2}, {"kamosirenakaQta", 3}, {"naidemoyokatta", 4}};
constexpr ChoiceWord kMightnotbe[] = {{"kamo", 1}, {"naidemoyoi", 2}, {"kamosirenakaQta", 3}, {"naidemoyokatta", 4}};
constexpr ChoiceWord kMust[] = {{"naranai", 1}, {"ikenai", 2}, {"tigai", 3}};
constexpr ChoiceWord kMustbe[] = {{"tigai", 1}, {"naranai", 2}, {"ikenai", 3}};
constexpr ChoiceWord kMustnot[] = {{"naranai", 1}, {"ikenai", 2}};
constexpr ChoiceWord kMustnotbe[] = {{"naranai", 1}, {"ikenai", 2}, {"hazunai", 3}};
constexpr ChoiceWord kWill[] = {{"dearou", 1}, {"darou", 2}};
constexpr ChoiceWord kWould[] = {{"dearou", 1}, {"darou", 2}};
constexpr ChoiceWord kShall[] = {{"dearou", 1}, {"darou", 2}, {"beki", 3}};
constexpr ChoiceWord kShallnot[] = {{"dearou", 1}, {"darou", 2}, {"naranai", 3}, {"ikenai", 4}, {"beki", 5}};
constexpr ChoiceWord kShould[] = {{"beki", 1}, {"hazu", 2}};
constexpr ChoiceWord kShouldbe[] = {{"beki", 1}, {"hazu", 2}};
// Older front ends store the misspelling "nanarai"; the real word means the same choice.
constexpr ChoiceWord kShouldnot[] = {{"nanarai", 1}, {"naranai", 1}, {"ikenai", 2}, {"hazunai", 3}};
constexpr ChoiceWord kShouldnotbe[] = {{"nanarai", 1}, {"naranai", 1}, {"ikenai", 2}, {"hazunai", 3}};

// Fills one choice field: an empty value keeps the default, an unknown one gives `noMatch`.
void ReadChoice(const PreferencesAccessor& prefs, const char* name, std::span<const ChoiceWord> words, LONG& field,
                bool unknownKeepsDefault) {
  std::u16string value = prefs.GetPreference(Wide(name));
  // An absent preference also arrives as the empty string, so it leaves the field at the value
  // CorePrefs gave it.
  if (value.empty()) return;
  field = DecodeChoice(value, words, unknownKeepsDefault ? field : 0);
}

// Any nonzero number counts as set: "1" and "-3" give 1, while "0", "true" and an absent name give
// 0. Unlike a choice, a missing flag does not keep the field's initial value but turns it off.
BYTE ReadFlag(const PreferencesAccessor& prefs, const char* name) {
  return ReadPreferenceNumber(prefs.GetPreference(Wide(name))) != 0 ? 1 : 0;
}

// The user's documents folder with a trailing separator, or empty.
std::string DocumentsFolder() {
  char path[MAX_PATH] = {};
  std::string folder;
  if (GetSpecialFolderPathCompat(nullptr, path, CSIDL_PERSONAL, TRUE)) {
    folder = path;
  } else {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
      DWORD type = 0;
      // One byte less than the buffer, so its last byte stays zero whatever the registry returns.
      DWORD size = sizeof path - 1;
      // Registry strings may be stored without a terminating zero or with extra ones, hence the
      // strnlen bounded by the size that came back. A value of another type is ignored and the
      // folder stays empty.
      if (RegQueryValueExA(key, "Personal", nullptr, &type, reinterpret_cast<BYTE*>(path), &size) == ERROR_SUCCESS &&
          type == REG_SZ)
        folder.assign(path, strnlen(path, size));
      RegCloseKey(key);
    }
  }
  // The caller appends a name directly, so the separator has to be there. An empty folder stays
  // empty: adding a separator to it would turn the relative name into one at the root of the
  // drive.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// Skips blanks, takes one optional sign and then gathers digits up to the first other character: "
// -12x" gives -12, and "x12" gives 0 because no digit follows the start.
LONG ReadPreferenceNumber(std::u16string_view value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == u' ' || (value[i] >= u'\t' && value[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) negative = value[i++] == u'-';
  int64_t number = 0;
  for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
    number = number * 10 + (value[i] - u'0');
    // Clamping after each digit keeps the sum at 2147483648 or less, so the next multiplication by
    // 10 cannot overflow 64 bits however long the text is. The limit is one above the largest LONG
    // because the negative side reaches one further: "-3000000000" becomes -2147483648.
    if (number > int64_t{std::numeric_limits<LONG>::max()} + 1) number = int64_t{std::numeric_limits<LONG>::max()} + 1;
  }
  if (negative) number = -number;
  // Only an unsigned or positive text can still be one too large here: "3000000000" was clamped to
  // 2147483648 and ends as 2147483647.
  if (number > std::numeric_limits<LONG>::max()) number = std::numeric_limits<LONG>::max();
  return static_cast<LONG>(number);
}

// Takes the first match in table order, so two spellings may carry the same number, as "nanarai"
// and "naranai" do in kShouldnot.
LONG DecodeChoice(std::u16string_view value, std::span<const ChoiceWord> words, LONG noMatch) {
  for (const ChoiceWord& word : words)
    if (EqualsIgnoringCase(value, word.word)) return word.number;
  return noMatch;
}

// An entry's index is also its slot in CorePrefs::auxVerbs, so inserting or moving one shifts the
// meaning of those after it and the ranges in kAuxVerbGroups.
const std::array<ChoicePreference, CorePrefs::kAuxVerbCount> kAuxVerbChoices = {{
    {"AuxVerbCan", kCan},
    {"AuxVerbCanbe", kCanbe},
    {"AuxVerbCannot", kCannot},
    {"AuxVerbCannotbe", kCannotbe},
    {"AuxVerbCould", kCould},
    {"AuxVerbCouldbe", kCouldbe},
    {"AuxVerbCouldnot", kCouldnot},
    {"AuxVerbCouldnotbe", kCouldnotbe},
    {"AuxVerbMay", kMay},
    {"AuxVerbMaybe", kMaybe},
    {"AuxVerbMaynot", kMaynot},
    {"AuxVerbMaynotbe", kMaynotbe},
    {"AuxVerbMight", kMight},
    {"AuxVerbMightbe", kMightbe},
    {"AuxVerbMightnot", kMightnot},
    {"AuxVerbMightnotbe", kMightnotbe},
    {"AuxVerbMust", kMust},
    {"AuxVerbMustbe", kMustbe},
    {"AuxVerbMustnot", kMustnot},
    {"AuxVerbMustnotbe", kMustnotbe},
    {"AuxVerbWill", kWill},
    {"AuxVerbWould", kWould},
    {"AuxVerbShall", kShall},
    {"AuxVerbShallnot", kShallnot},
    {"AuxVerbShould", kShould},
    {"AuxVerbShouldbe", kShouldbe},
    {"AuxVerbShouldnot", kShouldnot},
    {"AuxVerbShouldnotbe", kShouldnotbe},
}};

// The ranges follow each other without gap or overlap and cover indexes 0 to 27. DecodeCorePrefs
// sets auxVerbs only through them, so a verb outside every range would never be read.
// "AutoSelectAuxVerbShall", for example, governs entries 22 and 23, "AuxVerbShall" and
// "AuxVerbShallnot".
const std::array<AuxVerbGroup, 9> kAuxVerbGroups = {{
    {"AutoSelectAuxVerbCan", 0, 4},
    {"AutoSelectAuxVerbCould", 4, 4},
    {"AutoSelectAuxVerbMay", 8, 4},
    {"AutoSelectAuxVerbMight", 12, 4},
    {"AutoSelectAuxVerbMust", 16, 4},
    {"AutoSelectAuxVerbWill", 20, 1},
    {"AutoSelectAuxVerbWould", 21, 1},
    {"AutoSelectAuxVerbShall", 22, 2},
    {"AutoSelectAuxVerbShould", 24, 4},
}};

// The learning directory is worked out before the first write. A write that throws ends the loop
// and leaves the names before it already set. The empty "Dictionary_1" ends the dictionary list,
// since GetDictionaryNames stops at the first empty value.
void FillDefaultPreferences(const PreferencesAccessor& prefs) {
  const std::string learning = DefaultLearningDirectory();
  const std::pair<const char*, std::string> defaults[] = {
      {"Dictionary_0", "builtin://Zorvander E to J Dictionary.sdej"},
      {"Dictionary_1", ""},
      {"LearningDirectory", learning},
      {"TranslationSpeed", "Balanced"},
      {"UseLearning", "1"},
      {"HTML", "0"},
      {"SGML", "0"},
      {"ShowArts", "0"},
      {"Politeness", "Dearu"},
      {"AutoSelectAuxVerbCan", "1"},
      {"AutoSelectAuxVerbCould", "1"},
      {"AutoSelectAuxVerbMay", "1"},
      {"AutoSelectAuxVerbMight", "1"},
      {"AutoSelectAuxVerbMust", "1"},
      {"AutoSelectAuxVerbWill", "1"},
      {"AutoSelectAuxVerbWould", "1"},
      {"AutoSelectAuxVerbShall", "1"},
      {"AutoSelectAuxVerbShould", "1"},
      {"TransDialog", "0"},
      {"InputTextDomainType", "Technical"},
      {"LearningStrength", "Normal"},
      {"AutomaticallyAdjustLearningValuesBasedOnUserActions", "1"},
      {"TheyTransType", "Any"},
      {"DigitTranslation", "Unchanged"},
      {"TranslationOfYou", "Include"},
      {"ShowGLOMs", "1"},
      {"ProperNouns", "Japanese"},
      {"HonorPriority", "1"},
      {"UseFuzzy", "1"},
      {"AllowFuzzyMatchOfAnyFormality", "0"},
      {"FuzzyStrength", "Closest"},
      {"HandleInputEMailPrefixes", "1"},
  };
  for (const auto& [name, value] : defaults) prefs.SetPreference(std::string_view(name), std::string_view(value));
}

// When no documents folder is found, the name is relative and resolves against the current
// directory of the process.
std::string DefaultLearningDirectory() {
  std::string folder = DocumentsFolder() + "Zorvander E to J Learning";
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA(folder.c_str(), MAX_PATH, full, nullptr);
  // For a buffer that is too small GetFullPathNameA returns the size it needs, and 0 for a
  // failure. In both cases the buffer holds no usable path and the unresolved folder name is kept.
  if (length > 0 && length < MAX_PATH) folder.assign(full, length);
  return FileLocatorOf(folder);
}

// Options gather in a local CorePrefs that replaces record.core only at the end, so an exception
// on the way leaves the earlier options in place. The dictionary lists belong to the record and
// outlast the call: decoding the same record again takes up new options without opening the
// dictionaries again.
void DecodeCorePrefs(const PreferencesAccessor& prefs, const DictionaryLoader& loader, IUnknown* errorInterface,
                     DecorePrefs& record) {
  CorePrefs core;
  if (!record.loaded) {
    // A load that threw earlier may have left part of its results in the record; without clearing,
    // a second attempt would list those twice.
    record.dictionaries.clear();
    record.translationMemories.clear();
    record.loadedLocators.clear();
    record.loadedIDs.clear();
    loader.LoadDictionaries(prefs, errorInterface, record);
    // Set only after the loader returns, so a load that throws is tried again by the next call.
    record.loaded = 1;
  }
  core.dictionaries = record.dictionaries;
  core.translationMemories = record.translationMemories;

  ReadChoice(prefs, "TranslationSpeed", kSpeedWords, core.speed, true);
  core.showArts = ReadFlag(prefs, "ShowArts");
  ReadChoice(prefs, "Politeness", kPolitenessWords, core.politeness, true);
  for (const AuxVerbGroup& group : kAuxVerbGroups) {
    const bool automatic = ReadFlag(prefs, group.autoSelectName);
    for (size_t i = group.first; i < group.first + group.count; ++i) {
      // The zero stays when the group's flag is on, and also when the verb's own preference is
      // empty. With the flag off, "AuxVerbCan" set to "kamo" gives 2, and an unknown word gives 0
      // because the last argument is false.
      core.auxVerbs[i] = 0;
      if (!automatic) ReadChoice(prefs, kAuxVerbChoices[i].name, kAuxVerbChoices[i].words, core.auxVerbs[i], false);
    }
  }
  core.translationDialog = ReadFlag(prefs, "TransDialog");
  ReadChoice(prefs, "InputTextDomainType", kDomainWords, core.textDomain, true);
  // Depends on no preference: the value is 1 for every set.
  core.reservedOption = 1;
  ReadChoice(prefs, "TheyTransType", kTheyWords, core.they, true);
  ReadChoice(prefs, "DigitTranslation", kDigitWords, core.digits, true);
  ReadChoice(prefs, "TranslationOfYou", kYouWords, core.you, true);
  core.showGLOMs = ReadFlag(prefs, "ShowGLOMs");
  ReadChoice(prefs, "ProperNouns", kProperNounWords, core.properNouns, true);
  core.honorPriority = ReadFlag(prefs, "HonorPriority");
  // One preference drives both fields, so they hold the same value as long as the object answers
  // both reads alike.
  core.honorPriority2 = ReadFlag(prefs, "HonorPriority");
  core.useFuzzy = ReadFlag(prefs, "UseFuzzy");
  core.fuzzyOfAnyFormality = ReadFlag(prefs, "AllowFuzzyMatchOfAnyFormality");
  ReadChoice(prefs, "FuzzyStrength", kFuzzyWords, core.fuzzyStrength, true);
  record.core = std::move(core);
}

// The record is local, so a loader failure leaves the caller with no half-filled result.
DecorePrefs BuildDecorePrefs(const PreferencesAccessor& prefs, const DictionaryLoader& loader, IUnknown* errorInterface,
                             bool allowNoSystemDictionary) {
  DecorePrefs record;
  record.allowNoSystemDictionary = allowNoSystemDictionary ? 1 : 0;
  record.html = ReadFlag(prefs, "HTML");
  record.sgml = ReadFlag(prefs, "SGML");
  // The base URL and link prefix are looked up only for HTML; otherwise these fields keep their
  // initial values, even if the set holds such names.
  if (record.html) {
    record.htmlBaseURL = prefs.GetPreference(u"HTMLBaseURL");
    record.htmlLinkPrefix = prefs.GetPreference(u"HTMLLinkPrefix");
  }
  DecodeCorePrefs(prefs, loader, errorInterface, record);
  record.sgmlPublicDocTypeID = prefs.GetPreference(u"SGMLPublicDocTypeID");
  return record;
}

namespace {

// The last component of a dictionary path (of at most its first 256 characters).
std::string_view LastComponent(std::string_view path) {
  // The cut comes before the search, so in a longer path the component is taken from the first 256
  // characters and the real file name may play no part.
  path = path.substr(0, 256);
  const size_t start = path.find_last_of(":\\/");
  return start == std::string_view::npos ? path : path.substr(start + 1);
}

// A name without a dot comes back whole, since rfind then gives npos. Cutting twice is therefore
// harmless for a single extension: "my.zruej" gives "my" both times.
std::string_view CutAtLastDot(std::string_view name) { return name.substr(0, name.rfind('.')); }

}  // namespace

std::string WeightsFileName(std::string_view path, std::span<const std::string> setFiles) {
  // For "C:\d\my.dict.zruej" `once` is "my.dict" and `twice` is "my". If the set also holds
  // "C:\d\my.other.zruej", that file shortens to "my" too, and the longer form is used for both.
  const std::string_view once = CutAtLastDot(LastComponent(path));
  const std::string_view twice = CutAtLastDot(once);
  const bool shared = std::any_of(setFiles.begin(), setFiles.end(), [&](const std::string& other) {
    // The set usually contains `path` itself; skipping equal paths keeps a dictionary from
    // clashing with its own name.
    return other != path && CutAtLastDot(CutAtLastDot(LastComponent(other))) == twice;
  });
  return std::string(shared ? once : twice) + "- Weights.xml";
}

std::string WeightsFilePath(std::string_view path, std::string_view directory, std::span<const std::string> setFiles) {
  std::string folder(directory);
  // An existing directory makes this call fail as well, which is the normal case, so the result is
  // not looked at. Only the last level is created; missing parents are not. With an empty
  // directory the result is the bare file name.
  if (!folder.empty()) CreateDirectoryA(folder.c_str(), nullptr);
  if (!folder.empty() && !IsSeparator(folder.back())) folder += '\\';
  std::string full = folder + WeightsFileName(path, setFiles);
  if (full.size() > 512) full.resize(512);
  return full;
}
