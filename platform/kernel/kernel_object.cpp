// The handle table, the kernel lock and the wait machinery behind every wait function.
#include "platform/kernel/kernel_object.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "platform/kernel/errors.h"
#include "platform/kernel/idle_input.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/wait.h"

namespace zr {
namespace {

// Handles are numbers from a counter that never repeats, so a stale handle never names a newer
// object. Guarded by its own mutex: closing a handle may destroy an object, which must not
// happen under the kernel lock.
class HandleTable {
 public:
  HANDLE Add(std::shared_ptr<KernelObject> object) {
    std::lock_guard<std::mutex> guard(mutex_);
    uintptr_t value = next_;
    next_ += 4;
    objects_.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
  }

  std::shared_ptr<KernelObject> Find(HANDLE handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    return it == objects_.end() ? nullptr : it->second;
  }

  std::shared_ptr<KernelObject> Remove(HANDLE handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects_.end()) return nullptr;
    std::shared_ptr<KernelObject> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

 private:
  std::mutex mutex_;
  uintptr_t next_ = 0x1000;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects_;
};

HandleTable& Handles() {
  static HandleTable* table = new HandleTable;  // never destroyed: threads may outlive main
  return *table;
}

}  // namespace

std::mutex& KernelMutex() {
  static std::mutex* mutex = new std::mutex;  // never destroyed: threads may outlive main
  return *mutex;
}

namespace {

// The KernelLock the calling thread holds the lock through, if any.
thread_local KernelLock* t_heldLock = nullptr;

// The condition variable the calling thread's waits block on: made once per thread, or for the
// one wait when the thread's own has gone with its other thread-local objects.
thread_local bool t_ownWakeGone = false;
struct OwnWakeHolder {
  std::shared_ptr<std::condition_variable> wake = std::make_shared<std::condition_variable>();
  ~OwnWakeHolder() { t_ownWakeGone = true; }
};

std::shared_ptr<std::condition_variable> OwnWake() {
  if (t_ownWakeGone) return std::make_shared<std::condition_variable>();
  thread_local OwnWakeHolder holder;
  return holder.wake;
}

// The eventfd that wakes the calling thread's waits while they poll: made once per thread; -1 when
// none could be made, or once it has gone with the thread's other thread-local objects (the waits
// then block on their condition variable only: the closed descriptor's number may be another
// file's by then).
thread_local bool t_ownWakeFdGone = false;
struct OwnWakeFdHolder {
  int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  ~OwnWakeFdHolder() {
    t_ownWakeFdGone = true;
    if (fd >= 0) ::close(fd);
  }
};

int OwnWakeFd() {
  if (t_ownWakeFdGone) return -1;
  thread_local OwnWakeFdHolder holder;
  return holder.fd;
}

}  // namespace

KernelLock::KernelLock() {
  KernelMutex().lock();
  t_heldLock = this;
}

KernelLock::~KernelLock() {
  t_heldLock = nullptr;
  KernelMutex().unlock();
  for (size_t i = 0; i < wakeCount_; ++i) wakes_[i]->notify_all();
}

void WakeAfterUnlock(std::shared_ptr<std::condition_variable> wake) {
  KernelLock* held = t_heldLock;
  if (held && held->wakeCount_ < held->wakes_.size())
    held->wakes_[held->wakeCount_++] = std::move(wake);
  else
    wake->notify_all();
}

void KernelObject::WakeWaiters() { WaitBlock::WakeAll(waiters_); }

bool WaitBlock::TrySatisfy() {
  if (waitAll) {
    for (KernelObject* object : objects) {
      if (!object->IsSignaled()) return false;
    }
    for (KernelObject* object : objects) object->Acquire();
    result = WAIT_OBJECT_0;
    return true;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->IsSignaled()) {
      objects[i]->Acquire();
      result = WAIT_OBJECT_0 + static_cast<DWORD>(i);
      return true;
    }
  }
  return false;
}

void WaitBlock::Register() {
  for (KernelObject* object : objects) object->waiters_.push_back(this);
}

void WaitBlock::Unregister() {
  for (KernelObject* object : objects) {
    auto& list = object->waiters_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void WaitBlock::WakeAll(std::vector<WaitBlock*>& waiters) {
  // In registration order, so that an auto-reset event goes to the longest waiter first.
  for (WaitBlock* waiter : waiters) {
    if (waiter->result != kPending || !waiter->TrySatisfy()) continue;
    if (!waiter->polling) {
      WakeAfterUnlock(waiter->wake);
    } else if (waiter->thread != std::this_thread::get_id()) {
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t n = ::write(waiter->wakeFd, &one, sizeof one);
    }
  }
}

DWORD WaitForObjects(std::unique_lock<std::mutex>& lock, const std::vector<KernelObject*>& objects, bool waitAll,
                     DWORD milliseconds) {
  WaitBlock block(objects, waitAll);
  if (block.TrySatisfy()) return block.result;
  if (milliseconds == 0) return WAIT_TIMEOUT;
  block.wake = OwnWake();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  block.Register();
  while (block.result == WaitBlock::kPending) {
    if (milliseconds == INFINITE) {
      block.wake->wait(lock);
    } else if (block.wake->wait_until(lock, deadline) == std::cv_status::timeout) {
      break;
    }
  }
  block.Unregister();
  return block.result == WaitBlock::kPending ? WAIT_TIMEOUT : block.result;
}

DWORD WaitForObjectsReading(std::unique_lock<std::mutex>& lock, const std::vector<KernelObject*>& objects, bool waitAll,
                            DWORD milliseconds, IdleInput& input) {
  const int wakeFd = OwnWakeFd();
  if (wakeFd < 0) return WaitForObjects(lock, objects, waitAll, milliseconds);
  WaitBlock block(objects, waitAll);
  if (block.TrySatisfy()) return block.result;
  if (milliseconds == 0) return WAIT_TIMEOUT;
  block.wake = OwnWake();
  block.wakeFd = wakeFd;
  block.thread = std::this_thread::get_id();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  auto leftMs = [&]() -> int {
    if (milliseconds == INFINITE) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT32_MAX));
  };
  block.Register();
  // The input is offered again after each frame it took, until it declines for this wait.
  bool offered = true;
  while (block.result == WaitBlock::kPending && leftMs() != 0) {
    if (!offered) {
      if (milliseconds == INFINITE)
        block.wake->wait(lock);
      else
        block.wake->wait_until(lock, deadline);
      continue;
    }
    block.polling = true;
    lock.unlock();
    const int fd = input.Begin();
    if (fd < 0) {
      offered = false;
    } else {
      pollfd waits[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
      const int ready = ::poll(waits, 2, leftMs());
      if (ready < 0 && errno != EINTR) offered = false;
      if (ready > 0 && waits[1].revents) {
        uint64_t count = 0;
        [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
      }
      if (ready > 0 && waits[0].revents && !input.Take()) offered = false;
      input.Finish();
    }
    lock.lock();
    block.polling = false;
  }
  block.Unregister();
  return block.result == WaitBlock::kPending ? WAIT_TIMEOUT : block.result;
}

bool ResolveWaitHandles(DWORD count, const HANDLE* handles, DWORD extraSlots,
                        std::vector<std::shared_ptr<KernelObject>>& held, std::vector<KernelObject*>& objects) {
  if (count > MAXIMUM_WAIT_OBJECTS - extraSlots || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  held.reserve(count + extraSlots);
  objects.reserve(count + extraSlots);
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<KernelObject> object = Handles().Find(handles[i]);
    if (!object || !object->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    objects.push_back(object.get());
    held.push_back(std::move(object));
  }
  return true;
}

HANDLE NewHandle(std::shared_ptr<KernelObject> object) { return Handles().Add(std::move(object)); }

std::shared_ptr<KernelObject> ObjectFromHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object = Handles().Find(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace zr

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<zr::KernelObject> object = zr::Handles().Remove(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;  // the object goes when its last reference does, outside every lock
}
