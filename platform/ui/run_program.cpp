// Helper programs started with posix_spawnp.
#include "platform/ui/run_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

// Starts programs with posix_spawnp and collects their exit status. StartProgram leaves the child
// to its caller, so a process id it returns has to be waited for: RunProgram does so in place,
// StartProgramDetached on a thread of its own.
extern char** environ;

namespace zr::ui {

int StartProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  // argv borrows the strings' memory, so `arguments` must stay unchanged until the spawn call
  // returns.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

bool StartProgramDetached(const std::vector<std::string>& arguments) {
  const pid_t pid = StartProgram(arguments);
  if (pid < 0) return false;
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

int RunProgram(const std::vector<std::string>& arguments) {
  pid_t pid = StartProgram(arguments);
  if (pid < 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A program ended by a signal gives -1, which no exit status (0 to 255) can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool OpenWithDesktop(const std::string& fileOrAddress) {
  // "--" would be taken as a file by xdg-open; an argument starting with '-' is made a path.
  std::string target = !fileOrAddress.empty() && fileOrAddress[0] == '-' ? "./" + fileOrAddress : fileOrAddress;
  return StartProgramDetached({"xdg-open", target});
}

}  // namespace zr::ui
