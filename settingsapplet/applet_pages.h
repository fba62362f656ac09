// The pages of the settings applet's sheet: the interface language of all programs (dialog 200),
// each language's display font with a sample (dialog 221), and the translation engine page with
// its "Preferred Version..." button (dialog 201); and the engine versions dialog (215).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframework/language_fonts.h"
#include "appframework/wx_engine_page.h"
#include "appframework/wx_property_sheet.h"
#include "client/engine_config.h"
#include "settingsapplet/engine_versions.h"
#include "settingsapplet/font_choice.h"

class EditText_Led;
class RegistryInterface;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxStaticText;

namespace prefdeck {

constexpr int kUILanguagePageDialog = 200;
constexpr int kFontsPageDialog = 221;
constexpr int kEngineVersionsDialog = 215;
constexpr int kPreferredVersionId = 1120;

class UILanguageOptionsPage : public PropertyPageBase {
 public:
  explicit UILanguageOptionsPage(wxWindow* sheetBook);

 protected:
  void CreateControls() override;
  void LoadPageSettings() override;
  void SavePageSettings() override;
  void UpdatePageControls() override;

 private:
  wxCheckBox* useLocale_ = nullptr;
  wxChoice* language_ = nullptr;
};

class FontOptions : public PropertyPageBase {
 public:
  explicit FontOptions(wxWindow* sheetBook);
  ~FontOptions() override;

  // The sample field (exists once the page was shown).
  EditText_Led* Sample() { return sample_; }

 protected:
  void CreateControls() override;
  void LoadPageSettings() override;
  void SavePageSettings() override;
  void UpdatePageControls() override;

 private:
  void OnLanguageChange();
  void ShowSample();

  InstalledFontEnvironment fonts_;
  std::unique_ptr<RegistryInterface> fontPrefs_;
  std::unique_ptr<FontChoice> choice_;
  wxListBox* languages_ = nullptr;
  wxChoice* faces_ = nullptr;
  wxChoice* sizes_ = nullptr;
  EditText_Led* sample_ = nullptr;
};

// The framework's engine page on the applet's template, with the versions dialog.
class MyConfigureEnginesPage : public ConfigureEnginesPage {
 public:
  MyConfigureEnginesPage(wxWindow* sheetBook, ConfigureEnginesPageOwner* owner);
  // "Preferred Version...": the versions dialog for the page's pair; on its OK the chosen entries
  // are saved to the shared "Translation Engine" key (failures are reported) and read back.
  void ChoosePreferredVersion();

 protected:
  void CreateControls() override;
  void LoadPageSettings() override;

 private:
  EngineConfigList configs_;
};

// "Translation Engine Versions": one line per engine and version of the pair; OK puts the chosen
// line's entry into the dialog's copy of the entries.
class ChooseEnginesDialog : public wxDialog {
 public:
  // `source` must outlive the dialog.
  ChooseEnginesDialog(wxWindow* parent, EngineVersionSource& source, const std::string& pair,
                      std::vector<std::string> entries);
  const std::vector<std::string>& Entries() const { return entries_.Entries(); }
  wxListBox* EngineListBox() { return list_; }

 private:
  void ShowDetails();
  void OnOK();

  EngineVersionSource& source_;
  std::string pair_;
  EngineConfigList entries_;
  EngineVersionsList lines_;
  wxListBox* list_ = nullptr;
  wxStaticText* details_ = nullptr;
};

}  // namespace prefdeck
