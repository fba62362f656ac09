// Calls to a local server in another process: round trip of a short string, transfer of 1 MB, and
// the server's memory under 36 MB frames.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/local_server.h"
#include "engine/server/tests/rpc/rpc_test_objects.h"

namespace {

void SetClassesRootValue(const std::u16string& path, const std::u16string& value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * 2));
  RegCloseKey(key);
}

// The test server started in a private registry and runtime folder, for the whole program.
class ServerUnderTest {
 public:
  ServerUnderTest() {
    char pattern[] = "/tmp/zr-rpc-bench-XXXXXX";
    runtime_ = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    registry_.emplace();
    OLECHAR clsid[39];
    StringFromGUID2(zr::testing::CLSID_RpcTestServer, clsid, 39);
    std::u16string command = u"\"";  // the program's path, quoted
    command += zr::Utf8ToUtf16(ZR_RPC_TEST_SERVER);
    command += u'"';
    SetClassesRootValue(u"CLSID\\" + std::u16string(clsid) + u"\\LocalServer32", command);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    zr::InitializeLocalServers();
    CoCreateInstance(zr::testing::CLSID_RpcTestServer, nullptr, CLSCTX_LOCAL_SERVER, IRpcTestServer::iid,
                     server_.ReleaseAndGetVoidAddress());
  }
  ~ServerUnderTest() {
    server_ = nullptr;  // the server exits after its last object
    zr::ShutdownLocalServers();
    registry_.reset();
    // A server that is leaving may remove its socket while the folder is emptied.
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }
  IRpcTestServer* get() { return server_.Get(); }

 private:
  std::string runtime_;
  std::optional<zr::TemporaryRegistry> registry_;
  zr::ComPtr<IRpcTestServer> server_;
};

ServerUnderTest& Server() {
  static ServerUnderTest server;
  return server;
}

// One Echo of a 5-character string: request and reply through the server's call pool.
void BM_RoundTripShortString(benchmark::State& state) {
  IRpcTestServer* server = Server().get();
  if (!server) return state.SkipWithError("no server");
  zr::Bstr text(u"hello");
  for (auto _ : state) {
    zr::Bstr answer;
    server->Echo(text.Get(), answer.ReleaseAndGetAddressOf());
  }
}
BENCHMARK(BM_RoundTripShortString)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// A 1 MB string sent to the server, which answers its length.
void BM_TransferMegabyteString(benchmark::State& state) {
  IRpcTestServer* server = Server().get();
  if (!server) return state.SkipWithError("no server");
  zr::Bstr text = zr::Bstr::Adopt(SysAllocStringLen(nullptr, 512 * 1024));
  for (auto _ : state) {
    LONG length = 0;
    server->Length(text.Get(), &length);
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SysStringByteLen(text.Get()));
}
BENCHMARK(BM_TransferMegabyteString)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// A field of /proc/PID/status in megabytes ("VmHWM": the peak resident size; "VmRSS": now).
double StatusMegabytes(LONG pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0;
}

// The server's memory while it receives large frames: `state.range(0)` callers at once, each
// sending a 36 MB string (the server answers its length). Counters: the server's peak resident
// size and what it still holds a moment after the calls. Run alone (--benchmark_filter=LargeFrames)
// so that the peak is this benchmark's.
void BM_LargeFramesAtOnce(benchmark::State& state) {
  IRpcTestServer* server = Server().get();
  if (!server) return state.SkipWithError("no server");
  LONG pid = 0;
  server->get_ProcessId(&pid);
  const int callers = static_cast<int>(state.range(0));
  zr::Bstr text = zr::Bstr::Adopt(SysAllocStringLen(nullptr, 18 * 1024 * 1024));
  for (auto _ : state) {
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int k = 0; k < callers; ++k)
      threads.emplace_back([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        LONG length = 0;
        if (FAILED(server->Length(text.Get(), &length))) ++failed;
        CoUninitialize();
      });
    for (auto& t : threads) t.join();
    state.counters["refused"] = failed.load();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  state.counters["server_peak_MB"] = StatusMegabytes(pid, "VmHWM");
  state.counters["server_held_MB"] = StatusMegabytes(pid, "VmRSS");
}
BENCHMARK(BM_LargeFramesAtOnce)->Arg(1)->Arg(4)->Iterations(1)->UseRealTime();

}  // namespace
