// A single-threaded apartment served by a loop of its own: woken by each posted call, never polling.
#include "platform/com/apartment_wake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unique_handle.h"

namespace {

// An apartment thread whose loop sleeps on a plain event (as a toolkit's loop sleeps on its own
// sources) and serves the apartment only when its wake-up sets that event.
class WokenApartment {
 public:
  WokenApartment() {
    thread_ = std::thread([this] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      PostQuitMessage(3);  // the thread's own loop's message: serving must leave it
      zr::SetApartmentWakeUp([this] {
        ++wakeUps_;
        SetEvent(wake_.Get());
      });
      owner_ = GetCurrentThreadId();
      while (!stop_) {
        WaitForSingleObject(wake_.Get(), INFINITE);
        served_ += zr::ServeApartmentCalls();
      }
      zr::SetApartmentWakeUp(nullptr);
      MSG msg;
      quitKept_ = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT && msg.wParam == 3;
      CoUninitialize();
    });
    while (!owner_) Sleep(1);
  }
  ~WokenApartment() { Stop(); }

  void Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    SetEvent(wake_.Get());
    thread_.join();
  }

  DWORD owner() const { return owner_; }
  int wakeUps() const { return wakeUps_; }
  int served() const { return served_; }
  bool quitKept() const { return quitKept_; }

 private:
  zr::UniqueHandle wake_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  std::atomic<DWORD> owner_{0};
  std::atomic<bool> stop_{false};
  std::atomic<int> wakeUps_{0};
  std::atomic<int> served_{0};
  std::atomic<bool> quitKept_{false};
  std::thread thread_;
};

TEST(ApartmentWakeUp, CallsFromOtherThreadsRunOnTheOwnerAndTheLoopKeepsItsQuit) {
  WokenApartment apartment;
  constexpr int kCallers = 4;
  std::vector<std::thread> callers;
  std::atomic<int> onOwner{0};
  for (int i = 0; i < kCallers; ++i) {
    callers.emplace_back([&] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      HRESULT hr = zr::RunInApartment(apartment.owner(), [&] {
        if (GetCurrentThreadId() == apartment.owner()) ++onOwner;
        return S_OK;
      });
      EXPECT_EQ(hr, S_OK);
      CoUninitialize();
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(onOwner.load(), kCallers);
  EXPECT_GE(apartment.wakeUps(), 1);
  // The loop adds up what one serving ran after those calls have answered: count once it ended.
  apartment.Stop();
  EXPECT_EQ(apartment.served(), kCallers);
  EXPECT_TRUE(apartment.quitKept());
}

TEST(ApartmentWakeUp, AThreadWithoutWakeUpIsNotWokenAndServingAnEmptyQueueRunsNothing) {
  zr::WakeApartment(GetCurrentThreadId());  // nothing set: nothing happens
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  EXPECT_EQ(zr::ServeApartmentCalls(), 0);
  std::atomic<int> woken{0};
  zr::SetApartmentWakeUp([&] { ++woken; });
  zr::WakeApartment(GetCurrentThreadId());
  zr::SetApartmentWakeUp(nullptr);
  zr::WakeApartment(GetCurrentThreadId());
  EXPECT_EQ(woken.load(), 1);
  CoUninitialize();
}

}  // namespace
