// The running-program check: processes of the test's own seen through /proc, windows from a
// stand-in window stack.
#include "addinregistrar/running_programs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "addinregistrar/plugwarden_doc.h"
#include "addinregistrar/registrar_texts.h"
#include "addinregistrar/tests/registrar_test_support.h"

// Checks when an Office program counts as running, using real child processes found through /proc
// and window titles placed in a fake window stack. A title match and a process match are both
// needed, but an unreadable process list or a missing window stack is taken as running. The last
// two tests carry the check through PlugwardenDoc, where a running Word holds up registration or
// removal. Alerts accumulate in the fixture, so each expected count includes what earlier calls in
// the same test showed.
extern char** environ;

namespace zr::addinregistrar {
namespace {

// A `sleep` running under the program name and argv[0] given, ended with the object.
class SleepingProcess {
 public:
  // The program file and argv[0] are passed separately, so a plain sleep can pose as a Windows
  // path. The strings are local copies because argv needs writable characters.
  SleepingProcess(const std::string& program, const std::string& argv0) {
    std::string first = argv0;
    std::string seconds = "60";
    char* argv[] = {first.data(), seconds.data(), nullptr};
    // posix_spawn returns an error number instead of setting errno. Keeping -1 after a failure
    // tells the destructor there is no child.
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  ~SleepingProcess() {
    // Without this test a failed start would call kill(-1, SIGKILL), which signals every process
    // the user may signal. waitpid then reaps the child, so no zombie stays in /proc for the next
    // check.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

std::string SleepPath() { return std::filesystem::exists("/bin/sleep") ? "/bin/sleep" : "/usr/bin/sleep"; }

// Waits until /proc shows the process under its new program (posix_spawn may answer before exec).
bool Started(const SleepingProcess& process, const std::string& name) {
  // 500 tries with 10 ms between them give the child about five seconds to appear.
  for (int i = 0; i < 500; ++i) {
    bool seen = false;
    EnumRunningPrograms([&](long pid, const std::string& path) {
      // The pid alone would match before exec, while the child still shows the test's own program;
      // the name alone could match another test's process.
      if (pid == process.pid() && path.ends_with(name)) seen = true;
      return !seen;
    });
    if (seen) return true;
    usleep(10000);
  }
  return false;
}

class RegistrarRunningTest : public testing::RegistrarTest {
 protected:
  void AddWordWindow() { windows.windows.push_back(Window(11, "Document1 - Microsoft Word")); }
};

TEST_F(RegistrarRunningTest, WordCountsAsRunningWithItsWindowAndItsProcess) {
  const std::string copy = registry.folder() + "/WINWORD.EXE";
  std::filesystem::copy_file(SleepPath(), copy);
  const struct {
    const char* name;
    std::string program;
    std::string argv0;
  } processes[] = {
      {"a copy named WINWORD.EXE", copy, copy},
      {"a Windows path in argv[0]", SleepPath(), "C:\\Program Files\\Microsoft Office\\Office10\\winword.exe"},
  };
  for (const auto& p : processes) {
    SCOPED_TRACE(p.name);
    SleepingProcess word(p.program, p.argv0);
    // Both names end in 11 characters, WINWORD.EXE or winword.exe, and ends_with respects case, so
    // the suffix is cut from argv0 itself.
    ASSERT_TRUE(Started(word, p.argv0.substr(p.argv0.size() - 11)));
    // The lower-case name must also find the upper-case copy of the first round, so case may not
    // matter here.
    EXPECT_TRUE(IsProgramRunning("winword.exe").found);

    // The fixture lives through both rounds; the second would otherwise start with the first one's
    // window and two alerts.
    windows.windows.clear();
    alerts.shown.clear();
    EXPECT_FALSE(running.IsApplicationRunning(kAddinVersions[kWord2002].check)) << "the process alone";
    AddWordWindow();
    EXPECT_TRUE(running.IsApplicationRunning(kAddinVersions[kWord2002].check));
    EXPECT_TRUE(running.IsApplicationRunning(kAddinVersions[kWord2000].check));
    // The 2003 title text is not in the window's title.
    EXPECT_FALSE(running.IsApplicationRunning(kAddinVersions[0].check));
    // Of the four calls only the two that answered true showed a message, each with its own
    // version's text.
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[0].text, RegistrarText(20037));
    EXPECT_EQ(alerts.shown[1].text, RegistrarText(20102));
    EXPECT_EQ(alerts.shown[0].caption, "Plugwarden");

    // Switching messages off silences the alert but must not change the answer, so the count stays
    // at 2.
    messages.messagesOn = false;
    EXPECT_TRUE(running.IsApplicationRunning(kAddinVersions[kWord2002].check));
    messages.messagesOn = true;
    EXPECT_EQ(alerts.shown.size(), 2u);
  }
}

TEST_F(RegistrarRunningTest, TheWindowAloneDoesNotCount) {
  AddWordWindow();
  // A window with an empty title must not count as a match either.
  windows.windows.push_back(Window(12, ""));
  // A name no process has, as another test may run a WINWORD.EXE meanwhile.
  const ProgramCheck word = {"Microsoft Word", "ZRNOSUCHWORD.EXE", 20037};
  EXPECT_FALSE(IsProgramRunning(word.executable).found);
  EXPECT_FALSE(running.IsApplicationRunning(word));
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(RegistrarRunningTest, UnreadableProcessListCountsAsRunning) {
  // The folder does not exist, so the list cannot be read. A matching title is still required
  // before the program counts as running.
  running.procRoot = registry.folder() + "/no-proc";
  EXPECT_FALSE(IsProgramRunning("WINWORD.EXE", running.procRoot).readable);
  EXPECT_FALSE(running.IsApplicationRunning(kAddinVersions[kWord2002].check)) << "no window";
  AddWordWindow();
  EXPECT_TRUE(running.IsApplicationRunning(kAddinVersions[kWord2002].check));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, RegistrarText(20037));
}

TEST_F(RegistrarRunningTest, NoDisplayCountsAsRunningWithTheWindowSearchMessage) {
  RunningProgramCheck blind(nullptr, messages);
  // The failed window search is reported even with messages switched off, unlike the
  // running-program message.
  messages.messagesOn = false;
  EXPECT_TRUE(blind.IsApplicationRunning(kInternetExplorerCheck));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(alerts.shown[0].text.starts_with(RegistrarText(kWindowSearchFailed) + "\n")) << alerts.shown[0].text;
}

TEST_F(RegistrarRunningTest, TitleBeyondItsFirst512CharactersIsNotSearched) {
  const ProgramCheck excel = {"Microsoft Excel", "ZRNOSUCHEXCEL.EXE", 20038};
  running.procRoot = registry.folder() + "/no-proc";  // every program counts as running
  // 497 characters and the 15 of "Microsoft Excel" make exactly 512, so the name just fits; with
  // 498 its last letter falls outside.
  windows.windows.push_back(Window(13, std::string(497, 'x') + "Microsoft Excel"));
  EXPECT_TRUE(running.IsApplicationRunning(excel));
  windows.windows.front().title = std::string(498, 'x') + "Microsoft Excel";
  EXPECT_FALSE(running.IsApplicationRunning(excel));
  // Characters, not bytes, are counted.
  std::string japanese;
  // Each character takes three bytes in UTF-8, so the title has 1506 bytes but still 512
  // characters.
  for (int i = 0; i < 497; ++i) japanese += "文";
  windows.windows.front().title = japanese + "Microsoft Excel";
  EXPECT_TRUE(running.IsApplicationRunning(excel));
}

TEST_F(RegistrarRunningTest, RunningWordStopsRegistrationOfThatVersion) {
  InstallWord2002();
  const std::string copy = registry.folder() + "/WINWORD.EXE";
  std::filesystem::copy_file(SleepPath(), copy);
  SleepingProcess word(copy, copy);
  ASSERT_TRUE(Started(word, "WINWORD.EXE"));
  AddWordWindow();
  PlugwardenDoc doc("/nonexistent", false, messages, running);
  // The call answers true although the version was skipped; the unchanged state and the empty
  // fixture log show that nothing was registered.
  EXPECT_TRUE(doc.RegisterApplicationAddins(OfficeProgram::kWord));
  EXPECT_EQ(doc.GetAddinState(kWord2002), kAvailable);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, RegistrarText(20037));
  EXPECT_EQ(Log(), "");
}

TEST_F(RegistrarRunningTest, RunningWord2000ClosesTheRemovalAtOnce) {
  InstallWord2002("Word2000", "9.0");
  PlugwardenDoc doc("/nonexistent", false, messages, running);
  // Registration has to come before Word is started, as the running check would stop it.
  ASSERT_TRUE(doc.RegisterApplicationAddins(OfficeProgram::kWord));
  ASSERT_EQ(doc.GetAddinState(kWord2000), kAvailable | kRegistered | kRecorded);

  const std::string copy = registry.folder() + "/WINWORD.EXE";
  std::filesystem::copy_file(SleepPath(), copy);
  SleepingProcess word(copy, copy);
  ASSERT_TRUE(Started(word, "WINWORD.EXE"));
  AddWordWindow();
  std::vector<int> dialogs;
  // The callback takes the place of the removal dialog: it notes the version and asks whether
  // removal is blocked. The one alert and the unchanged flags then show that nothing was removed.
  EXPECT_TRUE(doc.UnregisterApplicationAddins(OfficeProgram::kWord, [&](int version) {
    dialogs.push_back(version);
    EXPECT_TRUE(doc.RemovalBlocked(version));
  }));
  EXPECT_EQ(dialogs, std::vector<int>{kWord2000});
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, RegistrarText(20102));
  EXPECT_EQ(doc.GetAddinState(kWord2000), kAvailable | kRegistered | kRecorded);
}

}  // namespace
}  // namespace zr::addinregistrar
