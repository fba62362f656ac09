// The local server of the tests between processes: serves CLSID_RpcTestServer until its last
// object is released.
#include <cstdio>

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/kernel/message_queue.h"
#include "platform/rpc/local_server.h"
#include "platform/rpc/tests/rpc_test_objects.h"

namespace {
DWORD g_mainThread = 0;
}

int main() {
  using namespace zr::testing;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  g_mainThread = GetCurrentThreadId();
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before anyone posts to it
  g_onLastObject = [] {
    if (SUCCEEDED(CoSuspendClassObjects())) PostThreadMessageW(g_mainThread, WM_QUIT, 0, 0);
  };
  if (FAILED(zr::InitializeLocalServers())) return 2;
  DWORD cookie = 0;
  {
    auto factory = zr::MakeObject<zr::ClassFactory<TestServerObject>>();
    if (FAILED(CoRegisterClassObject(CLSID_RpcTestServer, factory->Identity(), CLSCTX_LOCAL_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookie)))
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
