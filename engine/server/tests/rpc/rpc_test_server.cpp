// The local server of the tests between processes: serves CLSID_RpcTestServer until its last
// object is released. With the word "sta" among its arguments its main thread, which registers
// the class object and runs the message loop, is a single-threaded apartment; else the process's
// multi-threaded apartment.
#include <cstring>

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/kernel/message_queue.h"
#include "platform/rpc/local_server.h"
#include "engine/server/tests/rpc/rpc_test_objects.h"

int main(int argc, char** argv) {
  using namespace zr::testing;
  bool singleThreaded = false;
  for (int i = 1; i < argc; ++i) singleThreaded = singleThreaded || std::strcmp(argv[i], "sta") == 0;
  CoInitializeEx(nullptr, singleThreaded ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED);
  g_serverThread = GetCurrentThreadId();
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before anyone posts to it
  g_onLastObject = [] {
    if (SUCCEEDED(CoSuspendClassObjects())) PostThreadMessageW(g_serverThread, WM_QUIT, 0, 0);
  };
  if (FAILED(zr::InitializeLocalServers())) return 2;
  DWORD cookie = 0;
  {
    auto factory = zr::MakeObject<zr::ClassFactory<TestServerObject>>();
    if (FAILED(CoRegisterClassObject(CLSID_RpcTestServer, factory->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                     &cookie)))
      return 3;
  }
  for (;;) {
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) zr::DispatchApartmentMessage(msg);
    // A client holding the class object may have made an object after the quit was posted.
    if (g_liveObjects.load() == 0) break;
    CoResumeClassObjects();
  }
  CoRevokeClassObject(cookie);
  zr::ShutdownLocalServers();
  CoUninitialize();
  return 0;
}
