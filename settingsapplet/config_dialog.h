// The settings applet's sheet, "Prefdeck Control Panel": the interface language, the fonts and the
// translation engine pages for all programs of the system, opened on the fonts page (or the page
// it was closed on), at the place OK last left it, with About on its context menu.
#pragma once

#include <string>

#include "appframework/wx_property_sheet.h"

class ConfigureEnginesPageOwner;

namespace prefdeck {

class FontOptions;
class MyConfigureEnginesPage;
class UILanguageOptionsPage;

// The sheet's About command and the version its About box shows.
constexpr int kAboutCommand = 16;
constexpr const char* kAppletVersion = "8.0.2.1076";
// The sheet's icon (large and small), drawn in the applet's colour.
constexpr int kAppletIcon = 101;
constexpr const char* kAppletIconColour = "#455A64";

class ConfigDialog : public PropertySheetBase {
 public:
  // `engineOwner` (not owned) is handed to the engine page.
  ConfigDialog(wxWindow* parent, ConfigureEnginesPageOwner* engineOwner);

  UILanguageOptionsPage& LanguagePage() { return *languagePage_; }
  FontOptions& FontsPage() { return *fontsPage_; }
  MyConfigureEnginesPage& EnginePage() { return *enginePage_; }
  // The About box (dialog 100), modal.
  void ShowAbout();
  // Places the sheet (centred, or where OK last left it) before it is first shown.
  bool Show(bool show = true) override;

 protected:
  void AfterOKHook() override;
  std::string GetPrefsProductName() override;

 private:
  void PlaceSheet();

  UILanguageOptionsPage* languagePage_;
  FontOptions* fontsPage_;
  MyConfigureEnginesPage* enginePage_;
  bool placed_ = false;
};

// Opens the applet's help: "index.htm" in the folder named by the applet library's help folder
// (ProgramHelpFolder), "ZR" and "Help_E" or "Help_J".
void OpenAppletHelp();

}  // namespace prefdeck
