// Tests of command-line switches.
#include "platform/ui/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using zr::ui::HasSwitch;
using zr::ui::SwitchesOfArguments;
using Args = std::vector<std::string>;

TEST(CommandLineTest, FindsWholeArgumentSwitches) {
  struct Case {
    const char* what;
    Args arguments;
    Args switches;
  } cases[] = {
      {"hyphen and slash", {"-RegServer", "/Embedding"}, {"RegServer", "Embedding"}},
      {"no switches", {"file.txt", "other"}, {}},
      {"trailing blanks dropped", {"/UnregServer  "}, {"UnregServer"}},
      {"every kind of trailing white space", {"-RegServer \t\r\n\v\f"}, {"RegServer"}},
      {"leading and inner blanks stay", {"- Reg Server "}, {" Reg Server"}},
      {"only blanks after the hyphen", {"-  \t"}, {}},
      // A multibyte character's last byte is never taken for white space.
      {"a trailing multibyte character", {"-Name\xC2\xA0", "-\xE3\x80\x80"}, {"Name\xC2\xA0", "\xE3\x80\x80"}},
      {"a lone hyphen is nothing", {"-", "/"}, {}},
      // Every absolute path holds '/': such an argument is a file, never a switch.
      {"path that names a switch", {"/tmp/UnregServer.txt"}, {}},
      {"path with a hyphen", {"/home/a-b/RegServer"}, {}},
      {"hyphen inside a file name", {"my-file.txt"}, {}},
      {"switch after a file", {"report.txt", "-automation"}, {"automation"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SwitchesOfArguments(c.arguments), c.switches) << c.what;
}

TEST(CommandLineTest, HasSwitchIgnoresCase) {
  Args switches = SwitchesOfArguments({"-regserver", "/EMBEDDING"});
  EXPECT_TRUE(HasSwitch(switches, "RegServer"));
  EXPECT_TRUE(HasSwitch(switches, "Embedding"));
  EXPECT_FALSE(HasSwitch(switches, "UnregServer"));
  EXPECT_FALSE(HasSwitch(SwitchesOfArguments({"/tmp/UnregServer.txt"}), "UnregServer"));
}

TEST(CommandLineTest, ReadsTheProcessArgumentsWithoutTheProgram) {
  // The test program's own path comes first in /proc/self/cmdline and must be left out.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  for (const std::string& a : zr::ui::GetCommandLineArguments())
    EXPECT_FALSE(a.size() >= program.size() && a.compare(a.size() - program.size(), program.size(), program) == 0) << a;
}

}  // namespace
