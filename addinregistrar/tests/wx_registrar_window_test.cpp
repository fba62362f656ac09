// The registrar's window and dialogs on a display (run under Xvfb): each dumped and compared with
// the checked-in dump (and photographed into ZR_REGISTRAR_SHOTS when it is set); registering and
// removing through the check boxes with the test libraries; the browser entries' dialog.
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>

#include "addinregistrar/registrar_commands.h"
#include "addinregistrar/registrar_texts.h"
#include "addinregistrar/tests/registrar_test_support.h"
#include "addinregistrar/wx_main_frame.h"
#include "addinregistrar/wx_plugwarden_view.h"
#include "addinregistrar/wx_registrar_dialogs.h"
#include "appframework/tests/wx_test_support.h"
#include "platform/ui/window_dump.h"

namespace zr::addinregistrar {
namespace {

using testing::kFixtures;

// Runs the registrar's real main window and dialogs against a private registry, with fixture
// libraries as the add-ins. The application object opens no window itself; SetUp fills the
// registry and then makes the document, and a test calls MakeFrame when it needs the main window.
// Clicks are played by setting a check box and calling the view's handler, followed by an explicit
// refresh. Results are read from the controls, the document's state flags, the recorded alerts and
// the fixture log.
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// The window's dump, written with its screenshot into ZR_REGISTRAR_SHOTS when that is set, and
// compared with the checked-in one (rewritten instead when ZR_UPDATE_EXPECTED is set).
void Record(wxWindow* window, const std::string& name) {
  CompareWindowDump(window, name, ZR_REGISTRAR_EXPECTED, "ZR_REGISTRAR_SHOTS");
}

class RegistrarWindowTest : public testing::RegistrarTest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, but TearDown still runs, so doc and frame may be null
    // there.
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
    RegistrarTest::SetUp();
    AddRegistrarDialogs();
    InstallWord2002();
    // Excel 2003 with an add-in whose registration fails.
    Configure("Excel2003", "failingaddin.so", "ZrxTest.ExcelLibrary", "ZrxTest.ExcelAddin");
    RegisterClass("ZrxTest.ExcelLibrary", "{5A0E0C11-0000-4000-8000-000000000006}", kFixtures + "/failingaddin.so");
    WriteString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\11.0\\Excel\\InstallRoot", "Path", "C:\\Office");
    // The browser entries offered.
    RegisterClass("ZRPagewright.Application", "{5A0E0C11-0000-4000-8000-000000000005}", "/bin/sh /Automation", true);
    WriteString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", "Version", "6.0.2800.1106");
    // The document is made last, so the whole configuration is in the registry before it can read
    // any of it.
    doc = std::make_unique<PlugwardenDoc>(kFixtures, false, messages, running);
  }
  void TearDown() override {
    // Destroy only schedules the deletion of a top-level window. The yield gives it a chance to
    // happen before the document, which the view was given by reference, is reset.
    if (frame) frame->Destroy();
    wxYieldIfNeeded();
    doc.reset();
  }
  void MakeFrame() {
    frame = new MainFrame(*doc);
    frame->Show();
    // Refreshing here puts the current states into the controls before a test reads them.
    frame->view()->RefreshStates();
  }
  wxCheckBox* Box(int id) const { return dynamic_cast<wxCheckBox*>(frame->FindWindow(id)); }

  std::unique_ptr<PlugwardenDoc> doc;
  // Not a smart pointer, because wxWidgets deletes top-level windows itself after Destroy.
  MainFrame* frame = nullptr;
};

TEST_F(RegistrarWindowTest, FormAndDialogsShowTheirControls) {
  MakeFrame();
  EXPECT_EQ(frame->GetTitle().utf8_string(), "Plugwarden");
  EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
  EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
  // SetUp installs only Word and Excel, so the boxes of the other two programs must stay disabled.
  EXPECT_TRUE(Box(kWordBox)->IsEnabled());
  EXPECT_TRUE(Box(kExcelBox)->IsEnabled());
  EXPECT_FALSE(Box(kOutlookBox)->IsEnabled());
  EXPECT_FALSE(Box(kPowerPointBox)->IsEnabled());
  EXPECT_TRUE(frame->FindWindow(kBrowserButton)->IsEnabled());
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kCmdBrowserMenu));
  EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(kCmdOutlook));
  Record(frame, "form_101");

  // The name is written before the dialog is built, and its Japanese part checks that UTF-8
  // survives from the registry to the label.
  WriteString(HKEY_LOCAL_MACHINE, kMachineKey, "ProductName", "Zorvander 翻訳システム");
  AboutDialog about(frame);
  about.Show();
  EXPECT_EQ(dynamic_cast<wxStaticText*>(about.FindWindow(1056))->GetLabel().utf8_string(), "Zorvander 翻訳システム");
  Record(&about, "about_100");

  IEContextMenuSet set;
  // Load and DetermineState both run before the dialog receives the set, in the same order as in
  // the browser dialog test.
  set.Load();
  set.DetermineState();
  IEContextMenuDialog browser(frame, set);
  browser.Show();
  Record(&browser, "browser_menu_130");

  AddinVersionsDialog versions(frame, *doc);
  versions.Show();
  // An assertion rather than an expectation, as the checks below read rows up to 7. Rows are not
  // version indexes: Word2002 is row 0 here but entry 4 of kAddinVersions.
  ASSERT_EQ(versions.list()->GetItemCount(), 8);
  // Word 2002's library exists (target only); the others have no file.
  EXPECT_EQ(versions.list()->GetItemText(0, 0), "Word2002");
  EXPECT_EQ(versions.list()->GetItemText(0, 1), "");
  EXPECT_EQ(versions.list()->GetItemText(7, 0), "PowerPoint2000");
  // The text means "unknown", shown for a version without a library file.
  EXPECT_EQ(versions.list()->GetItemText(7, 2).utf8_string(), "不明");
  Record(&versions, "addin_versions_138");

  RemovingAddinDialog removing(frame, *doc, kWord2002);
  removing.Show();
  EXPECT_FALSE(removing.HasFlag(wxCAPTION));
  Record(&removing, "removing_141");
}

TEST_F(RegistrarWindowTest, ScreenShotFlagEnablesEverything) {
  doc.reset();
  // A null subkey empties the hive itself. With the configuration and classes gone, only the flag
  // passed as true below can enable the controls.
  for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT}) RegDeleteTreeA(hive, nullptr);
  doc = std::make_unique<PlugwardenDoc>(kFixtures, true, messages, running);
  MakeFrame();
  for (int box : kProgramBoxes) {
    EXPECT_TRUE(Box(box)->IsEnabled()) << box;
    // The flag enables the boxes without claiming that any add-in is registered.
    EXPECT_FALSE(Box(box)->GetValue()) << box;
  }
  for (int command : kProgramCommands) EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(command)) << command;
  EXPECT_TRUE(frame->FindWindow(kBrowserButton)->IsEnabled());
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kCmdBrowserMenu));
}

TEST_F(RegistrarWindowTest, CheckBoxesRegisterAndRemove) {
  MakeFrame();
  PlugwardenView* view = frame->view();
  // SetValue sends no check box event, so the handler is called directly as a click would.
  Box(kWordBox)->SetValue(true);
  view->ProgramBoxClicked(OfficeProgram::kWord, true);
  view->RefreshStates();
  EXPECT_TRUE(Box(kWordBox)->GetValue());
  EXPECT_TRUE(frame->GetMenuBar()->IsChecked(kCmdWord));
  EXPECT_EQ(doc->GetAddinState(kWord2002), kAvailable | kRegistered | kRecorded);

  // A failing registration leaves the box unchecked at the next refresh.
  Box(kExcelBox)->SetValue(true);
  // The box was set first, so finding it clear afterwards proves that the refresh took the state
  // from the document. The single alert belongs to Excel, as registering Word showed none.
  view->ProgramBoxClicked(OfficeProgram::kExcel, true);
  view->RefreshStates();
  EXPECT_FALSE(Box(kExcelBox)->GetValue());
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(alerts.shown[0].text.starts_with(RegistrarText(kRegisterFailed))) << alerts.shown[0].text;

  // Removing shows dialog 141, which calls the removal object once it is on the screen.
  Box(kWordBox)->SetValue(false);
  view->ProgramBoxClicked(OfficeProgram::kWord, false);
  view->RefreshStates();
  EXPECT_FALSE(Box(kWordBox)->GetValue());
  EXPECT_FALSE(frame->GetMenuBar()->IsChecked(kCmdWord));
  EXPECT_EQ(InstalledRecord(kWord2002), 0u);
  // The log shows that the add-in's library was really called, not just that the installed record
  // was cleared.
  EXPECT_NE(Log().find("remove 60030006 flags 1 wait 5 ZrxTest.WordAddin"), std::string::npos) << Log();
}

TEST_F(RegistrarWindowTest, BrowserDialogSwitchesEntriesOnlyOnOk) {
  enum class Close { kCancelButton, kOkButton, kEnterKey };
  const struct {
    Close close;
    int result;
  } cases[] = {{Close::kCancelButton, wxID_CANCEL}, {Close::kOkButton, 1}, {Close::kEnterKey, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.close));
    IEContextMenuSet set;
    // Each round loads a fresh set. The third must find entry 0 disabled again after the second
    // round's OK, so the dialog changes only the set in memory.
    set.Load();
    set.DetermineState();
    ASSERT_FALSE(set.entries[0].enabled);
    IEContextMenuDialog dialog(nullptr, set);
    // ShowModal blocks in its own event loop, so the input is queued beforehand and runs once that
    // loop handles events.
    dialog.CallAfter([&dialog, close = c.close] {
      dialog.ToggleSelected();
      if (close == Close::kEnterKey) {
        wxKeyEvent enter(wxEVT_KEY_DOWN);
        enter.m_keyCode = WXK_RETURN;
        // Enter goes to the list control, so this round tests the list's key handling and not the
        // OK button.
        enter.SetEventObject(dialog.list());
        dialog.list()->ProcessWindowEvent(enter);
      } else {
        // The buttons have ids 1 and 2. OK ends the dialog with 1 and not wxID_OK, while Cancel
        // gives wxID_CANCEL.
        wxCommandEvent press(wxEVT_BUTTON, close == Close::kOkButton ? 1 : 2);
        dialog.ProcessWindowEvent(press);
      }
    });
    EXPECT_EQ(dialog.ShowModal(), c.result);
    // The entry is toggled in all three rounds, so Cancel has to discard the change.
    EXPECT_EQ(set.entries[0].enabled, c.result == 1);
    EXPECT_FALSE(set.entries[1].enabled);
  }
}

}  // namespace
}  // namespace zr::addinregistrar

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new zr::addinregistrar::TestApp; });
}
