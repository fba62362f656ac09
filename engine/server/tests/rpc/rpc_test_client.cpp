// A client of the tests between processes. Modes:
//   hang                 creates a server object and waits in a call that lasts three seconds
//   stress THREADS CALLS each thread creates its own server object and echoes CALLS strings
//   rot PATH             finds the object registered under the test class and file PATH and echoes
//   active               finds the active object of the test class and echoes
// Exits 0 when everything answered as expected.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/local_server.h"
#include "platform/rpc/running_object_table.h"
#include "engine/server/tests/rpc/rpc_test_objects.h"

using namespace zr::testing;

namespace {

// Reports a failure on standard error, for the test's log.
bool Check(HRESULT hr, const char* what) {
  if (FAILED(hr)) std::fprintf(stderr, "rpc_test_client %d: %s: 0x%08X\n", ::getpid(), what, static_cast<unsigned>(hr));
  return SUCCEEDED(hr);
}

zr::ComPtr<IRpcTestServer> Create() {
  CLSID clsid{};
  zr::ComPtr<IRpcTestServer> server;
  if (Check(CLSIDFromProgID(kRpcTestProgId, &clsid), "CLSIDFromProgID"))
    Check(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IRpcTestServer::iid, server.ReleaseAndGetVoidAddress()),
          "CoCreateInstance");
  return server;
}

bool EchoMatches(IRpcTestServer* server, const std::u16string& text) {
  zr::Bstr in(text), out;
  HRESULT hr = server->Echo(in.Get(), out.ReleaseAndGetAddressOf());
  return Check(hr, "Echo") && out.Text() == text;
}

bool EchoFound(IUnknown* found) {
  zr::ComPtr<IRpcTestServer> server = zr::QueryAs<IRpcTestServer>(found);
  return server && EchoMatches(server.Get(), u"found");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(zr::InitializeLocalServers())) return 3;
  std::string mode = argv[1];
  bool ok = false;
  if (mode == "hang") {
    zr::ComPtr<IRpcTestServer> server = Create();
    ok = server && SUCCEEDED(server->Pause(3000));
  } else if (mode == "stress" && argc == 4) {
    int threads = std::atoi(argv[2]), calls = std::atoi(argv[3]);
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        zr::ComPtr<IRpcTestServer> server = Create();
        if (!server) {
          ++failures;
          return;
        }
        for (int k = 0; k < calls; ++k) {
          std::string text = std::to_string(::getpid()) + "/" + std::to_string(t) + "/" + std::to_string(k);
          if (!EchoMatches(server.Get(), zr::Utf8ToUtf16(text))) ++failures;
        }
      });
    }
    for (auto& w : workers) w.join();
    ok = failures.load() == 0;
  } else if (mode == "rot" && argc == 3) {
    zr::ComPtr<IMoniker> cls, file, name;
    zr::ComPtr<IRunningObjectTable> table;
    zr::ComPtr<IUnknown> found;
    ok = SUCCEEDED(CreateClassMoniker(CLSID_RpcTestServer, cls.ReleaseAndGetAddressOf())) &&
         SUCCEEDED(CreateFileMoniker(zr::Utf8ToUtf16(argv[2]).c_str(), file.ReleaseAndGetAddressOf())) &&
         SUCCEEDED(cls->ComposeWith(file.Get(), FALSE, name.ReleaseAndGetAddressOf())) &&
         SUCCEEDED(GetRunningObjectTable(0, table.ReleaseAndGetAddressOf())) && table->IsRunning(name.Get()) == S_OK &&
         SUCCEEDED(table->GetObject(name.Get(), found.ReleaseAndGetAddressOf())) && EchoFound(found.Get());
  } else if (mode == "active") {
    zr::ComPtr<IUnknown> found;
    ok = SUCCEEDED(GetActiveObject(CLSID_RpcTestServer, nullptr, found.ReleaseAndGetAddressOf())) &&
         EchoFound(found.Get());
  }
  zr::ShutdownLocalServers();
  return ok ? 0 : 1;
}
