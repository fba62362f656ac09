// The workbench's option sheet: the general page (dialog 800) with its check boxes over the
// workbench's settings key, and the column pages (dialog 801) of the two panes with columns.
#pragma once

#include <string>
#include <vector>

#include "appframework/wx_property_sheet.h"
#include "dictworkbench/panes/wx_header_ctrl_owner.h"
#include "dictworkbench/base/workbench_preferences.h"

class SimpleScroller;
class wxCheckBox;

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

// The page of a pane's columns (dialog 801, its tab named after the pane): one check box per
// column in column order, checked when the pane shows the column; OK stores each changed box as
// the column's Shown value and, when any changed, the pane builds its columns again.
class ConfigureHeaderControlPage : public PropertyPageBase {
 public:
  ConfigureHeaderControlPage(wxWindow* sheetBook, HeaderCtrlOwner& pane);
  const std::vector<wxCheckBox*>& Boxes() const { return boxes_; }

 protected:
  // The template, then the scrolling list inside its group box with the boxes (made once).
  void CreateControls() override;
  void LoadPageSettings() override;
  void SavePageSettings() override;

 private:
  HeaderCtrlOwner& pane_;
  SimpleScroller* scroller_ = nullptr;
  std::vector<wxCheckBox*> boxes_;
};

class ConfigDialog : public PropertySheetBase {
 public:
  // The sheet opens on `startPage` (-1: the one it was closed on, else the first). The column
  // pages of the Dictionaries pane and the Details pane follow the general page, each when its
  // pane is given.
  ConfigDialog(wxWindow* owner, const std::string& caption, int startPage, LexiscopePrefFile& prefs, bool madeByProgram,
               HeaderCtrlOwner* dictionariesPane = nullptr, HeaderCtrlOwner* detailsPane = nullptr);
};
