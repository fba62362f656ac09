// The engine configuration list and the engine of a language pair.
#include "client/engine_config.h"

#include "client/pref_files.h"
#include "platform/com/com_error.h"
#include "platform/kernel/errors.h"

// Keeps which engine serves each language pair, as text entries of the form PAIR->NAME::VERSION,
// and finds the engine specification for a pair. EngineConfigList loads the entries from the
// preferences, looks them up or replaces them by pair and saves them as numbered values.
// CreateConfiguredEngine loads the list afresh and asks the locator for the engine the entry
// names.
bool ParseEngineConfig(const std::string& entry, EngineConfig& config) {
  size_t arrow = entry.find("->");
  if (arrow == std::string::npos) return false;
  // Searched for only after the arrow. In P->Name::2 the arrow is at 1 and the colons at 7, so the
  // name is the 4 characters from 3 and the version is 2.
  size_t colons = entry.find("::", arrow + 2);
  if (colons == std::string::npos) return false;
  config.pair = entry.substr(0, arrow);
  config.engineName = entry.substr(arrow + 2, colons - arrow - 2);
  config.version = entry.substr(colons + 2);
  config.latest = config.version == "**LATEST**";
  return true;
}

namespace {
constexpr char kEntryBase[] = "EngineConfig_";
}

std::string MakeEngineConfigEntry(const std::string& pair, const std::string& engineName, const std::string& version,
                                  bool latest) {
  return pair + "->" + engineName + "::" + (latest ? std::string("**LATEST**") : version);
}

// Entries that do not parse are skipped, and the first match wins if a pair occurs twice.
int EngineConfigList::FindPair(const std::string& pair) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    EngineConfig config;
    if (ParseEngineConfig(entries_[i], config) && config.pair == pair) return static_cast<int>(i);
  }
  return -1;
}

std::string EngineConfigList::GetEntry(const std::string& pair) const {
  const int index = FindPair(pair);
  return index < 0 ? std::string() : entries_[index];
}

// An entry that does not parse is dropped silently. A known pair is replaced in place, so the
// other entries keep their numbers.
void EngineConfigList::SetEntry(const std::string& entry) {
  EngineConfig config;
  if (!ParseEngineConfig(entry, config)) return;
  const int index = FindPair(config.pair);
  if (index < 0)
    entries_.push_back(entry);
  else
    entries_[index] = entry;
}

void EngineConfigList::Save(RegistryInterface& file) const {
  // A write the registry refused is found by reading it back; the old values then all stay.
  for (size_t i = 0; i < entries_.size(); ++i) {
    const std::string name = kEntryBase + std::to_string(i);
    file.SetStringValue(name.c_str(), entries_[i]);
    std::string stored;
    if (!file.GetStringValue(name.c_str(), stored) || stored != entries_[i])
      throw zr::ComError(HRESULT_FROM_WIN32(ERROR_WRITE_FAULT), "cannot store " + name);
  }
  // Removes what a longer list left behind: after saving 2 entries over 3, EngineConfig_2 goes.
  // The first missing number ends the loop.
  for (size_t i = entries_.size();; ++i) {
    const std::string name = kEntryBase + std::to_string(i);
    std::string value;
    if (!file.GetStringValue(name.c_str(), value)) break;
    file.DeleteValue(name.c_str());
  }
}

void EngineConfigList::Load() {
  entries_.clear();
  ZRPrefsFile_TranslationEnginePrefs file;
  ReadIndexedStrings(file, kEntryBase, entries_);
}

// The first entry for the pair decides. If its fixed version is not found, the result is an empty
// specification, not another version; only a pair without an entry gets the first engine the
// locator names.
EngineSpecificationRef CreateConfiguredEngine(const std::string& languagePair) {
  EngineConfigList list;
  list.Load();
  TranslationEngineLocatorRef locator;
  for (const std::string& entry : list.Entries()) {
    EngineConfig config;
    if (!ParseEngineConfig(entry, config) || config.pair != languagePair) continue;
    if (config.latest) return locator.GetEngineSpecification(config.engineName);
    for (EngineSpecificationRef& spec : locator.GetEngineSpecifications(config.engineName))
      if (spec.GetMajorVersionName() == config.version) return spec;
    return EngineSpecificationRef();
  }
  std::vector<std::string> names = locator.GetEngineNames(languagePair, true);
  return names.empty() ? EngineSpecificationRef() : locator.GetEngineSpecification(names.front());
}
