// The engine configuration list of the common preferences ("EngineConfig_0", "EngineConfig_1" …
// in the "Translation Engine" key), which names the engine and version to use for a language
// pair, and the choice of a pair's engine from it.
#pragma once

#include <string>
#include <vector>

#include "client/engine_refs.h"

// One entry, "<pair>-><engine name>::<version>"; the version "**LATEST**" means the newest.
struct EngineConfig {
  std::string pair;
  std::string engineName;
  std::string version;
  bool latest = false;
};

// False (out untouched) when the entry lacks "->" or a "::" after it.
bool ParseEngineConfig(const std::string& entry, EngineConfig& config);

class EngineConfigList {
 public:
  // Empties the list and reads the entries.
  void Load();
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

// The description of the engine that serves the pair: the first entry of the list for the
// pair decides the engine and version; without one, the first engine the locator lists for the
// pair. Empty when no installed engine fits. Locator failures pass to the caller.
EngineSpecificationRef CreateConfiguredEngine(const std::string& languagePair);
