// Kernel objects behind HANDLEs: the process-wide handle table and the base class that waits use.
#pragma once

#include <array>
#include <condition_variable>
#include <memory>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/types.h"

namespace zr {

struct WaitBlock;

// A waitable or closable object named by a HANDLE. Objects are shared: the handle table holds
// one reference per open handle and every wait holds its own while it waits, so a handle closed
// by another thread during a wait leaves the waited-on object alive until the wait returns.
//
// The signal state of every object is guarded by one process-wide kernel lock; IsSignaled and
// Acquire are called with it held and must not block or call back into the kernel layer.
class KernelObject {
 public:
  virtual ~KernelObject() = default;

  // Whether a wait on the object would be satisfied now. Objects that cannot be waited on
  // (files) answer false.
  virtual bool IsSignaled() const { return false; }
  // Takes the signal for a satisfied wait (an auto-reset event resets itself); default: nothing.
  virtual void Acquire() {}
  // Whether the wait functions accept this object at all.
  virtual bool IsWaitable() const { return false; }

 protected:
  // Completes the blocked waits that the object's new state satisfies, oldest first, each taking
  // its signal (so an auto-reset event completes one). The caller holds the kernel lock (see
  // KernelLock) and has just made the object signaled.
  void WakeWaiters();

 private:
  friend struct WaitBlock;
  std::vector<WaitBlock*> waiters_;  // blocked waits on this object; guarded by the kernel lock
};

// The process-wide kernel lock that guards every object's signal state. The threads whose waits
// it satisfied while held are woken once it is let go.
class KernelLock {
 public:
  KernelLock();
  ~KernelLock();
  KernelLock(const KernelLock&) = delete;
  KernelLock& operator=(const KernelLock&) = delete;

 private:
  friend void WakeAfterUnlock(std::shared_ptr<std::condition_variable> wake);
  // A few wakes are kept here (one object rarely wakes more); any beyond them go at once.
  std::array<std::shared_ptr<std::condition_variable>, 4> wakes_;
  size_t wakeCount_ = 0;
};

// Registers an object and returns a new handle to it (never null or INVALID_HANDLE_VALUE).
HANDLE NewHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null (last error ERROR_INVALID_HANDLE) for a closed or unknown
// handle. Never dereferences the handle value itself.
std::shared_ptr<KernelObject> ObjectFromHandle(HANDLE handle);

// The object behind a handle when it is of type T, else null with ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> ObjectFromHandleAs(HANDLE handle);

}  // namespace zr

// Closes a handle: the table drops its reference; the object lives on while any wait or
// thread still uses it. FALSE with ERROR_INVALID_HANDLE for an unknown or already closed handle.
BOOL CloseHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> zr::ObjectFromHandleAs(HANDLE handle) {
  std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(ObjectFromHandle(handle));
  if (!typed) SetLastError(ERROR_INVALID_HANDLE);
  return typed;
}
