// Events, the wait functions, critical sections, tick counts and Sleep.
#include "platform/kernel/synchronization.h"

#include <time.h>

#include <cerrno>

#include "platform/kernel/threads.h"
#include "platform/kernel/wait.h"

namespace {

// Implements event objects, waits, recursive locks and millisecond timing on pthreads and POSIX
// clocks. The create calls put an Event behind a handle, and the set, reset and pulse calls look
// it up again through WithEvent, which runs the operation under the kernel lock. Waits first
// resolve their handles to objects and then wait on the kernel mutex. Critical sections use
// neither handles nor the kernel lock: each carries its own pthread mutex.
class Event : public zr::KernelObject {
 public:
  Event(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}

  bool IsWaitable() const override { return true; }
  bool IsSignaled() const override { return signaled_; }
  void Acquire() override {
    // An auto-reset event is used up by the wait that takes it; a manual-reset event stays
    // signaled for the next waiter.
    if (!manualReset_) signaled_ = false;
  }

  // The three operations are called with the kernel lock held.
  void Set() {
    signaled_ = true;
    WakeWaiters();
  }
  void Reset() { signaled_ = false; }
  void Pulse() {
    Set();
    // The signal is withdrawn before the caller gives up the kernel lock, so a wait that starts
    // later does not find it.
    signaled_ = false;
  }

 private:
  const bool manualReset_;
  bool signaled_;
};

HANDLE CreateEventCommon(bool named, BOOL manualReset, BOOL initialState) {
  if (named) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return zr::NewHandle(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

template <class Operation>
BOOL WithEvent(HANDLE handle, Operation operation) {
  // Declared before the lock and so released after it: if this is the last reference, the Event is
  // destroyed with the kernel lock already free.
  std::shared_ptr<Event> event = zr::ObjectFromHandleAs<Event>(handle);
  if (!event) return FALSE;
  zr::KernelLock lock;
  operation(*event);
  return TRUE;
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  return CreateEventCommon(name != nullptr, manualReset, initialState);
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  return CreateEventCommon(name != nullptr, manualReset, initialState);
}

BOOL SetEvent(HANDLE event) {
  return WithEvent(event, [](Event& e) { e.Set(); });
}

BOOL ResetEvent(HANDLE event) {
  return WithEvent(event, [](Event& e) { e.Reset(); });
}

BOOL PulseEvent(HANDLE event) {
  return WithEvent(event, [](Event& e) { e.Pulse(); });
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<zr::KernelObject>> held;  // outlives the lock below
  std::vector<zr::KernelObject*> waited;
  if (!zr::ResolveWaitHandles(count, objects, 0, held, waited)) return WAIT_FAILED;
  std::unique_lock<std::mutex> lock(zr::KernelMutex());
  return zr::WaitForObjects(lock, waited, waitAll != FALSE, milliseconds);
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Without this type, an owner entering a second time could block on itself.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&section->mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  section->OwningThread = 0;
  section->RecursionCount = 0;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(&section->mutex); }

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutex_lock(&section->mutex);
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  if (pthread_mutex_trylock(&section->mutex) != 0) return FALSE;
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  // The bookkeeping must come before the unlock: afterwards another thread may own the section,
  // and its id would be overwritten.
  if (--section->RecursionCount == 0) section->OwningThread = 0;
  pthread_mutex_unlock(&section->mutex);
}

ULONGLONG GetTickCount64() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 12 s and 345678901 ns give 12000 + 345 = 12345; the fraction of a millisecond is
  // dropped.
  return static_cast<ULONGLONG>(now.tv_sec) * 1000u + static_cast<ULONGLONG>(now.tv_nsec) / 1000000u;
}

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // When a signal interrupts the sleep, nanosleep stores the time left in remaining, so the loop
  // sleeps only the rest.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}
