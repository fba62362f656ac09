// The proxy program on a desktop with a tray host (trayer): started with "-Startup" it shows its
// icon in the tray.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "platform/registry/temporary_registry.h"

extern char** environ;

namespace {

using zr::ui::desktop_test::Output;

class PagewrightTrayTest : public zr::ui::desktop_test::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    char pattern[] = "/tmp/zr-pagewright-tray-XXXXXX";
    runtime_ = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }
  void Start() {
    char* argv[] = {const_cast<char*>(ZR_PAGEWRIGHT), const_cast<char*>("-Startup"), nullptr};
    ASSERT_EQ(posix_spawn(&pid_, ZR_PAGEWRIGHT, nullptr, nullptr, argv, environ), 0);
  }

  zr::TemporaryRegistry registry_;
  std::string runtime_;
  pid_t pid_ = -1;
};

// Whether the tray host holds a window of the program: in `xwininfo -root -tree` the program's
// windows are named after it, and the embedded icon stands below the root's children.
bool IconInTray() {
  std::istringstream tree(Output({"xwininfo", "-root", "-tree"}));
  for (std::string line; std::getline(tree, line);)
    if (line.find("(\"pagewright\"") != std::string::npos && line.find_first_not_of(' ') > 5) return true;
  return false;
}

TEST_F(PagewrightTrayTest, TheIconShowsAtStart) {
  Start();
  EXPECT_TRUE(PumpUntil(IconInTray, 20000)) << "the icon in the tray";
}

}  // namespace
