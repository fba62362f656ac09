// Private: the kernel lock and the wait machinery shared by events, threads and message queues.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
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
  // Called by KernelObject::WakeWaiters for every registered wait; the waits it satisfies are
  // woken as WakeAfterUnlock says.
  static void WakeAll(std::vector<WaitBlock*>& waiters);

  const std::vector<KernelObject*>& objects;
  const bool waitAll;
  DWORD result = kPending;  // WAIT_OBJECT_0 + index once satisfied
  // The waiting thread's own, shared so that a wake sent after the lock is let go never reaches a
  // wait that has returned; a late wake is a spurious one for the thread's next wait, which looks
  // at its result again.
  std::shared_ptr<std::condition_variable> wake;
  // While `polling`, the waiting thread blocks in poll() rather than on `wake`: it is woken through
  // its eventfd `wakeFd` (a thread that satisfies its own wait wakes nobody).
  int wakeFd = -1;
  bool polling = false;
  std::thread::id thread;
};

// Wakes every waiter of `wake` as soon as the calling thread's KernelLock lets go of the lock, so
// that a woken thread does not at once block on the lock its waker still holds; at once when the
// lock is held otherwise. Call with the kernel lock held.
void WakeAfterUnlock(std::shared_ptr<std::condition_variable> wake);

// Waits on the objects (each waitable; the caller holds references to them) like
// WaitForMultipleObjects. The kernel lock must be held through `lock`; it is released while
// blocked.
DWORD WaitForObjects(std::unique_lock<std::mutex>& lock, const std::vector<KernelObject*>& objects, bool waitAll,
                     DWORD milliseconds);

class IdleInput;
// As WaitForObjects; while blocked, the thread also waits on the descriptor that `input` offers
// and lets it take what arrives there.
DWORD WaitForObjectsReading(std::unique_lock<std::mutex>& lock, const std::vector<KernelObject*>& objects, bool waitAll,
                            DWORD milliseconds, IdleInput& input);

// Resolves handles to waitable objects for a wait: fills `held` and `objects`, or sets the last
// error (ERROR_INVALID_PARAMETER for a bad count or null array, ERROR_INVALID_HANDLE) and
// returns false. extraSlots more objects may be appended by the caller.
bool ResolveWaitHandles(DWORD count, const HANDLE* handles, DWORD extraSlots,
                        std::vector<std::shared_ptr<KernelObject>>& held, std::vector<KernelObject*>& objects);

}  // namespace zr
