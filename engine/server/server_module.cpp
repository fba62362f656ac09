// The module lock count and the quit of the server run.
#include "engine/server/server_module.h"

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/synchronization.h"
#include "platform/rpc/local_server.h"

ServerModule& ServerModule::Instance() {
  static ServerModule module;
  return module;
}

void ServerModule::SetMainThread() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  mainThread_.store(GetCurrentThreadId());
}

LONG ServerModule::Lock() {
  std::lock_guard<std::mutex> hold(mutex_);
  return LockHeld();
}

// Lock and LockUnlessEnded both come here with mutex_ held; it is not recursive, so
// LockUnlessEnded must not call Lock.
LONG ServerModule::LockHeld() {
  LONG count = locks_.fetch_add(1) + 1;
  // suspended_ clears only when the resume succeeds, so after a failure the next rise from 0 to 1
  // tries again.
  if (count == 1 && suspended_ && SUCCEEDED(CoResumeClassObjects())) suspended_ = false;
  return count;
}

LONG ServerModule::Unlock() {
  std::lock_guard<std::mutex> hold(mutex_);
  LONG left = locks_.fetch_sub(1) - 1;
  if (left == 0) PostQuitHeld();
  return left;
}

void ServerModule::PostQuitHeld() {
  if (FAILED(CoSuspendClassObjects())) return;
  suspended_ = true;
  PostThreadMessageW(mainThread_.load(), WM_QUIT, 0, 0);
}

void ServerModule::EndIfUnused() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (locks_.load() == 0 && !ended_) PostQuitHeld();
}

void ServerModule::BeginRun() {
  std::lock_guard<std::mutex> hold(mutex_);
  ended_ = false;
}

// The count is tested and ended_ set under the mutex LockUnlessEnded also takes: a creation either
// counts first and keeps the run going, or finds ended_ set and is refused.
bool ServerModule::EndRun() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (locks_.load() > 0) return false;
  ended_ = true;
  return true;
}

bool ServerModule::LockUnlessEnded() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (ended_) return false;
  LockHeld();
  return true;
}

void ServerModule::RunMessageLoop(DWORD firstClientLimitMs) {
  BeginRun();
  // A client that goes without leaving a lock (killed after taking the class object, or before
  // it reached this process at all) would otherwise leave the server running for no one.
  zr::SetConnectionClosedHandler([this] { EndIfUnused(); });
  const DWORD started = GetTickCount();
  bool waitingForFirstClient = firstClientLimitMs != INFINITE;
  MSG msg;
  for (;;) {
    if (waitingForFirstClient) {
      // Unsigned subtraction stays right when the tick count wraps: started at 0xFFFFFFF0 and read
      // at 0x10, it gives 32 ms.
      const DWORD waited = GetTickCount() - started;
      if (waited >= firstClientLimitMs || locks_.load() > 0) {
        waitingForFirstClient = false;
        // Posts the quit only if the count is 0, for GetMessageW below to read; with a lock held
        // it does nothing.
        EndIfUnused();
      } else if (MsgWaitForMultipleObjects(0, nullptr, FALSE, firstClientLimitMs - waited, QS_ALLINPUT) ==
                 WAIT_TIMEOUT) {
        continue;
      }
    }
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got > 0) {
      zr::DispatchApartmentMessage(msg);
      continue;
    }
    // 0 means WM_QUIT, which ends the loop only if EndRun agrees; -1 is an error and leaves
    // without asking EndRun.
    if (got < 0 || EndRun()) break;
  }
  zr::SetConnectionClosedHandler({});
}
