// Parsing LocalServer32 commands and starting server programs with posix_spawn.
#include "platform/rpc/server_command_line.h"

#include <spawn.h>

// Splits a command string into an argument vector and starts a child process from it. The launcher
// spawns the first word as the program without a PATH search, hence the parser's demand for a
// leading slash.
extern char** environ;

namespace zr::rpc {

bool ParseServerCommandLine(const std::string& text, std::vector<std::string>* argv) {
  argv->clear();
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // Even an empty pair of quotes starts a word, so `/bin/x ""` gives two words, the second
      // empty.
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) argv->push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return false;
  if (inWord) argv->push_back(std::move(word));
  return !argv->empty() && !(*argv)[0].empty() && (*argv)[0][0] == '/';
}

pid_t StartServerProcess(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace zr::rpc
