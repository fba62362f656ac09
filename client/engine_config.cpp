// The engine configuration list and the engine of a language pair.
#include "client/engine_config.h"

#include "client/pref_files.h"

bool ParseEngineConfig(const std::string& entry, EngineConfig& config) {
  size_t arrow = entry.find("->");
  if (arrow == std::string::npos) return false;
  size_t colons = entry.find("::", arrow + 2);
  if (colons == std::string::npos) return false;
  config.pair = entry.substr(0, arrow);
  config.engineName = entry.substr(arrow + 2, colons - arrow - 2);
  config.version = entry.substr(colons + 2);
  config.latest = config.version == "**LATEST**";
  return true;
}

void EngineConfigList::Load() {
  entries_.clear();
  ZRPrefsFile_TranslationEnginePrefs file;
  ReadIndexedStrings(file, "EngineConfig_", entries_);
}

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
