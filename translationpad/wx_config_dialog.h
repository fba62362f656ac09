// The pad's options sheet: how the window behaves (206), where the source text comes from (207),
// the capture hot key (208) and the translation engine (214).
#pragma once

#include <string>

#include "appframework/wx_check_box_page.h"
#include "appframework/wx_hot_key_page.h"
#include "appframework/wx_property_sheet.h"

class ConfigureEnginesPageOwner;
namespace zr::ui {
class ResourceTable;
}

// The pad's dialog templates (every language) in the program's resource table.
void AddPadDialogResources(zr::ui::ResourceTable& table);

namespace glanceword {

// Page 206: float, fixed place, status bar, menu bar, tray icon.
class MiscUIOptionsPage : public CheckBoxOptionsPage {
 public:
  explicit MiscUIOptionsPage(wxWindow* sheetBook);
};

// Page 207: clipboard observer, source pane, automatic translation, to the front on a clipboard
// translation.
class SourceOptionsPage : public CheckBoxOptionsPage {
 public:
  explicit SourceOptionsPage(wxWindow* sheetBook);
};

class ConfigDialog : public PropertySheetBase {
 public:
  // `firstPage` -1 opens the page shown last.
  ConfigDialog(wxWindow* parent, const std::string& caption, ConfigureEnginesPageOwner* engineOwner, int firstPage);

 protected:
  // A sheet opened at a given page neither opens at nor remembers the page shown last.
  std::string GetPrefsProductName() override;

 private:
  int firstPage_;
};

// The hot-key page's values for the pad.
HotKeyPageSettings PadHotKeyPageSettings();

}  // namespace glanceword
