// The shared "Translation Engine" option page.
#include "appframework/wx_engine_page.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "appframework/application_info.h"
#include "appframework/engine_chooser.h"
#include "appframework/ui_texts.h"

namespace {

constexpr UIText kCaption{"Translation Engine", "翻訳エンジン", "Máquina de traducción"};
constexpr UIText kUse{"Use:", "使用する翻訳設定：", "Utilizar:"};
constexpr UIText kShared{"&Shared Translation Options", "共通翻訳設定(&S)", "&Opciones compartidas de traducción"};
constexpr UIText kLocally{"%s &Only Translation Options", "%s 専用翻訳設定(&O)", "&Sólo opciones de traducción de %s"};
constexpr UIText kLanguagePair{"Language Pair:", "翻訳言語ペア：", "Par de idiomas:"};
constexpr UIText kOptions{"&Translation Options...", "翻訳設定(&T)...", "Opciones de &traducción..."};
constexpr UIText kNoDetails{"no details available", "詳細が不明です", "ninguna información disponible"};

constexpr int kChooserWidthDlu = 28;
constexpr int kChooserHeightDlu = 10;

wxString Text(const UIText& text) { return wxString::FromUTF8(text.Pick()); }

}  // namespace

ConfigureEnginesPage::ConfigureEnginesPage(wxWindow* sheetBook, ConfigureEnginesPageOwner* owner)
    : PropertyPageBase(sheetBook, kCaption.Pick()), owner_(owner) {
  if (owner_) pair_ = owner_->GetCurrentLanguagePair();
}

void ConfigureEnginesPage::CreateControls() {
  const int gap = ConvertDialogToPixels(wxSize(4, 4)).x;
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, Text(kUse));
  shared_ = new wxRadioButton(group->GetStaticBox(), kStoreSharedId, Text(kShared), wxDefaultPosition, wxDefaultSize,
                              wxRB_GROUP);
  ApplicationInfo* info = CurrentApplicationInfo();
  std::string locally = ReplaceFirst(kLocally.Pick(), "%s", info ? info->GetApplicationName() : std::string());
  locally_ = new wxRadioButton(group->GetStaticBox(), kStoreLocallyId, wxString::FromUTF8(locally));
  group->Add(shared_, 0, wxALL, gap);
  group->Add(locally_, 0, wxALL, gap);

  auto* pairRow = new wxBoxSizer(wxHORIZONTAL);
  pairRow->Add(new wxStaticText(this, wxID_ANY, Text(kLanguagePair)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
  chooser_ = new wxButton(this, kEngineChooserId, wxString(), wxDefaultPosition,
                          ConvertDialogToPixels(wxSize(kChooserWidthDlu, kChooserHeightDlu)), wxBU_EXACTFIT);
  pairRow->Add(chooser_, 0, wxALIGN_CENTER_VERTICAL);

  details_ = new wxStaticText(this, kEngineDetailsId, wxString());
  auto* options = new wxButton(this, kEngineOptionsId, Text(kOptions));

  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(group, 0, wxEXPAND | wxALL, 2 * gap);
  all->Add(pairRow, 0, wxLEFT | wxRIGHT, 2 * gap);
  all->Add(details_, 1, wxEXPAND | wxALL, 2 * gap);
  all->Add(options, 0, wxALIGN_RIGHT | wxALL, 2 * gap);
  SetSizer(all);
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
