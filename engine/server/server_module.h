// The engine program's module object: the count of live engine objects and server locks, and the
// end of the server run when that count falls to zero.
#pragma once

#include <atomic>

#include "platform/com/class_factory.h"
#include "platform/kernel/types.h"

// One per process (Instance()). Lock and Unlock may come from any thread at once; they use atomic
// operations only.
class ServerModule {
 public:
  static ServerModule& Instance();

  // Remembers the calling thread as the one that runs the message loop and gives it its message
  // queue, so that a quit posted before the loop starts is not lost.
  void SetMainThread();
  DWORD MainThreadId() const { return mainThread_.load(); }

  // Called by the constructor of every engine object handed to a client and by
  // IClassFactory::LockServer(TRUE). Returns the new count.
  LONG Lock();
  // Called by each destructor and by LockServer(FALSE). When the count reaches 0 the class objects
  // are hidden from other processes (CoSuspendClassObjects) and, only if that succeeded, WM_QUIT is
  // posted to the main thread. Returns the new count.
  LONG Unlock();
  LONG LockCount() const { return locks_.load(); }

 private:
  std::atomic<LONG> locks_{0};
  std::atomic<DWORD> mainThread_{0};
};

// The class object of an engine class T: creates T (whose constructor takes its own module lock)
// and counts LockServer calls as module locks.
template <class T>
class ServerClassFactory : public zr::ClassFactory<T> {
 public:
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ServerModule::Instance().Lock();
    else
      ServerModule::Instance().Unlock();
    return S_OK;
  }
};
