// Tests of the verbatrix program as the engine's local server: activation from another process,
// calls through the engine's interfaces, and the server's exit once nothing holds it.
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

namespace {

// Runs a program with the arguments; its exit status, and its standard output and error in
// *output when given (-1 when it did not exit normally).
int RunProgram(std::vector<std::string> argv, std::string* output = nullptr) {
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
  std::string text;
  char buffer[256];
  for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipeFds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  if (output) *output = text;
  return WEXITSTATUS(status);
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

std::u16string Text(BSTR value) { return value ? std::u16string(value, SysStringLen(value)) : std::u16string(); }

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

TEST_F(VerbatrixServerTest, ServesTheEngineAndExitsAfterTheLastRelease) {
  zr::ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);

  BSTR version = nullptr;
  ASSERT_EQ(engine->get_LongVersionString(&version), S_OK);
  EXPECT_EQ(Text(version), u"Verbatrix [8.0.6.1208]");
  SysFreeString(version);
  zr::ComPtr<ITranslationEngine3> engine3;
  ASSERT_EQ(engine.As(&engine3), S_OK);
  IDispatch* clone = nullptr;
  EXPECT_EQ(engine3->ShallowClone(&clone), E_NOTIMPL);

  engine3 = nullptr;
  engine = nullptr;
  EXPECT_TRUE(Within(5, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

TEST_F(VerbatrixServerTest, OneServerServesEveryEngineAndStaysWhileAnyIsHeld) {
  zr::ComPtr<ITranslationEngine2> first = CreateEngine();
  zr::ComPtr<ITranslationEngine2> second = CreateEngine();
  ASSERT_TRUE(first && second);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);

  first = nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(zr::rpc::ProcessExists(servers[0]));
  BSTR name = nullptr;
  ASSERT_EQ(second->get_TargetLanguageName(&name), S_OK);
  EXPECT_EQ(Text(name), u"Japanese");
  SysFreeString(name);

  second = nullptr;
  EXPECT_TRUE(Within(5, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

TEST_F(VerbatrixServerTest, AServerLockKeepsTheServerUpWithoutAnyEngine) {
  zr::ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_TranslationEngine, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(factory.GetAddressOf())),
            S_OK);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);
  {
    zr::ComPtr<ITranslationEngine2> engine;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITranslationEngine2, reinterpret_cast<void**>(engine.GetAddressOf())),
              S_OK);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(zr::rpc::ProcessExists(servers[0]));

  // The server quits as this call ends; its answer may be lost when the server closes its
  // connections before the reply is written.
  HRESULT unlocked = factory->LockServer(FALSE);
  EXPECT_TRUE(unlocked == S_OK || unlocked == RPC_E_SERVER_DIED) << std::hex << unlocked;
  factory = nullptr;
  EXPECT_TRUE(Within(5, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

TEST_F(VerbatrixServerTest, AProgramPathWithABlankIsStartedAsOneWord) {
  std::filesystem::path folder = std::filesystem::path(runtime_) / "my engine" / "bin";
  std::filesystem::create_directories(folder);
  std::filesystem::path program = folder / "verbatrix";
  std::filesystem::copy_file(ZR_VERBATRIX, program);
  ASSERT_EQ(RunProgram({program.string(), "-RegServer"}), 0);

  zr::ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);
  char started[4096] = {};
  std::string link = "/proc/" + std::to_string(servers[0]) + "/exe";
  ASSERT_GT(readlink(link.c_str(), started, sizeof started - 1), 0);
  EXPECT_EQ(std::string(started), program.string());
}

#ifdef ZR_ZCOM
TEST_F(VerbatrixServerTest, ZcomCallsTheEngineFromAnotherProcess) {
  // zcom reaches the object through its IDispatch, which is that of ITranslationEngine3; the call
  // crosses to the server and its E_NOTIMPL comes back.
  std::string output;
  EXPECT_EQ(RunProgram({ZR_ZCOM, "call", "Verbatrix.TranslationEngine.8", "ShallowClone"}, &output), 1);
  EXPECT_EQ(output, "zcom: error: ShallowClone failed: 0x80004001\n");
  // zcom has released its engine and exited; the server follows.
  EXPECT_TRUE(Within(5, [&] { return ServerPids().empty(); }));
}
#endif

}  // namespace
