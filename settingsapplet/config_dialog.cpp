// The settings applet's sheet.
#include "settingsapplet/config_dialog.h"

#include "appframework/wx_engine_page.h"
#include "client/ui_language.h"
#include "platform/ui/resource_table.h"

// The applet's dialog templates (every language), expanded from settingsapplet/dialogs at build
// time.
void AddAppletDialogResources(zr::ui::ResourceTable& table);

namespace {

// The applet's texts are English in the English interface and Japanese otherwise.
const char* Title() {
  return CurrentUILanguage() == kUILanguageEnglish ? "Prefdeck Control Panel"
                                                   : "Zorvander プレフデックコントロールパネル";
}

}  // namespace

ConfigDialog::ConfigDialog(wxWindow* parent, ConfigureEnginesPageOwner* engineOwner)
    : PropertySheetBase(parent, Title(), 0) {
  // The table is filled and read on the user-interface thread only.
  static const bool added = (AddAppletDialogResources(zr::ui::ResourceTable::Program()), true);
  (void)added;
  enginePage_ = new ConfigureEnginesPage(Book(), engineOwner, kSharedEnginePageDialog);
  AddPage(enginePage_);
}

std::string ConfigDialog::GetPrefsProductName() { return "Prefdeck Control Panel"; }
