// The fixture of tests that reach the verbatrix program as a local server: a private registry
// with the engine registered and a private runtime folder, and helpers to run programs.
#pragma once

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

#include "idl/engine.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/local_server.h"
#include "platform/rpc/runtime_folder.h"

extern char** environ;

// Kept in an unnamed namespace: each test program that includes it has its own copy.
namespace {

// Starts a program with the arguments without waiting for it: its pid, with its standard output
// and error in a pipe whose reading end goes to *output (the caller closes it); -1 on failure.
pid_t StartProgram(std::vector<std::string> argv, int* output) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return -1;
  }
  *output = pipeFds[0];
  return pid;
}

// The exit status of a started program once it ends; -1 when it did not exit normally.
int ExitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs a program with the arguments; its exit status, and its standard output and error in
// *output when given (-1 when it did not exit normally).
int RunProgram(std::vector<std::string> argv, std::string* output = nullptr) {
  int pipe = -1;
  pid_t pid = StartProgram(std::move(argv), &pipe);
  if (pid < 0) return -1;
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(pipe, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipe);
  int status = ExitStatus(pid);
  if (output && status >= 0) *output = text;
  return status;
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

// A private registry with the engine registered by `verbatrix -RegServer`, and a private runtime
// folder for the sockets of this process and the servers it starts.
class VerbatrixServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zr-verbatrix-XXXXXX";
    runtime_ = mkdtemp(pattern);
    if (const char* old = getenv("XDG_RUNTIME_DIR")) previousRuntime_ = old;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    registry_.emplace();
    ASSERT_EQ(RunProgram({ZR_VERBATRIX, "-RegServer"}), 0);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_EQ(zr::InitializeLocalServers(), S_OK);
    zr::SetLocalServerStartTimeout(20000);
  }

  void TearDown() override {
    zr::ShutdownLocalServers();
    CoUninitialize();
    // A server still running (a failed test) must not outlive it.
    for (pid_t pid : ServerPids()) kill(pid, SIGKILL);
    registry_.reset();
    if (previousRuntime_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
    std::filesystem::remove_all(runtime_);
  }

  // The processes other than this one that serve in the private runtime folder.
  std::vector<pid_t> ServerPids() const {
    std::vector<pid_t> pids;
    for (pid_t pid : zr::rpc::ListEndpoints(runtime_ + "/zorvander"))
      if (pid != getpid() && zr::rpc::ProcessExists(pid)) pids.push_back(pid);
    return pids;
  }

  zr::ComPtr<ITranslationEngine2> CreateEngine() {
    zr::ComPtr<ITranslationEngine2> engine;
    EXPECT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine2,
                               reinterpret_cast<void**>(engine.GetAddressOf())),
              S_OK);
    return engine;
  }

  std::string runtime_;
  std::string previousRuntime_;
  std::optional<zr::TemporaryRegistry> registry_;
};

}  // namespace
