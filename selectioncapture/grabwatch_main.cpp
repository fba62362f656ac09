// The grabwatch program: the selection-capture server, a local COM server with no window.
#include <cstdio>
#include <string>

#include "engine/server/server_module.h"
#include "engine/server/server_switches.h"
#include "platform/com/activation.h"
#include "platform/kernel/paths.h"
#include "platform/rpc/local_server.h"
#include "selectioncapture/grabwatch_object.h"

namespace {

HRESULT RunServer() {
  HRESULT hr = zr::InitializeLocalServers();
  if (FAILED(hr)) return hr;
  DWORD cookie = 0;
  bool registered = false;
  {
    // The registration holds the class object; a failure leaves the server without activations.
    auto factory = zr::MakeObject<GrabwatchClassFactory>();
    registered = SUCCEEDED(
        CoRegisterClassObject(CLSID_Grabwatch, factory->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie));
  }
  ServerModule::Instance().RunMessageLoop();
  if (registered) CoRevokeClassObject(cookie);
  zr::ShutdownLocalServers();
  return S_OK;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string commandLine = CommandLineFromArguments(argc, argv);
  // Every call reaches the object on this one thread.
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ServerModule::Instance().SetMainThread();
  HRESULT result = S_OK;
  switch (ServerModeFromCommandLine(commandLine)) {
    case ServerMode::kRegister: result = RegisterGrabwatch(zr::ModulePath()); break;
    case ServerMode::kUnregister: result = UnregisterGrabwatch(zr::ModulePath()); break;
    case ServerMode::kRun: result = RunServer(); break;
  }
  if (SUCCEEDED(init)) CoUninitialize();
  if (FAILED(result)) {
    std::fprintf(stderr, "grabwatch: error: 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  return 0;
}
