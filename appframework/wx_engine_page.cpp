// The shared "Translation Engine" option page.
#include "appframework/wx_engine_page.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <stdexcept>
#include <string>

#include "appframework/application_info.h"
#include "appframework/engine_chooser.h"
#include "appframework/framework_dialogs.h"
#include "appframework/ui_texts.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

constexpr int kEnginePageDialog = 214;
constexpr UIText kNoDetails{"no details available", "詳細が不明です", "ninguna información disponible"};

// The template's control `id`, of class T.
template <class T>
T* Control(wxWindow* page, int id) {
  T* control = wxDynamicCast(page->FindWindow(id), T);
  if (!control) throw std::runtime_error("dialog template lacks control " + std::to_string(id));
  return control;
}

}  // namespace

ConfigureEnginesPage::ConfigureEnginesPage(wxWindow* sheetBook, ConfigureEnginesPageOwner* owner)
    : PropertyPageBase(sheetBook, zr::ui::DialogTemplateTitle(FrameworkDialogName(kEnginePageDialog))), owner_(owner) {
  if (owner_) pair_ = owner_->GetCurrentLanguagePair();
}

void ConfigureEnginesPage::CreateControls() {
  if (!zr::ui::LoadDialogTemplate(this, FrameworkDialogName(kEnginePageDialog)))
    throw std::runtime_error("dialog template " + FrameworkDialogName(kEnginePageDialog) + " cannot be loaded");
  shared_ = Control<wxRadioButton>(this, kStoreSharedId);
  locally_ = Control<wxRadioButton>(this, kStoreLocallyId);
  chooser_ = Control<wxButton>(this, kEngineChooserId);
  details_ = Control<wxStaticText>(this, kEngineDetailsId);
  ApplicationInfo* info = CurrentApplicationInfo();
  std::string locally =
      ReplaceFirst(locally_->GetLabel().utf8_string(), "%s", info ? info->GetApplicationName() : std::string());
  locally_->SetLabel(wxString::FromUTF8(locally));
  Layout();

  if (owner_ && owner_->GetStoreEngineConfigurationLocally())
    locally_->SetValue(true);
  else
    shared_->SetValue(true);
}

bool ConfigureEnginesPage::StoreLocallyChosen() const { return locally_ && locally_->GetValue(); }

void ConfigureEnginesPage::LoadPageSettings() {
  chooser_->SetLabel(wxString::FromUTF8(GetEngineConfigLabel(pair_)));
  chooser_->SetToolTip(wxString::FromUTF8(GetLanguagePairDisplayName(pair_)));
  RefreshDetails();
}

void ConfigureEnginesPage::RefreshDetails() {
  std::string details = owner_ ? owner_->GetEngineDetails(pair_) : std::string();
  details_->SetLabel(wxString::FromUTF8(details.empty() ? kNoDetails.Pick() : details.c_str()));
}

void ConfigureEnginesPage::SavePageSettings() {
  if (!owner_) return;
  bool locally = StoreLocallyChosen();
  if (locally != owner_->GetStoreEngineConfigurationLocally()) owner_->SetStoreEngineConfigurationLocally(locally);
  if (pair_ != owner_->GetCurrentLanguagePair()) owner_->SetCurrentLanguagePair(pair_);
}
