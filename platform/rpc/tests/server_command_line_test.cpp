// Parsing LocalServer32 commands into argument vectors: quoting, and what is refused.
#include "platform/rpc/server_command_line.h"

#include <gtest/gtest.h>

namespace zr::rpc {
namespace {

// Feeds command strings to ParseServerCommandLine and compares the resulting vectors, or expects a
// refusal. Spaces and tabs separate arguments, quotes keep "two words" together, and shell
// characters such as ; and | stay literal text.
TEST(ServerCommandLine, SplitsQuotedPathsAndArgumentsWithoutAShell) {
  struct Case {
    const char* text;
    std::vector<std::string> argv;
  } cases[] = {
      {"/opt/zr/bin/verbatrix", {"/opt/zr/bin/verbatrix"}},
      {"\"/opt/my programs/verbatrix\" -Automation", {"/opt/my programs/verbatrix", "-Automation"}},
      {"  /bin/server\t\"two words\"  x ", {"/bin/server", "two words", "x"}},
      {"/bin/server ;rm -rf / $(id) `id` |cat", {"/bin/server", ";rm", "-rf", "/", "$(id)", "`id`", "|cat"}},
      {"/bin/server \"\"", {"/bin/server", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv;
    ASSERT_TRUE(ParseServerCommandLine(c.text, &argv)) << c.text;
    EXPECT_EQ(argv, c.argv) << c.text;
  }
}

TEST(ServerCommandLine, RefusesEmptyUnterminatedAndRelativeCommands) {
  // An empty quoted argument is accepted after the program, but not as the program itself, even
  // when an absolute path follows it.
  for (const char* text : {"", "   ", "\"/bin/server", "server -Embedding", "\"\" /bin/server", "./server"}) {
    std::vector<std::string> argv;
    EXPECT_FALSE(ParseServerCommandLine(text, &argv)) << text;
  }
}

}  // namespace
}  // namespace zr::rpc
