// plugwarden on a desktop of its own: the running check against windows of another client, one
// registrar at a time, and the clearing start answered with the keyboard.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"
#include "platform/ui/x11_window_stack.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "addinregistrar/ie_context_menu.h"
#include "addinregistrar/registrar_texts.h"
#include "addinregistrar/tests/registrar_test_support.h"
#include "platform/ui/run_program.h"

namespace zr::addinregistrar {
namespace {

constexpr const char* kWordAddinKey = "Software\\Microsoft\\Office\\Word\\Addins\\ZrxTest.WordAddin";

class PlugwardenDesktopTest : public ui::desktop_test::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    other_ = XOpenDisplay(nullptr);
    ASSERT_TRUE(other_);
    stack = std::make_unique<ui::X11WindowStack>(connection);
    registrar.SetUp();
    // The one-registrar-at-a-time lock lives in the home folder: each test has its own, so that
    // tests on other desktops do not count as a running registrar.
    if (const char* home = std::getenv("HOME")) home_ = home;
    setenv("HOME", registrar.registry.folder().c_str(), 1);
  }
  void TearDown() override {
    for (int pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    windows_.clear();
    if (other_) XCloseDisplay(other_);
    registrar.TearDown();
    if (home_)
      setenv("HOME", home_->c_str(), 1);
    else
      unsetenv("HOME");
  }
  // A window of another program, as the window manager lists it.
  void OpenWindow(const std::string& title) {
    windows_.push_back(std::make_unique<ui::desktop_test::ForeignWindow>(other_, title, "", "other", "Other"));
    ASSERT_TRUE(ui::desktop_test::WaitUntilManaged(other_, windows_.back()->window()));
  }
  int Start(const std::vector<std::string>& arguments) {
    int pid = ui::StartProgram(arguments);
    if (pid > 0) started_.push_back(pid);
    return pid;
  }
  // The registrar's top-level windows (its frame or its question box).
  std::vector<ui::TopLevelWindow> RegistrarWindows() {
    std::vector<ui::TopLevelWindow> found;
    for (const ui::TopLevelWindow& window : stack->ListTopFirst())
      if (window.title == "Plugwarden") found.push_back(window);
    return found;
  }
  // Waits for the program to end: its exit status, or -1 when it still runs after 20 s.
  int WaitForExit(int pid) {
    int status = 0;
    if (!PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20000)) return -1;
    std::erase(started_, pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The registrar's registry, fixtures and recorded boxes, set up inside this fixture.
  struct Registrar : testing::RegistrarTest {
    void TestBody() override {}
    using RegistrarTest::SetUp;
    using RegistrarTest::TearDown;
  } registrar;
  std::unique_ptr<ui::X11WindowStack> stack;

 private:
  Display* other_ = nullptr;
  std::optional<std::string> home_;
  std::vector<std::unique_ptr<ui::desktop_test::ForeignWindow>> windows_;
  std::vector<int> started_;
};

std::string SleepPath() { return std::filesystem::exists("/bin/sleep") ? "/bin/sleep" : "/usr/bin/sleep"; }

TEST_F(PlugwardenDesktopTest, WordRunsOnlyWithItsWindowAndItsProcess) {
  RunningProgramCheck running(stack.get(), registrar.messages);
  const ProgramCheck& word2002 = kAddinVersions[kWord2002].check;
  OpenWindow("Document1 - Microsoft Word");
  // The window alone: another program's title.
  const ProgramCheck unknownExecutable = {"Microsoft Word", "ZRNOSUCHWORD.EXE", 20037};
  EXPECT_FALSE(running.IsApplicationRunning(unknownExecutable));

  const std::string copy = registrar.registry.folder() + "/WINWORD.EXE";
  std::filesystem::copy_file(SleepPath(), copy);
  ASSERT_GT(Start({copy, "60"}), 0);
  ASSERT_TRUE(PumpUntil([] { return IsProgramRunning("WINWORD.EXE").found; }));
  EXPECT_TRUE(running.IsApplicationRunning(word2002));
  ASSERT_EQ(registrar.alerts.shown.size(), 1u);
  EXPECT_EQ(registrar.alerts.shown[0].text, RegistrarText(20037));
}

TEST_F(PlugwardenDesktopTest, SecondStartEndsWithoutAWindow) {
  ASSERT_GT(Start({ZR_PLUGWARDEN, "-StartMenu"}), 0);
  ASSERT_TRUE(PumpUntil([this] { return RegistrarWindows().size() == 1; }, 60000));
  const int second = Start({ZR_PLUGWARDEN, "/startmenu"});
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitForExit(second), 0);
  // Whatever the second one showed went with it: the window manager's list comes back to the
  // first registrar's window.
  EXPECT_TRUE(PumpUntil([this] { return RegistrarWindows().size() == 1; }));
}

TEST_F(PlugwardenDesktopTest, ClearingStartAnsweredOkRemovesEverything) {
  registrar.InstallWord2002();
  {
    PlugwardenDoc doc("/nonexistent", false, registrar.messages, registrar.running);
    ASSERT_TRUE(doc.RegisterApplicationAddins(OfficeProgram::kWord));
  }
  IEContextMenuSet browser;
  browser.Load();
  browser.Apply();
  ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, kWordAddinKey));

  const int pid = Start({ZR_PLUGWARDEN});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(PumpUntil([this] { return RegistrarWindows().size() == 1; }, 60000));
  const std::string question = std::to_string(RegistrarWindows().front().id);
  EXPECT_EQ(ui::desktop_test::Run({"xdotool", "windowactivate", "--sync", question, "key", "Return"}), 0);
  EXPECT_EQ(WaitForExit(pid), 0);

  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWordAddinKey));
  EXPECT_EQ(InstalledRecord(kWord2002), 0u);
  EXPECT_NE(registrar.Log().find("unregister ZrxTest.WordAddin"), std::string::npos) << registrar.Log();
  for (const IEContextMenuEntry& entry : browser.entries)
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kMenuExtKey) + "\\" + entry.caption));
}

}  // namespace
}  // namespace zr::addinregistrar
