// The pad's options sheet.
#include "translationpad/wx_config_dialog.h"

#include "appframework/framework_dialogs.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_engine_page.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_dialog_template.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_resident.h"

namespace glanceword {

namespace {

constexpr int kMiscDialog = 206;
constexpr int kSourceDialog = 207;
constexpr int kHotKeyDialog = 208;
constexpr int kProgramIcon = 128;

// Adds the templates once, on first use.
void EnsurePadDialogs() {
  // The flag is set only after the add returns, so if the add throws, the next call tries again.
  static bool added = false;
  if (added) return;
  AddPadDialogResources(zr::ui::ResourceTable::Program());
  added = true;
}

CheckBoxOptionsPage::Settings PadPageSettings(int dialog, std::vector<CheckBoxOptionsPage::Binding> bindings) {
  // This runs while the page constructors are still working out the argument for their base class,
  // so the templates are in the table before CheckBoxOptionsPage starts to build, even for a page
  // made without ConfigDialog.
  EnsurePadDialogs();
  // The lambda makes a new GlancewordPrefFile on every call, so the settings hold no open
  // preferences object themselves.
  return {dialog, [] { return std::make_unique<GlancewordPrefFile>(); }, std::move(bindings), false};
}

}  // namespace

MiscUIOptionsPage::MiscUIOptionsPage(wxWindow* sheetBook)
    : CheckBoxOptionsPage(sheetBook, PadPageSettings(kMiscDialog, {{1101, "AppFloats", false},
                                                                   {1102, "WindowPinned", true},
                                                                   {1103, "ShowStatusBar", true},
                                                                   {1104, "ShowMenuBar", true},
                                                                   {1105, "TaskBarIcon", true}})) {}

// Control ids start again at 1101 here, as on the other check box page, so an id identifies a box
// only together with its dialog number.
SourceOptionsPage::SourceOptionsPage(wxWindow* sheetBook)
    : CheckBoxOptionsPage(sheetBook,
                          PadPageSettings(kSourceDialog, {{1101, "SrcFromClipboard", false},
                                                          {1102, "ShowSrcWindow", true},
                                                          {1103, "AutoTranslate", true},
                                                          {1104, "BringAppToFrontWhenXlateCompletes", true}})) {}

HotKeyPageSettings PadHotKeyPageSettings() {
  HotKeyPageSettings settings;
  settings.dialog = kHotKeyDialog;
  settings.openPrefs = [] { return std::make_unique<GlancewordPrefFile>(); };
  settings.defaultHotKey = kPadDefaultHotKey;
  settings.defaultUseHotKey = false;
  // The entries are positional: English, Japanese, Spanish. The last two literals have no comma
  // between them and join into one string; a comma there would make a fourth entry.
  settings.noKeyText = {
      "You have not specified a hot key combination for Glanceword. Hot keys will be disabled.",
      "ホットキーの組み合わせが指定されていません。ホットキーの使用は無効になります。",
      "No se ha especificado una combinación de teclas de acceso rápido a Glanceword. Las teclas de acceso rápido "
      "serán desactivadas."};
  // Six literals make three entries here, two for each language. The English and Spanish halves
  // need the space before the break to keep words apart.
  settings.noAltText = {
      "You have specified a hot key combination for Glanceword that does not contain the alt key. Would you like to "
      "add the alt key to the combination (otherwise the hot key must be disabled)?",
      "Glanceword 用に指定されたホットキーの組み合わせに、Alt-キーが含まれていません。指定したキーの組み合わせに、Alt-"
      "キーを追加しますか?（追加しない場合は、ホットキーの使用は無効になります）",
      "La combinación de teclas de acceso rápido a Glanceword especificada no contiene la tecla Alt. ¿Desea agregar "
      "la tecla alt a la combinación (o se debe desactivar la tecla de acceso rápido)?"};
  return settings;
}

ConfigDialog::ConfigDialog(wxWindow* parent, const std::string& caption, ConfigureEnginesPageOwner* engineOwner,
                           int firstPage)
    : PropertySheetBase(parent, caption, firstPage, kProgramIcon), firstPage_(firstPage) {
  // The first two pages also do this themselves, but PadHotKeyPageSettings does not, so dialog 208
  // relies on this call coming before its page is built.
  EnsurePadDialogs();
  AddPage(new MiscUIOptionsPage(Book()));
  AddPage(new SourceOptionsPage(Book()));
  AddPage(new HotKeyOptionsPage(Book(), PadHotKeyPageSettings()));
  AddPage(new ConfigureEnginesPage(Book(), engineOwner));
}

std::string ConfigDialog::GetPrefsProductName() {
  // Zero counts as a given page: 0 or 2 returns an empty name, while -1 falls through to the base
  // class's name. firstPage_ is set after the base is constructed, so this override does not apply
  // during the base constructor.
  return firstPage_ >= 0 ? std::string() : PropertySheetBase::GetPrefsProductName();
}

}  // namespace glanceword
