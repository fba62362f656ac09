// Calls to a local server in another process: round trip of a short string, transfer of 1 MB, and
// the server's memory under 36 MB frames, also the translation engine's when it is built (under
// frames of a string and frames of empty strings).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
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

// Makes `callers` calls at once, each on a thread of its own in the multithreaded apartment, then
// gives the counters of what the process `pid` held at its peak and a moment later (`who`_peak_MB,
// `who`_held_MB). `call` answers whether its call went as expected; the count goes to `counted`.
void CallAtOnceAndMeasure(benchmark::State& state, int callers, const std::function<bool()>& call,
                          const std::string& counted, LONG pid, const std::string& who) {
  for (auto _ : state) {
    std::vector<std::thread> threads;
    std::atomic<int> count{0};
    for (int k = 0; k < callers; ++k)
      threads.emplace_back([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (call()) ++count;
        CoUninitialize();
      });
    for (auto& t : threads) t.join();
    state.counters[counted] = count.load();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  state.counters[who + "_peak_MB"] = StatusMegabytes(pid, "VmHWM");
  state.counters[who + "_held_MB"] = StatusMegabytes(pid, "VmRSS");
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
  zr::Bstr text = zr::Bstr::Adopt(SysAllocStringLen(nullptr, 18 * 1024 * 1024));
  CallAtOnceAndMeasure(
      state, static_cast<int>(state.range(0)),
      [&] {
        LONG length = 0;
        return FAILED(server->Length(text.Get(), &length));
      },
      "refused", pid, "server");
}
BENCHMARK(BM_LargeFramesAtOnce)->Arg(1)->Arg(4)->Iterations(1)->UseRealTime();

#ifdef ZR_VERBATRIX
// The process of the engine program started for this benchmark's runtime folder, or 0.
LONG EnginePid() {
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path() / "exe", error).string() != ZR_VERBATRIX) continue;
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    for (std::string setting; std::getline(in, setting, '\0');)
      if (setting == "XDG_RUNTIME_DIR=" + runtime) return std::stoi(entry.path().filename().string());
  }
  return 0;
}

// Registers and starts the engine program for this benchmark's runtime folder: its process, or 0
// (with the benchmark skipped) when it could not be started or found.
LONG StartEngine(benchmark::State& state, zr::ComPtr<IDispatch>& engine) {
  Server();  // the private registry and runtime folder
  if (std::system("\"" ZR_VERBATRIX "\" -RegServer") != 0) {
    state.SkipWithError("the engine did not register");
    return 0;
  }
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(u"Verbatrix.TranslationEngine", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, engine.ReleaseAndGetVoidAddress()))) {
    state.SkipWithError("the engine did not start");
    return 0;
  }
  const LONG pid = EnginePid();
  if (pid == 0) state.SkipWithError("the engine's process was not found");
  return pid;
}

// The same frames sent to the translation engine itself: `state.range(0)` callers at once, each
// calling a member the engine does not have with a 36 MB string, so that what is measured is the
// engine's reading and decoding of the frames (the call fails once they are decoded). A new
// engine process for each run; counters as above, and the engine's size before the calls.
void BM_EngineLargeFramesAtOnce(benchmark::State& state) {
  zr::ComPtr<IDispatch> engine;
  const LONG pid = StartEngine(state, engine);
  if (pid == 0) return;
  state.counters["engine_idle_MB"] = StatusMegabytes(pid, "VmRSS");
  zr::Bstr text = zr::Bstr::Adopt(SysAllocStringLen(nullptr, 18 * 1024 * 1024));
  CallAtOnceAndMeasure(
      state, static_cast<int>(state.range(0)),
      [&] {
        VARIANT arg;
        VariantInit(&arg);
        arg.vt = VT_BSTR;
        arg.bstrVal = text.Get();
        DISPPARAMS params{&arg, nullptr, 1, 0};
        return engine->Invoke(0x7FFF0001, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr) ==
               DISP_E_MEMBERNOTFOUND;
      },
      "decoded", pid, "engine");
}
BENCHMARK(BM_EngineLargeFramesAtOnce)->Arg(1)->Arg(4)->Iterations(1)->UseRealTime();

// Frames whose decoding takes far more memory than their bytes: `state.range(0)` callers at once,
// each sending 36 MB of empty strings (9 million, 4 bytes each on the wire, a block of 32 bytes
// or more and a slot of 8 once decoded) to a member the engine does not have. What decoding
// allocates is charged with the frames against the engine's budget, so that the engine refuses
// what would pass it; counters as above and how many calls were refused for memory.
void BM_EngineEmptyStringFramesAtOnce(benchmark::State& state) {
  zr::ComPtr<IDispatch> engine;
  const LONG pid = StartEngine(state, engine);
  if (pid == 0) return;
  state.counters["engine_idle_MB"] = StatusMegabytes(pid, "VmRSS");
  constexpr LONG kStrings = 9 * 1024 * 1024;
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, kStrings);
  auto* slots = static_cast<BSTR*>(strings->pvData);
  for (LONG i = 0; i < kStrings; ++i) slots[i] = SysAllocString(u"");
  std::atomic<int> refused{0};
  CallAtOnceAndMeasure(
      state, static_cast<int>(state.range(0)),
      [&] {
        VARIANT arg;
        VariantInit(&arg);
        arg.vt = VT_ARRAY | VT_BSTR;
        arg.parray = strings;
        DISPPARAMS params{&arg, nullptr, 1, 0};
        const HRESULT hr = engine->Invoke(0x7FFF0001, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        if (hr == E_OUTOFMEMORY) ++refused;
        return hr == DISP_E_MEMBERNOTFOUND;
      },
      "decoded", pid, "engine");
  state.counters["refused"] = refused.load();
  SafeArrayDestroy(strings);
}
BENCHMARK(BM_EngineEmptyStringFramesAtOnce)->Arg(1)->Arg(4)->Arg(10)->Iterations(1)->UseRealTime();
#endif

}  // namespace
