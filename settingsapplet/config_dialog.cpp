// The settings applet's sheet.
#include "settingsapplet/config_dialog.h"

#include "appframework/wx_engine_page.h"
#include "client/ui_language.h"

namespace {

// The applet's texts are English in the English interface and Japanese otherwise.
const char* Title() {
  return CurrentUILanguage() == kUILanguageEnglish ? "Prefdeck Control Panel"
                                                   : "Zorvander プレフデックコントロールパネル";
}

}  // namespace

ConfigDialog::ConfigDialog(wxWindow* parent, ConfigureEnginesPageOwner* engineOwner)
    : PropertySheetBase(parent, Title(), 0) {
  enginePage_ = new ConfigureEnginesPage(Book(), engineOwner, kSharedEnginePageDialog);
  AddPage(enginePage_);
}

std::string ConfigDialog::GetPrefsProductName() { return "Prefdeck Control Panel"; }
