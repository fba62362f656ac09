// The shared "Translation Engine" option page (dialog 214): whether translation options are
// shared by all programs or kept for this one, the language pair, and the engine's details.
#pragma once

#include <string>

#include "appframework/wx_property_sheet.h"

class wxRadioButton;
class wxButton;
class wxStaticText;

// Control ids of the page.
constexpr int kEngineDetailsId = 1101;
constexpr int kEngineChooserId = 1102;
constexpr int kStoreLocallyId = 1103;
constexpr int kStoreSharedId = 1104;
constexpr int kEngineOptionsId = 1105;

// What the page needs of the program's current engine; a program without one passes none and
// the page saves nothing.
class ConfigureEnginesPageOwner {
 public:
  virtual ~ConfigureEnginesPageOwner() = default;
  virtual std::string GetCurrentLanguagePair() = 0;
  virtual void SetCurrentLanguagePair(const std::string& pair) = 0;
  virtual bool GetStoreEngineConfigurationLocally() = 0;
  virtual void SetStoreEngineConfigurationLocally(bool locally) = 0;
  // The details of the engine that serves the pair; empty when none does.
  virtual std::string GetEngineDetails(const std::string& pair) = 0;
};

class ConfigureEnginesPage : public PropertyPageBase {
 public:
  ConfigureEnginesPage(wxWindow* sheetBook, ConfigureEnginesPageOwner* owner);

  // Whether the program's own store is chosen.
  bool StoreLocallyChosen() const;

 protected:
  void CreateControls() override;
  void LoadPageSettings() override;
  void SavePageSettings() override;

 private:
  void RefreshDetails();

  ConfigureEnginesPageOwner* owner_;
  std::string pair_;
  wxRadioButton* locally_ = nullptr;
  wxRadioButton* shared_ = nullptr;
  wxButton* chooser_ = nullptr;
  wxStaticText* details_ = nullptr;
};
