// Calls from another process into an object of a running windowed program: its user-interface
// thread's event loop serves them while the window is up, and while a modal alert is open; while
// the program is busy it refuses them, and a caller's own message filter sends them again.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "appframework/tests/apartment_probe.h"
#include "platform/com/activation.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/message_filter.h"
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

// A caller's filter: tries a busy callee again after 100 ms, for as long as the test's patience.
class RetryingFilter final : public zr::ComObject<IMessageFilter> {
 public:
  DWORD HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override { return SERVERCALL_ISHANDLED; }
  DWORD RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD rejectType) override {
    std::lock_guard lock(mutex);
    refusals.push_back({callee, rejectType});
    return tickCount < kPatienceMs ? 100 : 0xFFFFFFFF;
  }
  DWORD MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

  std::mutex mutex;
  std::vector<std::pair<HTASK, DWORD>> refusals;
};

TEST_F(ApartmentLoopTest, ABusyProgramRefusesCallsWhichACallersFilterSendsAgain) {
  zr::ComPtr<IDispatch> probe;
  ASSERT_EQ(
      CoCreateInstance(kProbeClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, probe.ReleaseAndGetVoidAddress()),
      S_OK);
  StateOnce(probe.Get(), [](LONG s) { return (s & kProbeWindowShown) != 0; });
  auto busyFor = [](IDispatch* target, LONG milliseconds) {
    VARIANT arg;
    arg.vt = VT_I4;
    arg.lVal = milliseconds;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    return target->Invoke(kProbeBusyFor, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  };
  DISPPARAMS none{};

  // A caller without a filter of its own gives up at once.
  ASSERT_EQ(busyFor(probe.Get(), 1000), S_OK);
  EXPECT_EQ(probe->Invoke(kProbeState, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            RPC_E_CALL_REJECTED);
  // Until the program is free again.
  for (DWORD start = GetTickCount(); GetTickCount() - start < kPatienceMs; Sleep(50)) {
    if (probe->Invoke(kProbeState, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr) == S_OK) break;
  }

  // A single-threaded caller whose filter retries gets through once the program is free.
  auto filter = zr::MakeObject<RetryingFilter>();
  std::thread([&] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    CoRegisterMessageFilter(filter.Get(), nullptr);
    zr::ComPtr<IDispatch> own;
    EXPECT_EQ(
        CoCreateInstance(kProbeClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, own.ReleaseAndGetVoidAddress()),
        S_OK);
    if (own) {
      EXPECT_EQ(busyFor(own.Get(), 1000), S_OK);
      VARIANT result;
      VariantInit(&result);
      EXPECT_EQ(own->Invoke(kProbeState, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
      EXPECT_EQ(result.vt, VT_I4);
    }
    own = nullptr;
    CoUninitialize();
  }).join();
  ASSERT_FALSE(filter->refusals.empty()) << "the call was refused while the program was busy";
  for (const auto& [callee, kind] : filter->refusals) {
    EXPECT_EQ(callee, 0u) << "a callee in another process";
    EXPECT_EQ(kind, static_cast<DWORD>(SERVERCALL_RETRYLATER));
  }

  VARIANT ignored;
  VariantInit(&ignored);
  probe->Invoke(kProbeQuit, IID_NULL, 0, DISPATCH_METHOD, &none, &ignored, nullptr, nullptr);
}

}  // namespace
