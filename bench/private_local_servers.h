// A private registry and runtime folder for a benchmark program, with local-server programs
// registered in them and this process joined to the local servers, for as long as the object
// lives. Declare it before every COM pointer it serves, so those are released first.
#pragma once

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/com/activation.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/local_server.h"

extern char** environ;

class PrivateLocalServers {
 public:
  // Registers each program with -RegServer.
  explicit PrivateLocalServers(std::initializer_list<const char*> programs) {
    char pattern[] = "/tmp/zr-bench-XXXXXX";
    runtime_ = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    for (const char* program : programs) Run(program, "-RegServer");
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    zr::InitializeLocalServers();
  }
  ~PrivateLocalServers() {
    zr::ShutdownLocalServers();
    CoUninitialize();
    // A server that is leaving may remove its socket while the folder is emptied.
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }
  PrivateLocalServers(const PrivateLocalServers&) = delete;
  PrivateLocalServers& operator=(const PrivateLocalServers&) = delete;

  // The private runtime folder, also a place for the benchmark's own files.
  const std::string& Folder() const { return runtime_; }

 private:
  static void Run(std::string program, std::string option) {
    char* argv[] = {program.data(), option.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
  }

  zr::TemporaryRegistry registry_;
  std::string runtime_;
};
