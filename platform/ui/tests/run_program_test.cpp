// Tests of starting helper programs without a shell.
#include "platform/ui/run_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using zr::ui::RunProgram;

TEST(RunProgramTest, PassesArgumentsAsTheyAre) {
  char folder[] = "/tmp/zr-run-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string out = std::string(folder) + "/out";
  // Shell syntax in an argument stays text: nothing is run, expanded or redirected.
  EXPECT_EQ(RunProgram({"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$(touch pwned)", ";", "*"}), 0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "a b|$(touch pwned)|;|*|");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  std::filesystem::remove_all(folder);
}

TEST(RunProgramTest, ReportsExitStatusAndMissingPrograms) {
  EXPECT_EQ(RunProgram({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(RunProgram({"zr-no-such-program-here"}), -1);
  EXPECT_EQ(RunProgram({}), -1);
}

TEST(RunProgramTest, OpensWithXdgOpenAndAnArgumentList) {
  // A stand-in xdg-open on PATH records its arguments.
  char folder[] = "/tmp/zr-open-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string bin = folder;
  std::string log = bin + "/log";
  {
    std::ofstream script(bin + "/xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> " << log << "; done\n";
  }
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin + ":" + path).c_str(), 1);
  EXPECT_TRUE(zr::ui::OpenWithDesktop("/tmp/Help_E/index.htm; rm -rf ~"));
  EXPECT_TRUE(zr::ui::OpenWithDesktop("-rf"));
  setenv("PATH", path.c_str(), 1);
  // xdg-open runs on its own; wait for its lines (the test's own limit ends a hang).
  std::string text;
  while (std::count(text.begin(), text.end(), '\n') < 2) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  EXPECT_NE(text.find("/tmp/Help_E/index.htm; rm -rf ~\n"), std::string::npos);
  EXPECT_NE(text.find("./-rf\n"), std::string::npos) << "an argument never reads as an option";
  std::filesystem::remove_all(folder);
}

// A program started without waiting is reaped when it ends: its process entry goes (a zombie
// would keep it until the caller ends).
TEST(RunProgramTest, ADetachedProgramLeavesNoZombie) {
  char folder[] = "/tmp/zr-detached-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/pid";
  ASSERT_TRUE(zr::ui::StartProgramDetached({"sh", "-c", "echo $$ > \"$0.part\" && mv \"$0.part\" \"$0\"", file}));
  while (!std::filesystem::exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string pid;
  std::ifstream(file) >> pid;
  ASSERT_FALSE(pid.empty());
  // The test's own limit ends a wait for a zombie that stays.
  while (std::filesystem::exists("/proc/" + pid)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(zr::ui::StartProgramDetached({"zr-no-such-program-here"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
