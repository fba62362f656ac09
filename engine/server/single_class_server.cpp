// The run of a windowless local server program that serves one class.
#include "engine/server/single_class_server.h"

#include <cstdio>

#include "engine/server/server_module.h"
#include "engine/server/server_switches.h"
#include "platform/com/activation.h"
#include "platform/kernel/paths.h"
#include "platform/rpc/local_server.h"

namespace {

HRESULT Serve(const SingleClassServer& server) {
  HRESULT hr = zr::InitializeLocalServers();
  if (FAILED(hr)) return hr;
  DWORD cookie = 0;
  bool registered = false;
  {
    // The registration holds the class object; a failure leaves the server without activations.
    zr::ComPtr<IUnknown> classObject = server.makeClassObject();
    registered = SUCCEEDED(
        CoRegisterClassObject(server.classId, classObject.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie));
  }
  ServerModule::Instance().RunMessageLoop();
  if (registered) CoRevokeClassObject(cookie);
  zr::ShutdownLocalServers();
  return S_OK;
}

}  // namespace

int RunSingleClassServer(const SingleClassServer& server, int argc, char** argv) {
  const std::string commandLine = CommandLineFromArguments(argc, argv);
  // Every call reaches the class's objects on this one thread.
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ServerModule::Instance().SetMainThread();
  HRESULT result = S_OK;
  switch (ServerModeFromCommandLine(commandLine)) {
    case ServerMode::kRegister: result = server.registerServer(zr::ModulePath()); break;
    case ServerMode::kUnregister: result = server.unregisterServer(zr::ModulePath()); break;
    case ServerMode::kRun: result = Serve(server); break;
  }
  if (SUCCEEDED(init)) CoUninitialize();
  if (FAILED(result)) {
    std::fprintf(stderr, "%s: error: 0x%08X\n", server.programName, static_cast<unsigned>(result));
    return 1;
  }
  return 0;
}
