// Tests of the engine program's command-line switches: which mode each command line asks for.
#include "engine/server/server_switches.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerModeFromCommandLineTest, ComparesTheWholeRestAfterEachSwitchCharacter) {
  struct Case {
    const char* commandLine;
    ServerMode mode;
  } cases[] = {
      {"/usr/bin/verbatrix", ServerMode::kRun},
      {"/usr/bin/verbatrix -Embedding", ServerMode::kRun},
      {"/usr/bin/verbatrix -RegServer", ServerMode::kRegister},
      {"/usr/bin/verbatrix /RegServer", ServerMode::kRegister},
      {"/usr/bin/verbatrix /rEgSeRvEr", ServerMode::kRegister},
      {"/usr/bin/verbatrix -UnregServer", ServerMode::kUnregister},
      {"/usr/bin/verbatrix /UNREGSERVER", ServerMode::kUnregister},
      // Further text after the switch word: no match there, and none later.
      {"/usr/bin/verbatrix -RegServer now", ServerMode::kRun},
      {"/usr/bin/verbatrix /RegServer ", ServerMode::kRun},
      // ... unless a later switch character is followed by exactly a switch word.
      {"/usr/bin/verbatrix -RegServer -UnregServer", ServerMode::kUnregister},
      {"/usr/bin/verbatrix -UnregServer /RegServer", ServerMode::kRegister},
      {"/usr/bin/verbatrix -Embedding -RegServer", ServerMode::kRegister},
      // Switch characters inside the program path.
      {"/opt/my-tools/verbatrix", ServerMode::kRun},
      {"/opt/my-tools/verbatrix -Embedding", ServerMode::kRun},
      {"/opt/my-tools/verbatrix -RegServer", ServerMode::kRegister},
      {"/opt/x-RegServer/verbatrix", ServerMode::kRun},
      {"/opt/-RegServer", ServerMode::kRegister},
      {"/opt/tool/UnregServer", ServerMode::kUnregister},
      // The switch word without its switch character, or a doubled character.
      {"verbatrix RegServer", ServerMode::kRun},
      {"verbatrix --RegServer", ServerMode::kRegister},
      {"verbatrix -Reg Server", ServerMode::kRun},
      {"verbatrix -", ServerMode::kRun},
      {"", ServerMode::kRun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(ServerModeFromCommandLine(c.commandLine), c.mode);
  }
}

TEST(CommandLineFromArgumentsTest, JoinsTheProgramAndItsArgumentsWithSingleSpaces) {
  const char* argv[] = {"/usr/bin/verbatrix", "-RegServer"};
  EXPECT_EQ(CommandLineFromArguments(2, argv), "/usr/bin/verbatrix -RegServer");
  EXPECT_EQ(ServerModeFromCommandLine(CommandLineFromArguments(2, argv)), ServerMode::kRegister);
  const char* blank[] = {"/usr/bin/verbatrix", "-RegServer", ""};
  EXPECT_EQ(ServerModeFromCommandLine(CommandLineFromArguments(3, blank)), ServerMode::kRun);
  EXPECT_EQ(CommandLineFromArguments(0, nullptr), "");
}

}  // namespace
