// The settings applet's sheet.
#include "settingsapplet/config_dialog.h"

#include <dlfcn.h>

#include <wx/button.h>
#include <wx/menu.h>

#include "appframework/application_start.h"
#include "appframework/program_icons.h"
#include "appframework/wx_about_box.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/ui/geometry.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/run_program.h"
#include "settingsapplet/applet_info.h"
#include "settingsapplet/applet_pages.h"

#include <wx/display.h>

// The applet's dialog templates (English and Japanese), expanded from settingsapplet/dialogs at
// build time.
void AddAppletDialogResources(zr::ui::ResourceTable& table);

namespace prefdeck {

namespace {

constexpr const char* kProfileName = "Prefdeck Control Panel";
constexpr DWORD kNoLeft = 0x80000000;

const char* ForLanguage(const char* english, const char* japanese) {
  return CurrentUILanguage() == kUILanguageEnglish ? english : japanese;
}

// The sheet's place: HKCU\Software\Zorvander\Prefdeck Control Panel\Preferences.
class TECPrefFile : public PrefFile {
 public:
  TECPrefFile() { SetKeyNames("Zorvander", kProfileName, "Preferences"); }
};

// The path of the library (or program) this code is part of.
std::string OwnPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&OpenAppletHelp), &info) || !info.dli_fname) return {};
  return info.dli_fname;
}

}  // namespace

void OpenAppletHelp() {
  zr::ui::OpenWithDesktop(GetHelpPagePath(GetHelpFilePath(ProgramHelpFolder(OwnPath()) + "ZR", CurrentUILanguage())));
}

namespace {

// The applet's dialog templates and its icon in the program's resource table (filled and read on
// the user-interface thread only, once); answers the icon's number for the sheet.
int AddAppletResources() {
  static const bool added = [] {
    AddAppletDialogResources(zr::ui::ResourceTable::Program());
    AddProgramIcon(zr::ui::ResourceTable::Program(), kAppletIcon, kAppletIconColour);
    return true;
  }();
  (void)added;
  return kAppletIcon;
}

}  // namespace

ConfigDialog::ConfigDialog(wxWindow* parent, ConfigureEnginesPageOwner* engineOwner)
    : PropertySheetBase(parent, AppletTitle(), 1, AddAppletResources()) {
  languagePage_ = new UILanguageOptionsPage(Book());
  fontsPage_ = new FontOptions(Book());
  enginePage_ = new MyConfigureEnginesPage(Book(), engineOwner);
  AddPage(languagePage_);
  AddPage(fontsPage_);
  AddPage(enginePage_);
  AddSheetButton(wxID_HELP, ForLanguage("Help", "ヘルプ"))->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelp(); });
  // The window manager's menu cannot be extended: About is on the sheet's context menu.
  Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(kAboutCommand,
                wxString::FromUTF8(ForLanguage("&About Prefdeck Control Panel...",
                                               "Zorvander プレフデックコントロールパネルについて(&A)...")));
    if (GetPopupMenuSelectionFromUser(menu) == kAboutCommand) ShowAbout();
  });
}

bool ConfigDialog::Show(bool show) {
  // Placed before it is first shown, once its size is known.
  if (show && !placed_) {
    placed_ = true;
    PlaceSheet();
  }
  return PropertySheetBase::Show(show);
}

std::string ConfigDialog::GetPrefsProductName() { return kProfileName; }

void ConfigDialog::PlaceSheet() {
  TECPrefFile prefs;
  DWORD top = 0, left = kNoLeft;
  if (!prefs.GetDWORDValue("ProxyPrefs_WindowTop", top)) {
    CentreOnScreen();
  } else {
    prefs.GetDWORDValue("ProxyPrefs_WindowLeft", left);
    const wxRect work = wxDisplay(0u).GetClientArea();
    const wxSize size = GetSize();
    // The stored corner (left 0x80000000 when only the top was stored) is brought onto the screen.
    RECT placed{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left) + size.x,
                static_cast<LONG>(top) + size.y};
    zr::ui::FitRectInRect(placed, work.x, work.y, work.x + work.width, work.y + work.height);
    // The toolkit passes a place on to the window manager only when it differs from the one it
    // holds, which for a window never shown is 0,0: a sheet stored there would be left to the
    // window manager's own placement.
    if (GetPosition() == wxPoint(placed.left, placed.top)) Move(placed.left + 1, placed.top);
    SetSize(placed.left, placed.top, placed.Width(), placed.Height());
  }
  // The size, given last as the client size, lets the toolkit show the sheet at once where it was
  // placed. Otherwise it shows a new window only once the window manager has told it the frame's
  // size, and the place asked for is lost on the way: under openbox the sheet opened in the
  // screen's corner, or with its corner at the screen's centre.
  SetClientSize(GetClientSize());
}

void ConfigDialog::AfterOKHook() {
  if (IsIconized()) return;
  const wxPoint at = GetPosition();
  TECPrefFile prefs;
  prefs.SetDWORDValue("ProxyPrefs_WindowTop", static_cast<DWORD>(at.y));
  prefs.SetDWORDValue("ProxyPrefs_WindowLeft", static_cast<DWORD>(at.x));
}

void ConfigDialog::ShowAbout() {
  AboutBox about(this, AppletTitle(), kAppletVersion);
  about.SetTitle(wxString::FromUTF8(
      ForLanguage("About Prefdeck Control Panel", "Zorvander プレフデックコントロールパネルについて")));
  about.CentreOnScreen();
  about.ShowModal();
}

}  // namespace prefdeck
