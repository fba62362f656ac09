// The wordferry program: the user-dictionary converter, a local COM server with no window.
#include <cstdio>
#include <string>

#include "engine/server/server_module.h"
#include "engine/server/server_switches.h"
#include "engine/userdict/ud_entry.h"
#include "platform/com/activation.h"
#include "platform/kernel/paths.h"
#include "platform/rpc/local_server.h"
#include "udconverter/converter_object.h"

namespace {

HRESULT RunServer() {
  HRESULT hr = zr::InitializeLocalServers();
  if (FAILED(hr)) return hr;
  DWORD cookie = 0;
  bool registered = false;
  {
    // The registration holds the class object; a failure leaves the server without activations.
    auto factory = zr::MakeObject<ConverterClassFactory>();
    registered = SUCCEEDED(
        CoRegisterClassObject(CLSID_Wordferry, factory->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie));
  }
  ServerModule::Instance().RunMessageLoop();
  if (registered) CoRevokeClassObject(cookie);
  zr::ShutdownLocalServers();
  return S_OK;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string commandLine = CommandLineFromArguments(argc, argv);
  // Old dictionaries stored unused semantic slots as "automatic".
  AllowAutomaticInUnusedSemanticSlots(true);
  // Every call reaches the converter on this one thread.
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ServerModule::Instance().SetMainThread();
  HRESULT result = S_OK;
  switch (ServerModeFromCommandLine(commandLine)) {
    case ServerMode::kRegister: result = RegisterConverter(zr::ModulePath()); break;
    case ServerMode::kUnregister: result = UnregisterConverter(zr::ModulePath()); break;
    case ServerMode::kRun: result = RunServer(); break;
  }
  if (SUCCEEDED(init)) CoUninitialize();
  if (FAILED(result)) {
    std::fprintf(stderr, "wordferry: error: 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  return 0;
}
