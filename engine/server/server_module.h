// The engine program's module object: the count of live engine objects and server locks, and the
// end of the server run when that count falls to zero.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/com/class_factory.h"
#include "platform/kernel/types.h"

// One per process (Instance()). Every member may be called from any thread at once; the changes
// of the count and of the run's state are made under one lock.
//
// A client that holds the class object may create an object after the last one went and the quit
// was posted: the count then rises again, the class objects are shown again, and the run goes on
// (EndRun answers false). Once EndRun has answered true, no object is created any more.
class ServerModule {
 public:
  static ServerModule& Instance();

  // Remembers the calling thread as the one that runs the message loop and gives it its message
  // queue, so that a quit posted before the loop starts is not lost.
  void SetMainThread();
  DWORD MainThreadId() const { return mainThread_.load(); }

  // Called by the constructor of every engine object handed to a client and by
  // IClassFactory::LockServer(TRUE). When the count rises from 0 after the class objects were
  // hidden, they are shown again (CoResumeClassObjects). Returns the new count.
  LONG Lock();
  // Called by each destructor and by LockServer(FALSE). When the count reaches 0 the class objects
  // are hidden from other processes (CoSuspendClassObjects) and, only if that succeeded, WM_QUIT is
  // posted to the main thread. Returns the new count.
  LONG Unlock();
  LONG LockCount() const { return locks_.load(); }

  // Starts a server run: objects may be created.
  void BeginRun();
  // Asked by the message loop on each WM_QUIT: true, ending the run, when the count is still 0;
  // false when objects came back meanwhile (the loop goes on).
  bool EndRun();
  // Ends the run as the last Unlock does (class objects hidden, WM_QUIT posted) when the count is
  // 0 now: for a server whose clients went without ever taking a lock, such as one killed in
  // the middle of an activation.
  void EndIfUnused();
  // How long a server run waits for its first client to take a lock before it ends unused.
  static constexpr DWORD kFirstClientLimitMs = 10000;
  // Begins a run and dispatches the main thread's messages until a quit ends it (a quit whose
  // objects came back to life before it was read does not). The run also ends, through
  // EndIfUnused, when a connection to another process closes with the count at 0, and when no
  // lock was taken within `firstClientLimitMs` (INFINITE: never).
  void RunMessageLoop(DWORD firstClientLimitMs = kFirstClientLimitMs);
  // Lock, unless the run has ended (false then, and no lock taken). For the class objects.
  bool LockUnlessEnded();

 private:
  // Lock with mutex_ held.
  LONG LockHeld();
  // With mutex_ held and the count at 0: hides the class objects and, only if that succeeded,
  // posts WM_QUIT to the main thread.
  void PostQuitHeld();

  std::mutex mutex_;
  std::atomic<LONG> locks_{0};
  std::atomic<DWORD> mainThread_{0};
  bool suspended_ = false;  // the class objects are hidden
  bool ended_ = false;
};

// The class object of an engine class T: creates T (whose constructor takes its own module lock)
// and counts LockServer calls as module locks. After the server run has ended, CreateInstance
// and LockServer(TRUE) answer CO_E_SERVER_STOPPING.
template <class T>
class ServerClassFactory : public zr::ClassFactory<T> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ServerModule::Instance().LockUnlessEnded()) {
      if (ppv) *ppv = nullptr;
      return CO_E_SERVER_STOPPING;
    }
    HRESULT hr = zr::ClassFactory<T>::CreateInstance(outer, riid, ppv);
    ServerModule::Instance().Unlock();
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    if (!lock) {
      ServerModule::Instance().Unlock();
      return S_OK;
    }
    return ServerModule::Instance().LockUnlessEnded() ? S_OK : CO_E_SERVER_STOPPING;
  }
};
