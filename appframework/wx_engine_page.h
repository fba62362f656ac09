// The shared "Translation Engine" option page (dialog 214): whether translation options are
// shared by all programs or kept for this one, the language pair, and the engine's details.
#pragma once

#include <string>

#include <memory>

#include "appframework/wx_property_sheet.h"

class ConfigureEnginesPageOwner;
class EngineChooserButton_SupportEngineOptions;
class PendingEnginePreferences;
class wxRadioButton;
class wxStaticText;

// Control ids of the page.
constexpr int kEngineDetailsId = 1101;
constexpr int kEngineChooserId = 1102;
constexpr int kStoreLocallyId = 1103;
constexpr int kStoreSharedId = 1104;
constexpr int kEngineOptionsId = 1105;
// The dialog template of the page in the programs, with the choice between the shared store and
// the program's own (controls 1103 and 1104); and the settings applet's, without that choice,
// which always works on the shared store (the applet adds its template to its resource table).
constexpr int kEnginePageDialog = 214;
constexpr int kSharedEnginePageDialog = 201;

class ConfigureEnginesPage : public PropertyPageBase {
 public:
  // `owner` may be null: the page then edits and saves nothing. The page's title and controls
  // come from the template `dialog` in the interface language; the template's plain button 1102
  // is replaced by the self-drawn pair chooser.
  ConfigureEnginesPage(wxWindow* sheetBook, ConfigureEnginesPageOwner* owner, int dialog = kEnginePageDialog);
  ~ConfigureEnginesPage() override;

  // Whether the program's own store is chosen.
  bool StoreLocallyChosen() const;
  // The options command: the engine's options editor for the page's pair and store.
  void EditTranslationOptions();
  // The language-pair chooser (exists once the page was shown).
  EngineChooserButton_SupportEngineOptions* Chooser() { return chooser_; }
  const std::string& LanguagePair() const { return pair_; }

 protected:
  void CreateControls() override;
  void LoadPageSettings() override;
  void SavePageSettings() override;

 private:
  // The page as the owner of its chooser.
  class ChooserOwner;

  void RefreshDetails();

  ConfigureEnginesPageOwner* owner_;
  std::unique_ptr<ChooserOwner> chooserOwner_;
  int dialog_;
  std::unique_ptr<PendingEnginePreferences> pending_;
  std::string pair_;
  wxRadioButton* locally_ = nullptr;
  wxRadioButton* shared_ = nullptr;
  EngineChooserButton_SupportEngineOptions* chooser_ = nullptr;
  bool chooserFilled_ = false;
  wxStaticText* details_ = nullptr;
};
