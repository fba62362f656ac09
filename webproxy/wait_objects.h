// The proxy's wait and lock objects: an object that owns a kernel handle and waits on it while the
// waiting thread keeps serving its messages, an event, a critical section, a scoped lock over any
// of them, and the process-wide lock of the proxy's thread sets.
#pragma once

#include "platform/kernel/synchronization.h"
#include "platform/kernel/types.h"

// Waits until `handle` is set or `timeoutMs` (INFINITE: no limit) has passed: 1 when it was set
// (an auto-reset event's signal is taken), 0 when the time ran out, the wait failed or the thread
// was asked to quit (a WM_QUIT is posted again for the thread's loop). Meanwhile the calling
// thread keeps serving what comes for it: on the user-interface thread the toolkit's events, and
// on every thread the calls into its apartment and its queued messages. While messages keep
// arriving the wait may last longer than the time-out.
int WaitForHandlePumping(HANDLE handle, DWORD timeoutMs);

// Owns one kernel handle (null when there is none).
class WaitableObject {
 public:
  virtual ~WaitableObject();
  WaitableObject(const WaitableObject&) = delete;
  WaitableObject& operator=(const WaitableObject&) = delete;

  // True when the handle was set within the time-out (WaitForHandlePumping).
  virtual bool Lock(DWORD timeoutMs);
  // Does nothing; true.
  virtual bool Unlock(LONG count, LONG* previous);
  virtual bool Unlock() = 0;

  HANDLE Handle() const { return handle_; }

 protected:
  explicit WaitableObject(HANDLE handle) : handle_(handle) {}

 private:
  HANDLE handle_;
};

// An event. A failed creation leaves the handle null, on which every wait fails.
class WaitableEvent : public WaitableObject {
 public:
  // `name` may be null (an event of this process alone).
  WaitableEvent(bool initiallySignalled, bool manualReset, const char* name = nullptr);

  // Unlocking an event changes nothing.
  bool Unlock(LONG count, LONG* previous) override;
  bool Unlock() override { return true; }
  bool SetEvent();
  bool PulseEvent();
  bool ResetEvent();
};

// A critical section: Lock enters it without serving messages, whatever the time-out.
class CriticalSectionObject : public WaitableObject {
 public:
  CriticalSectionObject();
  ~CriticalSectionObject() override;

  bool Lock(DWORD timeoutMs) override;
  bool Unlock(LONG count, LONG* previous) override;
  // Leaves the critical section; true.
  bool Unlock() override;
  // Enters the critical section; true.
  bool Lock();

 private:
  CRITICAL_SECTION section_;
};

// Holds one of the objects above while it lives (not owned).
class ScopedLock {
 public:
  // With lockNow the object is locked at once, without a time limit.
  explicit ScopedLock(WaitableObject& object, bool lockNow = true);
  ~ScopedLock() { Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

  // Whether the object was acquired.
  bool Lock(DWORD timeoutMs);
  // Releases the object when it was acquired; true unless the object refused.
  bool Unlock();

 private:
  WaitableObject& object_;
  bool acquired_ = false;
};

// The one critical section of the process that guards the proxy's sets of connection threads.
CriticalSectionObject& ProcessLock();
