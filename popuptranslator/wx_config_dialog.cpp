// Keyglint's option sheet.
#include "popuptranslator/wx_config_dialog.h"

#include "appframework/ui_texts.h"
#include "appframework/wx_engine_page.h"
#include "platform/ui/resource_table.h"
#include "popuptranslator/keyglint_preferences.h"

// The sheet's templates in every language (made from popuptranslator/dialogs at build time).
void AddKeyglintDialogResources(zr::ui::ResourceTable& table);

namespace keyglint {

namespace {

// Builds the option sheet from three pages, two of them described here as settings values that
// name a dialog template, the preferences to open and the defaults or messages. Both settings
// functions first see that the templates are in the program's resource table, so they can be
// called in either order. The constructor hands their values to the pages and adds the engine page
// last.
constexpr int kMiscDialog = 206;
constexpr int kHotKeyDialog = 207;
constexpr int kProgramIcon = 128;

// Adds the templates once, on first use.
void EnsureKeyglintDialogs() {
  static bool added = false;
  if (added) return;
  AddKeyglintDialogResources(zr::ui::ResourceTable::Program());
  // Set after the call, so that an exception in it leaves the flag clear and the next caller tries
  // again.
  added = true;
}

// The pages are given this function rather than an open store: each call makes a new object that
// belongs to the caller.
std::unique_ptr<RegistryInterface> OpenKeyglintPrefs() { return std::make_unique<KeyglintPrefFile>(); }

}  // namespace

CheckBoxOptionsPage::Settings KeyglintMiscPageSettings() {
  EnsureKeyglintDialogs();
  // Each row ties a number to a preference name. The names are shared with other code:
  // KeyglintApp::ActivateRunningInstance writes "WindowPinned" too, so a new spelling here must be
  // made there as well.
  return {kMiscDialog,
          OpenKeyglintPrefs,
          {{1101, "WindowPinned", true},
           {1102, "TaskBarIcon", true},
           {1103, "Show Pushpin", true},
           {1105, "Show Engines Icon", true},
           {1104, "Show Menu Icon", true}},
          true};
}

HotKeyPageSettings KeyglintHotKeyPageSettings() {
  EnsureKeyglintDialogs();
  HotKeyPageSettings settings;
  settings.dialog = kHotKeyDialog;
  settings.openPrefs = OpenKeyglintPrefs;
  settings.defaultHotKey = kDefaultHotKey;
  settings.defaultUseHotKey = true;
  settings.writeMissingUse = true;
  // The languages go by position: English, Japanese, Spanish.
  settings.noKeyText = {
      "You have not specified a hot key combination for Keyglint. Hot keys will be disabled.",
      "ホットキーの組み合わせが指定されていません。ホットキーの使用は無効になります。",
      "No se ha especificado una combinación de teclas de acceso rápido a Keyglint. Las teclas de acceso rápido "
      "serán desactivadas."};
  settings.noAltText = {
      "You have specified a hot key combination for Keyglint that does not contain the alt key. Would you like to "
      "add the alt key to the combination (otherwise the hot key must be disabled)?",
      "Keyglint 用に指定されたホットキーの組み合わせに、Alt-キーが含まれていません。指定したキーの組み合わせに、Alt-"
      "キーを追加しますか（追加しない場合は、ホットキーの使用は無効になります）？",
      "La combinación de teclas de acceso rápido a Keyglint especificada no contiene la tecla alt. ¿Desea agregar la "
      "tecla alt a la combinación (o se debe desactivar la tecla de acceso rápido)?"};
  return settings;
}

std::string KeyglintOptionsCaption() {
  static constexpr UIText kCaption{"Settings for Zorvander Keyglint", "Zorvander Keyglint の環境設定",
                                   "Preferencias para Zorvander Keyglint"};
  // Picked on each call, not kept, so the caption can follow a change of interface language.
  return kCaption.Pick();
}

ConfigDialog::ConfigDialog(wxWindow* parent, const std::string& caption, ConfigureEnginesPageOwner* engineOwner,
                           int startPage)
    : PropertySheetBase(parent, caption, startPage, kProgramIcon) {
  SetStartPageFirst(true);
  AddPage(new CheckBoxOptionsPage(Book(), KeyglintMiscPageSettings()));
  // Added second to match kHotKeyPage, which is 1 and counts from 0; a page put in before this one
  // would make that start page open the wrong sheet.
  AddPage(new HotKeyOptionsPage(Book(), KeyglintHotKeyPageSettings()));
  AddPage(new ConfigureEnginesPage(Book(), engineOwner));
}

}  // namespace keyglint
