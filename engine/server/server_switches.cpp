// Reading the engine program's mode from its command line.
#include "engine/server/server_switches.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Ranges of different length are unequal, so a trailing blank defeats a match. The unsigned char
  // parameters keep bytes above 0x7F from reaching tolower as negative values.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

ServerMode ServerModeFromCommandLine(std::string_view commandLine) {
  // Moves on one switch character at a time: for "--RegServer" the first rest is "-RegServer", no
  // match, and the second is "RegServer".
  for (size_t at = commandLine.find_first_of("-/"); at != std::string_view::npos;
       at = commandLine.find_first_of("-/", at + 1)) {
    std::string_view rest = commandLine.substr(at + 1);
    if (EqualsIgnoringCase(rest, "UnregServer")) return ServerMode::kUnregister;
    if (EqualsIgnoringCase(rest, "RegServer")) return ServerMode::kRegister;
  }
  return ServerMode::kRun;
}

std::string CommandLineFromArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i) line += ' ';
    line += argv[i];
  }
  return line;
}
