// The settings applet's sheet, "Prefdeck Control Panel": the translation engine page on the
// shared store, for all programs of the system.
#pragma once

#include <string>

#include "appframework/wx_property_sheet.h"

class ConfigureEnginesPage;
class ConfigureEnginesPageOwner;

class ConfigDialog : public PropertySheetBase {
 public:
  // `engineOwner` (not owned) is handed to the engine page.
  ConfigDialog(wxWindow* parent, ConfigureEnginesPageOwner* engineOwner);
  ConfigureEnginesPage& EnginePage() { return *enginePage_; }

 protected:
  std::string GetPrefsProductName() override;

 private:
  ConfigureEnginesPage* enginePage_;
};
