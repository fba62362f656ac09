// The engine configuration list of the common preferences ("EngineConfig_0", "EngineConfig_1" …
// in the "Translation Engine" key), which names the engine and version to use for a language
// pair, and the choice of a pair's engine from it.
#pragma once

#include <string>
#include <utility>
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

class RegistryInterface;

// "<pair>-><engine name>::<version>", the version "**LATEST**" when `latest` is set.
std::string MakeEngineConfigEntry(const std::string& pair, const std::string& engineName, const std::string& version,
                                  bool latest);

class EngineConfigList {
 public:
  // Empties the list and reads the entries.
  void Load();
  const std::vector<std::string>& Entries() const { return entries_; }
  void SetEntries(std::vector<std::string> entries) { entries_ = std::move(entries); }
  // The first entry that parses with the pair; "" when there is none.
  std::string GetEntry(const std::string& pair) const;
  // The index of that entry, or -1.
  int FindPair(const std::string& pair) const;
  // Replaces the entry of the entry's pair, or appends it; an entry that does not parse changes
  // nothing.
  void SetEntry(const std::string& entry);
  // Writes the list as the values numbered from 0, then deletes the old values that follow it up
  // to the first missing number. The new list is written before anything is deleted, so a
  // failure in between never leaves the pairs without their choices: a write that does not
  // read back throws zr::ComError (HRESULT of ERROR_WRITE_FAULT) before any value is deleted.
  void Save(RegistryInterface& file) const;

 private:
  std::vector<std::string> entries_;
};

// The description of the engine that serves the pair: the first entry of the list for the
// pair decides the engine and version; without one, the first engine the locator lists for the
// pair. Empty when no installed engine fits. Locator failures pass to the caller.
EngineSpecificationRef CreateConfiguredEngine(const std::string& languagePair);
