// The settings applet's sheet on a display (run under Xvfb) with the engine program: the shared
// translation options chosen in the engine's editor, opened from the engine page, are stored for
// all programs when the sheet closes with OK.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/timer.h>

#include "appframework/application_info.h"
#include "appframework/pair_pictures.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_engine_page.h"
#include "appframework/wx_options_editor.h"
#include "client/engine_config.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "settingsapplet/applet_engine_owner.h"
#include "settingsapplet/config_dialog.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

class AppletInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return "Prefdeck Control Panel"; }
};

class ConfigDialogTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    SetApplicationInfo(&info_);
    AddPairPictures(zr::ui::ResourceTable::Program());  // as the applet does at its start
    ASSERT_EQ(RegisterOptionsEditorClass(&cookie_), S_OK);
  }
  void TearDown() override {
    if (!HaveDisplay()) return;
    CoRevokeClassObject(cookie_);
    SetApplicationInfo(nullptr);
    VerbatrixServerTest::TearDown();
  }
  AppletInfo info_;
  DWORD cookie_ = 0;
};

TEST_F(ConfigDialogTest, SharedOptionsChosenInTheEditorAreStoredOnOK) {
  WxOptionsDialogPresenter presenter;
  WxEditorMessagePump pump;
  AppletEngineOwner engines;
  AppletPageOwner owner(engines, pump);
  ConfigDialog sheet(nullptr, &owner);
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
      // With no pair stored, the page takes the first installed one, shown by its picture.
      EXPECT_EQ(sheet.EnginePage().Title(), "Translation Engine");  // from the applet's own template
      EXPECT_EQ(sheet.EnginePage().LanguagePair(), "English to Japanese");
      ASSERT_TRUE(sheet.FindWindow(kEngineChooserId));
      EXPECT_EQ(sheet.FindWindow(kEngineChooserId)->GetLabel(), "");
      // The applet's page has no store choice, and its options button names the shared options.
      EXPECT_FALSE(sheet.FindWindow(kStoreLocallyId));
      EXPECT_FALSE(sheet.FindWindow(kStoreSharedId));
      wxWindow* options = sheet.FindWindow(kEngineOptionsId);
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

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new TestApp; });
}
