// Keyglint's start at log-in: the Run value and the autostart entry in a private registry and a
// temporary configuration folder.
#include "appframework/start_with_desktop.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/temporary_registry.h"
#include "popuptranslator/keyglint_preferences.h"

namespace keyglint {

namespace {

class StartWithDesktopTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folders. The
  // variable is set here, before a test body runs, so the autostart entry lands in this folder and
  // not in the user's own configuration.
  StartWithDesktopTest() {
    config_ = std::filesystem::temp_directory_path() / ("keyglint-config-" + std::to_string(getpid()));
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  ~StartWithDesktopTest() override {
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config_);
  }
  // Opens the Run key anew on each call, so it sees what was last written. "(none)" marks a
  // missing value and keeps it apart from an empty one.
  std::string RunValue() {
    RunAppPrefFile run;
    std::string value;
    return run.GetStringValue(kKeyglintProductName, value) ? value : "(none)";
  }
  std::filesystem::path Entry() { return config_ / "autostart" / "keyglint.desktop"; }
  std::string EntryText() {
    std::ifstream in(Entry());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // As a member it is built before the constructor's body and outlives the test body, so the Run
  // values written in between stay private.
  zr::TemporaryRegistry registry_;
  std::filesystem::path config_;
};

}  // namespace

TEST_F(StartWithDesktopTest, EnableWritesBothAndDisableRemovesBoth) {
  const std::string program = "/opt/zr tools/bin/keyglint";
  SetStartWithWindows(kKeyglintProductName, "keyglint", kStartupArguments, true, program);
  // Enabling twice must leave the same single result, with no arguments appended again.
  SetStartWithWindows(kKeyglintProductName, "keyglint", kStartupArguments, true, program);
  // The Run value keeps the path unquoted, then a space and " /Startup".
  EXPECT_EQ(RunValue(), "/opt/zr tools/bin/keyglint  /Startup");
  ASSERT_TRUE(std::filesystem::exists(Entry()));
  // The path contains a space, so the desktop entry has to quote it or the program name would end
  // at "/opt/zr".
  EXPECT_NE(EntryText().find("Exec=\"/opt/zr tools/bin/keyglint\" /Startup"), std::string::npos) << EntryText();

  SetStartWithWindows(kKeyglintProductName, "keyglint", kStartupArguments, false, program);
  EXPECT_EQ(RunValue(), "(none)");
  EXPECT_FALSE(std::filesystem::exists(Entry()));
  // Disabling again finds nothing and reports nothing.
  SetStartWithWindows(kKeyglintProductName, "keyglint", kStartupArguments, false, program);
  EXPECT_EQ(RunValue(), "(none)");
}

TEST_F(StartWithDesktopTest, WithoutProgramPathNothingIsWritten) {
  // Enabling is requested, but an empty path leaves nothing to start, so both places stay
  // untouched.
  SetStartWithWindows(kKeyglintProductName, "keyglint", kStartupArguments, true, "");
  EXPECT_EQ(RunValue(), "(none)");
  EXPECT_FALSE(std::filesystem::exists(Entry()));
}

TEST_F(StartWithDesktopTest, RunEntryWithoutArguments) {
  SetRunEntry("Other", "/usr/bin/other", "", true);
  RunAppPrefFile run;
  std::string value;
  ASSERT_TRUE(run.GetStringValue("Other", value));
  // With empty arguments no separating space may trail the path.
  EXPECT_EQ(value, "/usr/bin/other");
}

}  // namespace keyglint
