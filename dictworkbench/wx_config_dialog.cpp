// The workbench's option sheet and its general page.
#include "dictworkbench/wx_config_dialog.h"

#include <stdexcept>

#include <wx/checkbox.h>

#include "appframework/ui_texts.h"
#include "dictworkbench/workbench_dialogs.h"
#include "dictworkbench/workbench_options.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

constexpr int kMiscPage = 800;

wxCheckBox* Box(wxWindow* page, int control) { return wxDynamicCast(page->FindWindow(control), wxCheckBox); }

}  // namespace

std::string WorkbenchDialogName(int number) {
  // The table is filled and read on the user-interface thread only.
  static const bool added = (AddWorkbenchDialogResources(zr::ui::ResourceTable::Program()), true);
  (void)added;
  return MakeResourceName(number);
}

MiscUIOptionsPage::MiscUIOptionsPage(wxWindow* sheetBook, LexiscopePrefFile& prefs, bool madeByProgram)
    : PropertyPageBase(sheetBook, zr::ui::DialogTemplateTitle(WorkbenchDialogName(kMiscPage)), wxSize(252, 150)),
      prefs_(prefs),
      madeByProgram_(madeByProgram) {
  SetName("MiscUIOptionsPage");
}

void MiscUIOptionsPage::CreateControls() {
  const std::string name = WorkbenchDialogName(kMiscPage);
  if (!zr::ui::LoadDialogTemplate(this, name))
    throw std::runtime_error("dialog template " + name + " cannot be loaded");
  Layout();
}

void MiscUIOptionsPage::LoadPageSettings() {
  for (const MiscOption& option : MiscOptions()) {
    wxCheckBox* box = Box(this, option.control);
    if (!box) continue;
    box->SetValue(LoadOptionWritingDefault(prefs_, option));
    if (option.barOption && !madeByProgram_) box->Hide();
  }
  Layout();
}

void MiscUIOptionsPage::SavePageSettings() {
  // Hidden boxes are saved too: they still hold the stored values, so nothing changes.
  for (const MiscOption& option : MiscOptions()) {
    if (wxCheckBox* box = Box(this, option.control)) SaveOptionWhenChanged(prefs_, option, box->GetValue());
  }
}

ConfigDialog::ConfigDialog(wxWindow* owner, const std::string& caption, int startPage, LexiscopePrefFile& prefs,
                           bool madeByProgram)
    : PropertySheetBase(owner, caption, startPage) {
  SetName("ConfigDialog");
  AddPage(new MiscUIOptionsPage(Book(), prefs, madeByProgram));
}
