// The module lock count and the quit of the server run.
#include "engine/server/server_module.h"

#include "platform/com/activation.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/threads.h"

ServerModule& ServerModule::Instance() {
  static ServerModule module;
  return module;
}

void ServerModule::SetMainThread() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  mainThread_.store(GetCurrentThreadId());
}

LONG ServerModule::Lock() { return locks_.fetch_add(1) + 1; }

LONG ServerModule::Unlock() {
  LONG left = locks_.fetch_sub(1) - 1;
  if (left == 0 && SUCCEEDED(CoSuspendClassObjects())) PostThreadMessageW(mainThread_.load(), WM_QUIT, 0, 0);
  return left;
}
