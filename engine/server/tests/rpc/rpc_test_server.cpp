// The local server of the tests between processes: serves CLSID_RpcTestServer until its last
// object is released. With the word "sta" among its arguments its main thread, which registers
// the class object and runs the message loop, is a single-threaded apartment; else the process's
// multi-threaded apartment.
#include <cstring>
#include <mutex>

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/kernel/message_queue.h"
#include "platform/rpc/local_server.h"
#include "engine/server/tests/rpc/rpc_test_objects.h"

namespace {

// Decides, with the objects' making, when the server ends: once it has decided, a client that
// still holds the class object is told the server is stopping (and activates a new one) instead
// of getting an object from a process that is about to exit.
std::mutex g_endMutex;
bool g_ended = false;

class EndingAwareFactory final : public zr::ComObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    std::lock_guard hold(g_endMutex);
    if (g_ended) {
      if (ppv) *ppv = nullptr;
      return CO_E_SERVER_STOPPING;
    }
    return plain_->CreateInstance(outer, riid, ppv);
  }
  HRESULT LockServer(BOOL lock) override { return plain_->LockServer(lock); }

 private:
  zr::ComPtr<zr::ClassFactory<zr::testing::TestServerObject>> plain_ =
      zr::MakeObject<zr::ClassFactory<zr::testing::TestServerObject>>();
};

// True once the server has no object left and has decided to end.
bool EndWhenUnused() {
  std::lock_guard hold(g_endMutex);
  g_ended = zr::testing::g_liveObjects.load() == 0;
  return g_ended;
}

}  // namespace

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
    auto factory = zr::MakeObject<EndingAwareFactory>();
    if (FAILED(CoRegisterClassObject(CLSID_RpcTestServer, factory->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                     &cookie)))
      return 3;
  }
  for (;;) {
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) zr::DispatchApartmentMessage(msg);
    // A client holding the class object may have made an object after the quit was posted.
    if (EndWhenUnused()) break;
    CoResumeClassObjects();
  }
  CoRevokeClassObject(cookie);
  zr::ShutdownLocalServers();
  CoUninitialize();
  return 0;
}
