// Keyglint's option sheet: the window and its icon bar (206), the hot key (207) and the
// translation engine (214).
#pragma once

#include <string>

#include "appframework/wx_check_box_page.h"
#include "appframework/wx_hot_key_page.h"
#include "appframework/wx_property_sheet.h"

class ConfigureEnginesPageOwner;

namespace keyglint {

class ConfigDialog : public PropertySheetBase {
 public:
  static constexpr int kHotKeyPage = 1;
  // `startPage` -1 opens the page shown when the sheet was last closed; kHotKeyPage the hot key's.
  ConfigDialog(wxWindow* parent, const std::string& caption, ConfigureEnginesPageOwner* engineOwner, int startPage);
};

// The sheet's caption in the interface language.
std::string KeyglintOptionsCaption();
// Page 206's check boxes and the hot-key page's values for keyglint.
CheckBoxOptionsPage::Settings KeyglintMiscPageSettings();
HotKeyPageSettings KeyglintHotKeyPageSettings();

}  // namespace keyglint
