// Wake-ups of the loops that serve single-threaded apartments.
#include "platform/com/apartment_wake.h"

#include <mutex>
#include <unordered_map>

#include "platform/com/marshal.h"
#include "platform/kernel/threads.h"

namespace zr {
namespace {

// Wake-ups by thread. A wake-up runs with the lock held, so that removing one waits for the
// posting threads that are running it.
std::mutex g_wakeUpMutex;
std::unordered_map<DWORD, std::function<void()>>& WakeUps() {
  static auto* wakeUps = new std::unordered_map<DWORD, std::function<void()>>;  // outlives threads
  return *wakeUps;
}

}  // namespace

void SetApartmentWakeUp(std::function<void()> wakeUp) {
  std::lock_guard<std::mutex> lock(g_wakeUpMutex);
  if (wakeUp)
    WakeUps()[GetCurrentThreadId()] = std::move(wakeUp);
  else
    WakeUps().erase(GetCurrentThreadId());
}

void WakeApartment(DWORD owner) {
  std::lock_guard<std::mutex> lock(g_wakeUpMutex);
  auto found = WakeUps().find(owner);
  if (found != WakeUps().end()) found->second();
}

int ServeApartmentCalls() {
  int served = 0;
  MSG msg;
  // Looked at before it is taken: a pending WM_QUIT comes through any filter and must stay.
  while (PeekMessageW(&msg, nullptr, WM_ZR_APARTMENT_CALL, WM_ZR_APARTMENT_CALL, PM_NOREMOVE) &&
         msg.message == WM_ZR_APARTMENT_CALL) {
    PeekMessageW(&msg, nullptr, WM_ZR_APARTMENT_CALL, WM_ZR_APARTMENT_CALL, PM_REMOVE);
    DispatchApartmentMessage(msg);
    ++served;
  }
  return served;
}

}  // namespace zr
