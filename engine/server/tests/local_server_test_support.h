// What tests that reach a server in another process share: a private registry and runtime folder
// for each test, a wait for a condition, and helpers to start programs and collect their status.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/local_server.h"
#include "platform/rpc/runtime_folder.h"

extern char** environ;

namespace zr::testing {

// Sets the default value of a key under HKEY_CLASSES_ROOT, creating the key.
inline void SetClassesRootValue(const std::u16string& path, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * 2)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Waits up to `seconds` for the condition.
template <class F>
bool Within(int seconds, F condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// Starts a program with the arguments without waiting for it: its pid, or -1 on failure. With
// `output`, the program's standard output and error go to a pipe whose reading end goes to
// *output (the caller closes it); without, the program shares this process's. With `errorFile`,
// its standard error goes to that file (made anew) instead.
inline pid_t StartProgram(std::vector<std::string> argv, int* output = nullptr, const char* errorFile = nullptr) {
  int pipeFds[2] = {-1, -1};
  if (output && pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  }
  if (errorFile)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output) close(pipeFds[1]);
  if (spawned != 0) {
    if (output) close(pipeFds[0]);
    return -1;
  }
  if (output) *output = pipeFds[0];
  return pid;
}

// The exit status of a started program once it ends: 128 plus the signal when one ended it, -1
// when it cannot be waited for.
inline int ExitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a program with the arguments; its exit status as ExitStatus gives it, and its standard
// output and error in *output when given (its standard error in `errorFile` instead when given).
inline int RunProgram(std::vector<std::string> argv, std::string* output = nullptr, const char* errorFile = nullptr) {
  int pipe = -1;
  pid_t pid = StartProgram(std::move(argv), &pipe, errorFile);
  if (pid < 0) return -1;
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(pipe, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipe);
  int status = ExitStatus(pid);
  if (output && status >= 0) *output = text;
  return status;
}

// A private registry and a private runtime folder for the sockets of this process and the servers
// it starts, with this process ready to reach local servers. A derived fixture registers its
// servers in RegisterServers.
class LocalServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zr-server-test-XXXXXX";
    runtime_ = mkdtemp(pattern);
    if (const char* old = getenv("XDG_RUNTIME_DIR")) previousRuntime_ = old;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    // A home of its own, so that engines of tests run at once never share a learning-weights file
    // (an engine holds its weights file alone).
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      if (const char* old = getenv(name)) previousHome_.emplace_back(name, old);
    }
    setenv("HOME", (runtime_ + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (runtime_ + "/home/.config").c_str(), 1);
    registry_.emplace();
    RegisterServers();
    if (HasFatalFailure()) return;
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_EQ(InitializeLocalServers(), S_OK);
    SetLocalServerStartTimeout(20000);
  }

  void TearDown() override {
    ShutdownLocalServers();
    CoUninitialize();
    // A server still running (a failed test) must not outlive it.
    for (pid_t pid : ServerPids()) kill(pid, SIGKILL);
    registry_.reset();
    if (previousRuntime_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    for (const auto& [name, value] : previousHome_) setenv(name.c_str(), value.c_str(), 1);
    // A server that is leaving may remove its socket while the folder is emptied.
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }

  virtual void RegisterServers() = 0;

  // The processes other than this one that serve in the private runtime folder.
  std::vector<pid_t> ServerPids() const {
    std::vector<pid_t> pids;
    for (pid_t pid : rpc::ListEndpoints(runtime_ + "/zorvander"))
      if (pid != getpid() && rpc::ProcessExists(pid)) pids.push_back(pid);
    return pids;
  }

  std::string runtime_;
  std::string previousRuntime_;
  std::vector<std::pair<std::string, std::string>> previousHome_;
  std::optional<TemporaryRegistry> registry_;
};

}  // namespace zr::testing
