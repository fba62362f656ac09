// A private registry and runtime folder with the test server's class registered, for the tests
// between processes.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/local_server.h"
#include "platform/rpc/runtime_folder.h"
#include "engine/server/tests/rpc/rpc_test_objects.h"

extern char** environ;

namespace zr::testing {

inline void SetClassesRootValue(const std::u16string& path, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * 2)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Waits up to 20 s for the condition.
template <class F>
bool Eventually(F condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

class LocalServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zr-rpc-XXXXXX";
    runtime_ = mkdtemp(pattern);
    if (const char* old = getenv("XDG_RUNTIME_DIR")) previousRuntime_ = old;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    registry_.emplace();
    OLECHAR clsid[39];
    StringFromGUID2(CLSID_RpcTestServer, clsid, 39);
    std::u16string command = u"\"";  // the program's path, quoted
    command += Utf8ToUtf16(ZR_RPC_TEST_SERVER);
    command += u'"';
    SetClassesRootValue(u"CLSID\\" + std::u16string(clsid) + u"\\LocalServer32", command);
    SetClassesRootValue(std::u16string(kRpcTestProgId) + u"\\CLSID", clsid);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_EQ(InitializeLocalServers(), S_OK);
    SetLocalServerStartTimeout(20000);
  }

  void TearDown() override {
    ShutdownLocalServers();
    CoUninitialize();
    // Servers still running (a failed test) must not outlive it.
    std::string folder = runtime_ + "/zorvander";
    for (pid_t pid : rpc::ListEndpoints(folder))
      if (pid != getpid()) kill(pid, SIGKILL);
    registry_.reset();
    if (previousRuntime_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
    std::filesystem::remove_all(runtime_);
  }

  static ComPtr<IRpcTestServer> CreateServer(DWORD context = CLSCTX_LOCAL_SERVER) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(kRpcTestProgId, &clsid), S_OK);
    ComPtr<IRpcTestServer> server;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, context, IRpcTestServer::iid, server.ReleaseAndGetVoidAddress()), S_OK);
    return server;
  }

  static LONG PidOf(IRpcTestServer* server) {
    LONG pid = 0;
    EXPECT_EQ(server->get_ProcessId(&pid), S_OK);
    return pid;
  }

  // Starts the test client program with the arguments; its pid.
  static pid_t StartClient(std::vector<std::string> args) {
    args.insert(args.begin(), ZR_RPC_TEST_CLIENT);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    return pid;
  }

  static int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string runtime_;
  std::string previousRuntime_;
  std::optional<TemporaryRegistry> registry_;
};

}  // namespace zr::testing
