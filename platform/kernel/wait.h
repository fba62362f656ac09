// Private: the kernel lock and the wait machinery shared by events, threads and message queues.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/kernel_object.h"

namespace zr {

// The mutex behind KernelLock, for code of this layer that waits on a condition variable.
std::mutex& KernelMutex();

// One blocked wait. Registered with each object it waits on; an object that becomes signaled
// tries to satisfy it (taking the objects' signals) and, when it does, wakes it. All members are
// guarded by the kernel lock.
struct WaitBlock {
  static constexpr DWORD kPending = 0xFFFFFFFE;

  WaitBlock(const std::vector<KernelObject*>& waited, bool all) : objects(waited), waitAll(all) {}

  // When the wait can complete now: takes the signals and sets result.
  bool TrySatisfy();
  void Register();
  void Unregister();
  // Called by KernelObject::WakeWaiters for every registered wait.
  static void WakeAll(std::vector<WaitBlock*>& waiters);

  const std::vector<KernelObject*>& objects;
  const bool waitAll;
  DWORD result = kPending;  // WAIT_OBJECT_0 + index once satisfied
  std::condition_variable wake;
};

// Waits on the objects (each waitable; the caller holds references to them) like
// WaitForMultipleObjects. The kernel lock must be held through `lock`; it is released while
// blocked.
DWORD WaitForObjects(std::unique_lock<std::mutex>& lock, const std::vector<KernelObject*>& objects, bool waitAll,
                     DWORD milliseconds);

// Resolves handles to waitable objects for a wait: fills `held` and `objects`, or sets the last
// error (ERROR_INVALID_PARAMETER for a bad count or null array, ERROR_INVALID_HANDLE) and
// returns false. extraSlots more objects may be appended by the caller.
bool ResolveWaitHandles(DWORD count, const HANDLE* handles, DWORD extraSlots,
                        std::vector<std::shared_ptr<KernelObject>>& held, std::vector<KernelObject*>& objects);

}  // namespace zr
