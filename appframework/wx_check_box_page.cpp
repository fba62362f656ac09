// The option page of check boxes bound to boolean settings.
#include "appframework/wx_check_box_page.h"

#include <stdexcept>
#include <string>

#include <wx/checkbox.h>

#include "appframework/ui_texts.h"
#include "platform/ui/wx_dialog_template.h"

// Fills an option page with check boxes from a dialog template and copies boolean settings into
// and out of them. CreateControls must run before the other two methods, which look the boxes up
// by control id; loading and saving each open the settings afresh through openPrefs. The title is
// read from the settings before they are moved into the member, as the base class is initialised
// first.
CheckBoxOptionsPage::CheckBoxOptionsPage(wxWindow* sheetBook, Settings settings)
    : PropertyPageBase(sheetBook, zr::ui::DialogTemplateTitle(MakeResourceName(settings.dialog)), wxSize(290, 150)),
      settings_(std::move(settings)) {}

void CheckBoxOptionsPage::CreateControls() {
  const std::string name = MakeResourceName(settings_.dialog);
  if (!zr::ui::LoadDialogTemplate(this, name))
    throw std::runtime_error("dialog template " + name + " cannot be loaded");
  // Checking every binding here lets loading and saving use the cast result without a null test.
  for (const Binding& binding : settings_.bindings)
    if (!wxDynamicCast(FindWindow(binding.control), wxCheckBox))
      throw std::runtime_error("dialog template " + name + " lacks check box " + std::to_string(binding.control));
}

void CheckBoxOptionsPage::LoadPageSettings() {
  std::unique_ptr<RegistryInterface> prefs = settings_.openPrefs();
  for (const Binding& binding : settings_.bindings) {
    bool value = binding.fallback;
    if (!prefs->GetBoolValue(binding.value, value)) {
      // A failed read may have changed the variable, so the default is set again.
      value = binding.fallback;
      if (settings_.writeMissing) prefs->SetBoolValue(binding.value, value);
    }
    wxDynamicCast(FindWindow(binding.control), wxCheckBox)->SetValue(value);
  }
}

void CheckBoxOptionsPage::SavePageSettings() {
  std::unique_ptr<RegistryInterface> prefs = settings_.openPrefs();
  for (const Binding& binding : settings_.bindings)
    prefs->SetBoolValue(binding.value, wxDynamicCast(FindWindow(binding.control), wxCheckBox)->GetValue());
}
