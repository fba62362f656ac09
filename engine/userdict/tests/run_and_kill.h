// Starts a crash-test helper, lets it finish a number of steps, then kills it with SIGKILL.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zr::testing {

// Runs `program` with `arguments` until it has written `acknowledged` copies of `doneMark` to its
// standard output, waits `delay`, kills it and returns everything it wrote.
inline std::string RunAndKill(const char* program, std::vector<std::string> arguments, char doneMark, int acknowledged,
                              std::chrono::microseconds delay) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // posix_spawn does not copy this (large, sanitised) process as fork would.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv{const_cast<char*>(program)};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start the helper: " << spawned;
    close(fds[0]);
    return {};
  }
  std::string output;
  int done = 0;
  char buffer[4096];
  while (done < acknowledged) {
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) break;
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) done += buffer[i] == doneMark;
    output.append(buffer, static_cast<size_t>(got));
  }
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the helper ended on its own: " << status;
  return output;
}

}  // namespace zr::testing
