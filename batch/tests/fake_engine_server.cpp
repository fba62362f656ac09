// batch_fake_engine: the local server of the fake engine of the batch tests. Started by
// activation with -Embedding, it serves the fake engine's class until its last object goes.
#include <cstring>

#include "batch/tests/fake_engine.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/marshal.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/threads.h"
#include "platform/rpc/local_server.h"

namespace {

std::atomic<DWORD> g_mainThread{0};

}  // namespace

int main() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  g_mainThread = GetCurrentThreadId();
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  fake_engine::g_onLastObject = [] {
    if (SUCCEEDED(CoSuspendClassObjects())) PostThreadMessageW(g_mainThread, WM_QUIT, 0, 0);
  };
  zr::SetConnectionClosedHandler([] {
    if (fake_engine::g_liveObjects.load() == 0 && SUCCEEDED(CoSuspendClassObjects()))
      PostThreadMessageW(g_mainThread, WM_QUIT, 0, 0);
  });
  if (FAILED(zr::InitializeLocalServers())) return 2;
  DWORD cookie = 0;
  {
    auto factory = zr::MakeObject<zr::ClassFactory<fake_engine::FakeEngine>>();
    if (FAILED(CoRegisterClassObject(fake_engine::CLSID_FakeEngine, factory->Identity(), CLSCTX_LOCAL_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookie)))
      return 3;
  }
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) zr::DispatchApartmentMessage(msg);
  CoRevokeClassObject(cookie);
  zr::ShutdownLocalServers();
  CoUninitialize();
  return 0;
}
