// Calls from another process into an object of a running windowed program: its user-interface
// thread's event loop serves them while the window is up, and while a modal alert is open.
#include <gtest/gtest.h>

#include <string>

#include "appframework/tests/apartment_probe.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/kernel/synchronization.h"
#include "platform/registry/registrar.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/local_server.h"
#include "platform/ui/tests/scoped_runtime_folder.h"

namespace {

constexpr const char* kScript = R"(HKCR
{
  NoRemove CLSID
  {
    ForceRemove {6B0E3C52-8A17-4F2D-9E44-7C1D2A5B9F03} = s 'Apartment probe'
    {
      LocalServer32 = s '%MODULE%'
    }
  }
}
)";

// Waits long enough for a window manager under a loaded machine.
constexpr int kPatienceMs = 30000;

class ApartmentLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_EQ(zr::InitializeLocalServers(), S_OK);
    // A loop that never serves the call makes it fail here instead of hanging.
    zr::SetCallTimeout(kPatienceMs);
    std::string error;
    ASSERT_EQ(zr::Registrar(ZR_APARTMENT_PROBE_SERVER).Register(kScript, &error), ERROR_SUCCESS) << error;
  }
  void TearDown() override {
    zr::ShutdownLocalServers();
    CoUninitialize();
  }

  LONG Call(IDispatch* probe, DISPID id) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{};
    EXPECT_EQ(probe->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK) << id;
    return result.vt == VT_I4 ? result.lVal : -1;
  }

  // The probe's state once `wanted` holds of it (or the last one seen when time runs out).
  LONG StateOnce(IDispatch* probe, bool (*wanted)(LONG)) {
    LONG state = -1;
    for (DWORD start = GetTickCount(); GetTickCount() - start < kPatienceMs; Sleep(20)) {
      state = Call(probe, kProbeState);
      if (wanted(state)) break;
    }
    return state;
  }

  zr::TemporaryRegistry registry_;
  ScopedRuntimeFolder runtime_;
};

TEST_F(ApartmentLoopTest, CallsRunOnTheWindowThreadWhileTheWindowAndAModalAlertAreUp) {
  zr::ComPtr<IDispatch> probe;
  ASSERT_EQ(
      CoCreateInstance(kProbeClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, probe.ReleaseAndGetVoidAddress()),
      S_OK);

  LONG state = StateOnce(probe.Get(), [](LONG s) { return (s & kProbeWindowShown) != 0; });
  EXPECT_EQ(state, kProbeOnUiThread | kProbeWindowShown);

  Call(probe.Get(), kProbeOpenAlert);
  state = StateOnce(probe.Get(), [](LONG s) { return (s & kProbeAlertOpen) != 0; });
  EXPECT_EQ(state, kProbeOnUiThread | kProbeWindowShown | kProbeAlertOpen) << "served inside the alert's loop";

  Call(probe.Get(), kProbeCloseAlert);
  state = StateOnce(probe.Get(), [](LONG s) { return (s & kProbeAlertOpen) == 0; });
  EXPECT_EQ(state, kProbeOnUiThread | kProbeWindowShown);

  // The probe may close its connections before its answer to Quit goes out: either is fine.
  VARIANT ignored;
  VariantInit(&ignored);
  DISPPARAMS none{};
  const HRESULT quit = probe->Invoke(kProbeQuit, IID_NULL, 0, DISPATCH_METHOD, &none, &ignored, nullptr, nullptr);
  EXPECT_TRUE(quit == S_OK || quit == RPC_E_SERVER_DIED || quit == RPC_E_DISCONNECTED) << std::hex << quit;
}

}  // namespace
