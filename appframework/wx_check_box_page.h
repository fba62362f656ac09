// An option page of check boxes, each bound to a boolean value of the program's settings file.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "appframework/wx_property_sheet.h"
#include "client/pref_files.h"

class CheckBoxOptionsPage : public PropertyPageBase {
 public:
  struct Binding {
    int control;
    const char* value;
    bool fallback;
  };
  struct Settings {
    int dialog = 0;
    // Opens the program's settings file.
    std::function<std::unique_ptr<RegistryInterface>()> openPrefs;
    std::vector<Binding> bindings;
    // A missing value is written with its default when the page loads it.
    bool writeMissing = false;
  };
  // The page's title and check boxes come from the dialog template `settings.dialog`, which the
  // program has put into its resource table.
  CheckBoxOptionsPage(wxWindow* sheetBook, Settings settings);

 protected:
  void CreateControls() override;
  void LoadPageSettings() override;
  void SavePageSettings() override;

 private:
  Settings settings_;
};
