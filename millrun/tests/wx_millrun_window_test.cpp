// The batch translator's window and option sheet on a display (run under Xvfb) with the fake
// engine's local server: the window and every page in the three interface languages, dumped and
// compared with the checked-in dumps (and photographed into ZR_MILLRUN_SHOTS when it is set);
// Stop pressed with the pointer while the engine hangs in a job; closing while jobs remain asks.
#include <wx/button.h>
#include <wx/dataobj.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "appframework/pair_pictures.h"
#include "appframework/tests/wx_test_support.h"
#include "batch/tests/fake_engine.h"
#include "batch/tests/fake_engine_registration.h"
#include "batch/tests/test_owner.h"
#include "batch/tests/batch_test_support.h"
#include "client/ui_language.h"
#include "engine/server/tests/local_server_test_support.h"
#include "millrun/wx_millrun_app.h"
#include "millrun/wx_millrun_dialogs.h"
#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/window_dump.h"

namespace {

namespace fs = std::filesystem;
using batch_testing::WriteFile;

// The base class's OnInit would parse the command line; answering true at once skips that and lets
// the tests start without a main window.
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

class TestInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return "Millrun"; }
};

// Each command adds its own word and a blank to one string, so a wrong, missing or repeated call
// shows in a single comparison. ErrorLogChanged adds nothing, which keeps notices about the log
// out of that comparison.
class RecordingCommands : public MillrunCommands {
 public:
  void TranslateFileCommand() override {
    ++translateFile;
    called += "TranslateFile ";
  }
  void ShowSettings() override { called += "Settings "; }
  void ShowTranslationOptions() override { called += "TranslationOptions "; }
  void ShowErrorLog() override { called += "ErrorLog "; }
  void ShowAbout() override { called += "About "; }
  void OpenSharedOptionsApplet() override { called += "Prefdeck "; }
  void ShowTips() override { called += "Tips "; }
  void ShowHelpContents() override { called += "Help "; }
  void ErrorLogChanged() override {}
  int translateFile = 0;
  std::string called;  // the commands handed over, in order
};

// The window's dump, written with its screenshot into ZR_MILLRUN_SHOTS when that is set, and
// compared with the checked-in one (rewritten instead when ZR_UPDATE_EXPECTED is set).
void Record(wxWindow* window, const std::string& name) {
  CompareWindowDump(window, name, ZR_MILLRUN_EXPECTED, "ZR_MILLRUN_SHOTS");
}

class MillrunWindowTest : public zr::testing::LocalServerFixture {
 protected:
  void RegisterServers() override { batch_testing::RegisterFakeEngineServer(ZR_FAKE_ENGINE); }
  void SetUp() override {
    // The skip comes before the base class starts its server. TearDown still runs after a skip, so
    // it makes the same check before undoing anything.
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
    LocalServerFixture::SetUp();
    if (HasFatalFailure()) return;
    // The resource table belongs to the whole program while SetUp runs for each test, so a static
    // initializer adds the dialogs and pictures just once.
    static const bool added = [] {
      AddMillrunDialogResources(zr::ui::ResourceTable::Program());
      AddPairPictures(zr::ui::ResourceTable::Program());
      return true;
    }();
    (void)added;
    SetApplicationInfo(&info_);
    owner_.SetSilent(true);
    owner_.SetEngineObjects(nullptr, nullptr, zr::MakeObject<fake_engine::FakeSpecification>().Get());
    core_ = std::make_unique<MillrunCore>(owner_, log_);
  }
  void TearDown() override {
    if (!HaveDisplay()) return;
    // The window refers to the core and must go first. Destroy only schedules the deletion of a
    // top-level window, so the yield gives wx a turn to carry it out before the core is freed.
    if (window_) window_->Destroy();
    wxYieldIfNeeded();
    core_.reset();
    owner_.ReleaseCurrentEngineObjects();
    // The language is shared by the whole process; left at the last one shown, it would change the
    // English labels that other tests compare.
    UILanguageState::Instance().Change(0);
    // The registered object is a member of this fixture, so the pointer is withdrawn before the
    // member dies.
    SetApplicationInfo(nullptr);
    LocalServerFixture::TearDown();
  }
  void MakeWindow() {
    window_ = new CProgressDlg(*core_, commands_);
    ASSERT_TRUE(window_->Create(nullptr, &pageOwner_));
    window_->Show();
  }

  TestInfo info_;
  batch_testing::TestOwner owner_;
  // Declared after owner_, which its initializer takes; members are built in the order of their
  // declaration.
  MillrunPageOwner pageOwner_{owner_};
  ErrorLogLines log_;
  RecordingCommands commands_;
  std::unique_ptr<MillrunCore> core_;
  // Owned by wx and freed through Destroy; null while no window exists.
  CProgressDlg* window_ = nullptr;
};

TEST_F(MillrunWindowTest, TheWindowAndEveryPageInThreeLanguages) {
  // A workspace editor is installed: the output-format choice shows.
  zr::testing::SetClassesRootValue(u".wsp", u"Scriventa.Workspace");
  // Each language gives six dumps, the window and five pages, named like page-211-lang0.
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    const std::string suffix = "-lang" + std::to_string(language);
    MakeWindow();
    Record(window_, "window-103" + suffix);
    MillrunSettingsSheet sheet(window_, "Settings for Millrun", *core_, pageOwner_, [] {});
    // DoModal blocks until the sheet closes, so the walk through the pages has to start from
    // inside it. Skip lets the sheet's own initialization run too, and CallAfter puts the walk off
    // until this event has been handled.
    sheet.Bind(wxEVT_INIT_DIALOG, [&](wxInitDialogEvent& event) {
      event.Skip();
      sheet.CallAfter([&] {
        // The names follow the order of the tabs, not of the numbers: index 0 is page-211.
        const char* names[] = {"page-211", "page-210", "page-212", "page-213", "page-214"};
        for (int page = 0; page < 5; ++page) {
          ASSERT_TRUE(sheet.SelectPage(page));
          if (page == 0) {
            auto* partial = wxDynamicCast(sheet.FindWindow(1101), wxCheckBox);
            ASSERT_TRUE(partial);
            EXPECT_TRUE(partial->GetValue()) << "a missing preference ticks the box";
          }
          Record(&sheet, std::string(names[page]) + suffix);
        }
        // Ends the modal loop; without it DoModal below would not return.
        sheet.PressCancel();
      });
    });
    sheet.DoModal();
    window_->Destroy();
    // Cleared so that TearDown does not destroy the same window a second time.
    window_ = nullptr;
  }
}

TEST_F(MillrunWindowTest, StopWithThePointerEndsAHangingJobAndClosingWhileJobsRemainAsks) {
  MakeWindow();
  ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window_), std::chrono::seconds(20), "the window drawn"));
  int asked = 0;
  // Stands in for the question to the user: it counts how often it is asked and answers No.
  window_->askQuit = [&] {
    ++asked;
    return false;
  };
  std::string titleWhileRunning, buttonWhileRunning;
  // Starts as true so that the check at the end fails if the timer's work never got as far as
  // setting it.
  bool stoppedBeforeClick = true;
  // The pointer clicks Stop once the job runs and the title shows its progress (the engine's
  // start may take long on a loaded machine: a click at a fixed time could come before it).
  wxTimer click;
  click.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // Too early: the timer keeps running and looks again 50 ms later.
    if (!core_->Queue().IsRunning() || !window_->GetTitle().StartsWith("[")) return;
    // Stopped before anything else, so the steps below run once and the question is asked once.
    click.Stop();
    titleWhileRunning = window_->GetTitle().utf8_string();
    buttonWhileRunning = window_->FindWindow(kTranslateOrStopId)->GetLabel().utf8_string();
    window_->OnCancel();  // answered No: nothing changes
    stoppedBeforeClick = window_->StopRequested();
    wxWindow* stop = window_->FindWindow(kTranslateOrStopId);
    wxUIActionSimulator pointer;
    // The middle of the button in screen coordinates: its corner plus half its size.
    pointer.MouseMove(stop->GetScreenRect().GetPosition() + stop->GetSize() / 2);
    pointer.MouseClick();
  });
  // The first text holds the engine up; the second is there to show that Stop drops the waiting
  // jobs as well as the running one.
  core_->AddDroppedText("The engine stops #hang# here.\n");
  core_->AddDroppedText("And this waits behind it.\n");
  click.Start(50);
  // No main loop runs inside a test, and the timer and the pointer's click are delivered only
  // through an active event loop. The activator makes this one current and puts the former one
  // back when the test ends.
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  // Returns only when the pass is over, so the checks below see the state after Stop.
  core_->ProcessQueue();

  EXPECT_TRUE(titleWhileRunning.starts_with("[") && titleWhileRunning.ends_with("%]Millrun")) << titleWhileRunning;
  EXPECT_EQ(buttonWhileRunning, "&Stop");
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(stoppedBeforeClick);
  EXPECT_EQ(core_->Queue().Count(), 0) << "Stop clears the queue";
  EXPECT_EQ(window_->GetTitle(), "Millrun");
  EXPECT_EQ(wxDynamicCast(window_->FindWindow(kRemainingId), wxStaticText)->GetLabel(), "0");
  EXPECT_EQ(window_->FindWindow(kTranslateOrStopId)->GetLabel(), "&Translate...");
  EXPECT_TRUE(core_->StayOpen()) << "a stop still set keeps the program open";
}

TEST_F(MillrunWindowTest, DropsOfFilesLinksAndTextReachTheQueue) {
  MakeWindow();
  WriteFile(fs::path(runtime_) / "drop" / "a.txt", "A.\n");
  WriteFile(fs::path(runtime_) / "drop" / "folder" / "b.txt", "B.\n");
  WriteFile(fs::path(runtime_) / "drop" / "folder" / "c.txt", "C.\n");
  MyDropTarget target(*core_);
  wxDataObject* data = target.GetDataObject();
  // Plays the part of a drag without a pointer: the bytes are put into the target's data object
  // under the given format, then delivered as that format.
  auto feed = [&](const char* format, const std::string& bytes) {
    const wxDataFormat kind(format);
    EXPECT_TRUE(data->SetData(kind, bytes.size(), bytes.data())) << format;
    return target.Deliver(kind);
  };
  const std::string list = "file://" + (fs::path(runtime_) / "drop" / "a.txt").string() + "\r\nfile://" +
                           (fs::path(runtime_) / "drop" / "folder").string() + "\r\n";
  EXPECT_EQ(feed("text/uri-list", list), wxDragCopy);
  EXPECT_EQ(core_->Queue().Count(), 3) << "the file, then both files of the folder";
  core_->Queue().Clear();

  EXPECT_EQ(feed("text/uri-list", "# nothing\r\n"), wxDragNone);
  const std::u16string link = u"javascript:alert(1)\nA title";
  EXPECT_EQ(feed("text/x-moz-url", std::string(reinterpret_cast<const char*>(link.data()), link.size() * 2)),
            wxDragNone);

  wxTextDataObject* text = nullptr;
  wxDataFormat textFormat(wxDF_UNICODETEXT);
  // Plain text is not fed as raw bytes: its own data object is looked up by format in the
  // composite and filled there.
  auto* composite = dynamic_cast<wxDataObjectComposite*>(data);
  ASSERT_TRUE(composite);
  text = dynamic_cast<wxTextDataObject*>(composite->GetObject(textFormat));
  ASSERT_TRUE(text);
  text->SetText("Plain prose.");
  EXPECT_EQ(target.Deliver(textFormat), wxDragCopy);
  EXPECT_EQ(core_->Queue().Count(), 1) << "prose is queued as dropped text";
  core_->Queue().Clear();
}

TEST_F(MillrunWindowTest, CommandsSentToTheWindowReachTheProgram) {
  MakeWindow();
  const struct {
    int command;
    const char* called;
  } cases[] = {
      {kAboutCommand, "About "},
      {kTranslateFileCommand, "TranslateFile "},
      {kSettingsCommand, "Settings "},
      {kTranslationOptionsCommand, "TranslationOptions "},
      {kErrorLogCommand, "ErrorLog "},
      {kTipsCommand, "Tips "},  // no menu item leads to it
      {kPrefdeckCommand, "Prefdeck "},
      {kHelpCommand, "Help "},
      {4999, ""},
  };
  for (const auto& c : cases) {
    commands_.called.clear();
    // The window's menu ids are the command numbers moved up by kMenuIdBase. The event is handled
    // within the call below, so no event loop is needed.
    wxCommandEvent event(wxEVT_MENU, kMenuIdBase + c.command);
    window_->ProcessWindowEvent(event);
    EXPECT_EQ(commands_.called, c.called) << c.command;
  }
}

TEST(MillrunTitles, ProgressTitleAndPercentage) {
  EXPECT_EQ(ProgressTitle(true, 42), "[42%]Millrun");
  EXPECT_EQ(ProgressTitle(false, 42), "Millrun");
  // Positions outside the range are held to its ends: 150 of 0 to 100 gives 100, and -5 gives 0.
  EXPECT_EQ(ProgressPercentage(150, 0, 100), 100);
  EXPECT_EQ(ProgressPercentage(-5, 0, 100), 0);
  // Multiplying this position by 100 would not fit in 32 bits.
  EXPECT_EQ(ProgressPercentage(0x7FFFFFFF, 0, 0x7FFFFFFF), 100) << "no 32-bit overflow";
  // An empty range answers 0 instead of dividing by its length of zero.
  EXPECT_EQ(ProgressPercentage(5, 0, 0), 0);
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new TestApp; });
}
