// An in-process server library for the activation tests: one class, loaded through InprocServer32.
#include <atomic>

#include "platform/com/class_factory.h"
#include "platform/com/tests/test_server.h"

namespace {

// Both counters are shared by the whole library and read by DllCanUnloadNow: this one follows live
// Greeter objects, the other is handed to the class factory.
std::atomic<LONG> g_objects{0};
std::atomic<LONG> g_locks{0};

class Greeter : public zr::ComObject<ITestGreeter> {
 public:
  Greeter() { ++g_objects; }
  ~Greeter() override { --g_objects; }
  int Greet() override { return 42; }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(clsid, CLSID_TestGreeterLibrary)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new zr::ClassFactory<Greeter>(&g_locks);
  HRESULT hr = factory->QueryInterface(riid, ppv);
  // Drops the reference from new. After a successful query the caller's reference keeps the
  // factory alive; after a failed one this frees it.
  factory->Release();
  return hr;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}
