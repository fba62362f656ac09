// The workbench's option sheet: the general page (dialog 800) with its check boxes over the
// workbench's settings key.
#pragma once

#include <string>

#include "appframework/wx_property_sheet.h"
#include "dictworkbench/workbench_preferences.h"

// The name of workbench dialog `number` in the current interface language, the workbench's
// templates added to the program's resource table on first use.
std::string WorkbenchDialogName(int number);

class MiscUIOptionsPage : public PropertyPageBase {
 public:
  // `madeByProgram` false: a window of an automation client, whose bars the client decides; the
  // bar boxes are hidden then.
  MiscUIOptionsPage(wxWindow* sheetBook, LexiscopePrefFile& prefs, bool madeByProgram);

 protected:
  void CreateControls() override;
  void LoadPageSettings() override;
  void SavePageSettings() override;

 private:
  LexiscopePrefFile& prefs_;
  bool madeByProgram_;
};

class ConfigDialog : public PropertySheetBase {
 public:
  // The sheet opens on `startPage` (-1: the one it was closed on, else the first).
  ConfigDialog(wxWindow* owner, const std::string& caption, int startPage, LexiscopePrefFile& prefs,
               bool madeByProgram);
};
