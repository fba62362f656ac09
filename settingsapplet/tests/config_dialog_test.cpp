// The settings applet's sheet on a display (run under Xvfb) with the engine program: it opens on
// the fonts page, where a font changed and left is stored at once; OK keeps the sheet's place and
// Cancel does not; the language page writes only its flag when it follows the locale; the versions
// dialog stores the pair's engine entry; the shared translation options chosen in the engine's
// editor are stored on OK. Every page, the versions dialog, the About box and the alerts are
// dumped in English and Japanese and compared with the checked-in dumps (and photographed into
// ZR_APPLET_SHOTS when it is set).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <cctype>
#include <functional>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/wx_about_box.h"
#include "appframework/pair_pictures.h"
#include "appframework/tests/wx_real_engine_fixture.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_engine_page.h"
#include "appframework/wx_options_editor.h"
#include "client/engine_config.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/wx_alert_sink.h"
#include "settingsapplet/applet_engine_owner.h"
#include "settingsapplet/applet_info.h"
#include "settingsapplet/applet_pages.h"
#include "settingsapplet/config_dialog.h"

namespace prefdeck {
namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Selects an item of a list or choice as the user's click does.
template <class Control>
void Choose(Control* control, int index, wxEventType type) {
  control->SetSelection(index);
  wxCommandEvent chosen(type, control->GetId());
  chosen.SetInt(index);
  chosen.SetEventObject(control);
  control->ProcessWindowEvent(chosen);
}

// Compares the window's dump with the checked-in one (rewritten instead when ZR_UPDATE_EXPECTED is
// set; written with a screenshot into ZR_APPLET_SHOTS when that is set) and answers the dump.
std::string Record(wxWindow* window, const std::string& name) {
  CompareWindowDump(window, name, ZR_APPLET_EXPECTED, "ZR_APPLET_SHOTS");
  return zr::ui::DumpWindowJson(window);
}

// The engine's description ends with the day the engine program was built ("[Dec 16 2026]"): the
// description text `id` in `window` gets a fixed day, so that the dumps do not change with it.
void FixBuildDay(wxWindow* window, int id) {
  auto* text = dynamic_cast<wxStaticText*>(window->FindWindow(id));
  if (!text) return;
  std::string label = text->GetLabel().utf8_string();
  const std::string original = label;
  auto isDay = [&](size_t at) {  // "[Mmm dd yyyy]"
    if (at + 13 > label.size() || label[at] != '[' || label[at + 4] != ' ' || label[at + 7] != ' ' ||
        label[at + 12] != ']' || !std::isupper(static_cast<unsigned char>(label[at + 1])))
      return false;
    for (size_t digit : {8, 9, 10, 11})
      if (!std::isdigit(static_cast<unsigned char>(label[at + digit]))) return false;
    return true;
  };
  for (size_t at = label.find('['); at != std::string::npos; at = label.find('[', at + 1))
    if (isDay(at)) label.replace(at, 13, "[Jan 01 2000]");
  if (label != original) text->SetLabel(wxString::FromUTF8(label));
}

bool HasText(const std::string& dump, const std::string& text) {
  return dump.find("\"" + zr::ui::JsonEscape(text) + "\"") != std::string::npos;
}

template <class T>
T* TopLevel() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<T*>(window); found && found->IsShown()) return found;
  return nullptr;
}

class ConfigDialogTest : public RealEngineWindowTest {
 protected:
  void SetUp() override {
    RealEngineWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetApplicationInfo(&info_);
    AddPairPictures(zr::ui::ResourceTable::Program());  // as the applet does at its start
    ASSERT_EQ(RegisterOptionsEditorClass(&cookie_), S_OK);
  }
  void TearDown() override {
    if (!HaveDisplay()) return;
    CoRevokeClassObject(cookie_);
    SetApplicationInfo(nullptr);
    RealEngineWindowTest::TearDown();
  }
  ECInfo info_;
  DWORD cookie_ = 0;
};

// The sheet of one test with the applet's engine owner.
struct Sheet {
  WxOptionsDialogPresenter presenter;
  WxEditorMessagePump pump;
  AppletEngineOwner engines;
  AppletPageOwner owner{engines, pump};
  ConfigDialog dialog{nullptr, &owner};
  // Runs `user` once the sheet is up, then the sheet modally; answers its result.
  int Run(std::function<void()> user) {
    dialog.Bind(wxEVT_INIT_DIALOG, [this, user](wxInitDialogEvent& event) {
      event.Skip();
      dialog.CallAfter(user);
    });
    return dialog.DoModal();
  }
};

bool Stored(RegistryInterface& file, const char* name, std::vector<BYTE>* data) {
  return file.GetBinaryValue(name, *data);
}

TEST_F(ConfigDialogTest, OpensOnFontsAndStoresALeftLanguagesFontAtOnce) {
  Sheet sheet;
  sheet.Run([&] {
    EXPECT_EQ(sheet.dialog.ActivePageIndex(), 1);
    auto* languages = static_cast<wxListBox*>(sheet.dialog.FindWindow(1101));
    ASSERT_TRUE(languages);
    int japanese = languages->FindString("Japanese");
    ASSERT_NE(japanese, wxNOT_FOUND);
    EXPECT_NE(languages->FindString("English"), wxNOT_FOUND);
    Choose(languages, japanese, wxEVT_LISTBOX);
    auto* faces = static_cast<wxChoice*>(sheet.dialog.FindWindow(1102));
    ASSERT_GT(faces->GetCount(), 1u);
    const int other = faces->GetSelection() == 0 ? 1 : 0;
    Choose(faces, other, wxEVT_CHOICE);
    Choose(languages, languages->FindString("English"), wxEVT_LISTBOX);
    sheet.dialog.PressCancel();
  });
  ZRPrefsFile_FontPrefs fonts;
  std::vector<BYTE> record;
  ASSERT_TRUE(Stored(fonts, "Japanese", &record));
  EXPECT_EQ(record.size(), 60u);
  EXPECT_EQ(record[23], 1);  // DEFAULT_CHARSET
  // Cancel keeps no place.
  PrefFile place;
  place.SetKeyNames("Zorvander", "Prefdeck Control Panel", "Preferences");
  DWORD top = 0;
  EXPECT_FALSE(place.GetDWORDValue("ProxyPrefs_WindowTop", top));
  Sheet second;
  second.Run([&] { second.dialog.PressOK(); });
  EXPECT_TRUE(place.GetDWORDValue("ProxyPrefs_WindowTop", top));
  DWORD left = 0;
  EXPECT_TRUE(place.GetDWORDValue("ProxyPrefs_WindowLeft", left));
}

TEST_F(ConfigDialogTest, LanguagePageFollowingTheLocaleWritesOnlyItsFlag) {
  {
    ZRCommonPrefsFile prefs;
    prefs.SetStringValue("CurrentUILanguage", "Japanese");
  }
  Sheet sheet;
  sheet.Run([&] {
    ASSERT_TRUE(sheet.dialog.SelectPage(0));
    auto* useLocale = static_cast<wxCheckBox*>(sheet.dialog.FindWindow(1002));
    ASSERT_TRUE(useLocale);
    EXPECT_TRUE(useLocale->GetValue());
    EXPECT_FALSE(sheet.dialog.FindWindow(1000)->IsEnabled());
    sheet.dialog.PressOK();
  });
  ZRCommonPrefsFile prefs;
  DWORD use = 7;
  std::string name;
  EXPECT_TRUE(prefs.GetDWORDValue("UseOSUserDefaultUILanguage", use));
  EXPECT_EQ(use, 1u);
  EXPECT_TRUE(prefs.GetStringValue("CurrentUILanguage", name));
  EXPECT_EQ(name, "Japanese");
}

TEST_F(ConfigDialogTest, VersionsDialogStoresThePairsEngineEntry) {
  Sheet sheet;
  std::string listed;
  wxTimer user;
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* versions = TopLevel<ChooseEnginesDialog>();
    if (!versions) return;
    user.Stop();
    wxListBox* list = versions->EngineListBox();
    for (unsigned i = 0; i < list->GetCount(); ++i) listed += list->GetString(i).utf8_string() + "|";
    EXPECT_EQ(list->GetSelection(), 1);
    Click(versions->FindWindow(1));
  });
  sheet.Run([&] {
    ASSERT_TRUE(sheet.dialog.SelectPage(2));
    user.Start(50);
    Click(sheet.dialog.FindWindow(kPreferredVersionId));
    sheet.dialog.PressCancel();
  });
  EXPECT_NE(listed.find("|    Use Latest Available Version|"), std::string::npos) << listed;
  ZRPrefsFile_TranslationEnginePrefs file;
  std::string entry;
  ASSERT_TRUE(file.GetStringValue("EngineConfig_0", entry));
  EXPECT_EQ(entry.rfind("English to Japanese->", 0), 0u) << entry;
  EXPECT_NE(entry.find("::**LATEST**"), std::string::npos) << entry;
}

// Every page, the versions dialog, the About box and the alerts in both languages.
TEST_F(ConfigDialogTest, PagesDialogsAndAlertsInEnglishAndJapanese) {
  for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
    UILanguageState::Instance().Change(language);
    const std::string suffix = language == kUILanguageEnglish ? "-en" : "-ja";
    Sheet sheet;
    std::string dumps[5];
    wxTimer user;
    int step = 0;
    std::function<bool()> drawn;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      // Each modal window, once shown, is recorded when it has been drawn.
      auto* versions = TopLevel<ChooseEnginesDialog>();
      auto* about = TopLevel<AboutBox>();
      if (step == 0 && versions) {
        drawn = zr::ui::DrawnAgain(versions);
        ++step;
      } else if (step == 2 && about) {
        drawn = zr::ui::DrawnAgain(about);
        ++step;
      } else if (step == 1 && versions && drawn()) {
        ++step;
        FixBuildDay(versions, 1101);
        dumps[3] = Record(versions, "dialog-215" + suffix);
        Click(versions->FindWindow(2));
      } else if (step == 3 && about && drawn()) {
        user.Stop();
        dumps[4] = Record(about, "about-100" + suffix);
        about->EndModal(wxID_OK);
      }
    });
    sheet.Run([&] {
      const int pages[] = {200, 221, 201};
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sheet.dialog.SelectPage(i));
        FixBuildDay(&sheet.dialog.EnginePage(), 1101);
        dumps[i] = Record(&sheet.dialog, "page-" + std::to_string(pages[i]) + suffix);
      }
      user.Start(50);
      Click(sheet.dialog.FindWindow(kPreferredVersionId));
      sheet.dialog.ShowAbout();
      sheet.dialog.PressCancel();
    });
    const bool english = language == kUILanguageEnglish;
    EXPECT_TRUE(HasText(dumps[0], english ? "Determine language from Windows Regional Options"
                                          : "Windows の地域のオプションから言語を決定する"));
    EXPECT_TRUE(HasText(dumps[1], english ? "Use &Default Font" : "既定のフォントを使う(&D)"));
    EXPECT_TRUE(HasText(dumps[2], english ? "Preferred &Version..." : "優先するバージョン(&V)..."));
    EXPECT_TRUE(HasText(dumps[3], english ? "Preferred Version:" : "優先するバージョン："));
    EXPECT_NE(
        dumps[4].find(english ? "About Prefdeck Control Panel" : "Zorvander プレフデックコントロールパネルについて"),
        std::string::npos);
    EXPECT_NE(dumps[4].find(kAppletVersion), std::string::npos);

    zr::ui::WxAlertSink alerts;
    std::vector<std::string> shown;
    alerts.whenShown = [&](wxDialog& alert) {
      shown.push_back(Record(&alert, "alert-" + std::to_string(300 + shown.size()) + suffix));
      alert.EndModal(wxID_CANCEL);
    };
    SetAlertSink(&alerts);
    for (int alert = 300; alert <= 311; ++alert) ShowAlertDialog(alert, "^0 text", "");
    SetAlertSink(nullptr);
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_NE(shown[1].find(english ? "An exception occurred" : "コマンドが実行できませんでした。"), std::string::npos);
  }
  UILanguageState::Instance().Change(kUILanguageEnglish);
}

TEST_F(ConfigDialogTest, SharedOptionsChosenInTheEditorAreStoredOnOK) {
  Sheet applet;
  WxOptionsDialogPresenter& presenter = applet.presenter;
  AppletEngineOwner& engines = applet.engines;
  ConfigDialog& sheet = applet.dialog;
  EXPECT_EQ(sheet.GetTitle(), "Prefdeck Control Panel");

  // The user, once the editor's dialog shows: the second style, then OK.
  bool edited = false, sheetDisabled = false;
  wxTimer user;
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxDialog* dialog = presenter.Dialog();
    if (!dialog) return;
    user.Stop();
    sheetDisabled = !sheet.IsEnabled();
    auto* style = static_cast<wxChoice*>(dialog->FindWindow(kOptionsFirstChoiceId));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetStringSelection(), "Written (dearu)");
    style->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, kOptionsFirstChoiceId);
    chosen.SetInt(1);
    chosen.SetEventObject(style);
    style->ProcessWindowEvent(chosen);
    Click(dialog->FindWindow(wxID_OK));
    edited = true;
  });
  sheet.Bind(wxEVT_INIT_DIALOG, [&](wxInitDialogEvent& event) {
    event.Skip();
    sheet.CallAfter([&] {
      ASSERT_TRUE(sheet.SelectPage(2));
      // With no pair stored, the page takes the first installed one, shown by its picture.
      EXPECT_EQ(sheet.EnginePage().Title(), "Translation Engine");  // from the applet's own template
      EXPECT_EQ(sheet.EnginePage().LanguagePair(), "English to Japanese");
      // The fonts page uses some of the same control numbers: look on the engine page.
      wxWindow& page = sheet.EnginePage();
      ASSERT_TRUE(page.FindWindow(kEngineChooserId));
      EXPECT_EQ(page.FindWindow(kEngineChooserId)->GetLabel(), "");
      // The applet's page has no store choice, and its options button names the shared options.
      EXPECT_FALSE(page.FindWindow(kStoreLocallyId));
      EXPECT_FALSE(page.FindWindow(kStoreSharedId));
      wxWindow* options = page.FindWindow(kEngineOptionsId);
      ASSERT_TRUE(options);
      EXPECT_EQ(options->GetLabel(), "Shared &Translation Options...");
      user.Start(50);
      Click(options);  // returns when the editor's dialog has closed
      EXPECT_TRUE(sheet.IsEnabled());
      sheet.PressOK();
    });
  });
  sheet.DoModal();
  EXPECT_TRUE(edited);
  EXPECT_TRUE(sheetDisabled);
  EngineSpecificationRef spec = CreateConfiguredEngine("English to Japanese");
  EXPECT_EQ(TranslationPreferencesRef(engines.LoadEnginePreferences(false, spec).Get()).GetPreferenceW(u"Politeness"),
            u"Desu");
}

}  // namespace
}  // namespace prefdeck

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new prefdeck::TestApp; });
}
