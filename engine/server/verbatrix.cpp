// The engine program's three modes.
#include "engine/server/verbatrix.h"

#include "engine/server/engine_locator.h"
#include "engine/server/engine_registration.h"
#include "engine/server/server_module.h"
#include "engine/server/server_switches.h"
#include "engine/server/translation_engine.h"
#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/paths.h"
#include "platform/rpc/local_server.h"

namespace {

// Once the endpoint is open the result is S_OK, even if a class object could not be registered;
// each registration's outcome only decides whether it is revoked later.
HRESULT RunServer() {
  HRESULT hr = zr::InitializeLocalServers();
  if (FAILED(hr)) return hr;
  DWORD cookie = 0, locatorCookie = 0;
  bool registered = false, locatorRegistered = false;
  {
    // The registration holds the class object; a failure leaves the server without activations.
    auto factory = zr::MakeObject<ServerClassFactory<TranslationEngine>>();
    // The flag is kept because the cookie has a meaning only after a successful registration.
    registered = SUCCEEDED(CoRegisterClassObject(CLSID_TranslationEngine, factory->Identity(), CLSCTX_LOCAL_SERVER,
                                                 REGCLS_MULTIPLEUSE, &cookie));
    auto locator = zr::MakeObject<ServerClassFactory<PlatformEngineLocator>>();
    locatorRegistered = SUCCEEDED(CoRegisterClassObject(CLSID_TranslationEngineLocator, locator->Identity(),
                                                        CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &locatorCookie));
  }
  // The block above has ended, so this function's own references to the factories are gone before
  // the loop starts.
  ServerModule::Instance().RunMessageLoop();
  // The class objects are revoked before the local-server support is shut down, undoing the
  // start-up steps in reverse.
  if (registered) CoRevokeClassObject(cookie);
  if (locatorRegistered) CoRevokeClassObject(locatorCookie);
  zr::ShutdownLocalServers();
  return S_OK;
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  // S_FALSE, meaning COM was already initialised on this thread, also counts as success and needs
  // its matching CoUninitialize; a failure must not be balanced. The chosen mode runs either way.
  HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // Set before the mode is chosen, since a server run enters the message loop on this same thread.
  ServerModule::Instance().SetMainThread();
  HRESULT result = S_OK;
  // A null command line is replaced by an empty string, so the parser never receives null.
  switch (ServerModeFromCommandLine(commandLine ? commandLine : "")) {
    case ServerMode::kRegister: result = RegisterServer(zr::ModulePath()); break;
    case ServerMode::kUnregister: result = UnregisterServer(zr::ModulePath()); break;
    case ServerMode::kRun: result = RunServer(); break;
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return result;
}
