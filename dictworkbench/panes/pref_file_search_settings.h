// The search strip's choices kept in the workbench's preference file.
#pragma once

#include "dictworkbench/panes/search_strip_model.h"
#include "dictworkbench/base/workbench_preferences.h"

// Texts are stored as UTF-16 registry strings, so a dictionary path with any letter comes back
// as it was written.
class PrefFileSearchSettings : public SearchSettingsStore {
 public:
  explicit PrefFileSearchSettings(LexiscopePrefFile& prefs) : prefs_(prefs) {}
  std::u16string Read(const std::string& name) override;
  void Write(const std::string& name, const std::u16string& value) override;
  void Delete(const std::string& name) override;

 private:
  LexiscopePrefFile& prefs_;
};
