// Threads behind handles: a pthread per thread, a suspend gate before the start routine runs,
// and an exit code published through the kernel lock.
#include "platform/kernel/threads.h"

#include <limits.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>

#include "platform/kernel/errors.h"
#include "platform/kernel/wait.h"

namespace {

// Runs a start routine on a detached pthread, with its id, suspend count and exit code kept in a
// Thread object under the kernel lock. CreateThread hands Main a reference to that object, waits
// until Main has published its id and only then makes a handle. Main holds the routine back until
// Resume brings the suspend count to zero, and afterwards publishes the exit code and wakes the
// waiters. The handle functions find the Thread and go through its locking accessors.
class Thread : public zr::KernelObject {
 public:
  Thread(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
      : start_(start), parameter_(parameter), suspendCount_(suspended ? 1 : 0) {}

  bool IsWaitable() const override { return true; }
  // Takes no lock, so the caller must hold the kernel lock. finished_ is never cleared, so an
  // ended thread stays signaled.
  bool IsSignaled() const override { return finished_; }

  // Runs on the new thread; `self` keeps the object alive until the thread ends.
  static void* Main(void* argument) {
    // Moving empties the heap cell, so the delete below frees only the cell and not the Thread.
    std::shared_ptr<Thread> self(std::move(*static_cast<std::shared_ptr<Thread>*>(argument)));
    delete static_cast<std::shared_ptr<Thread>*>(argument);
    {
      std::unique_lock<std::mutex> lock(zr::KernelMutex());
      self->id_ = GetCurrentThreadId();
      self->started_.notify_all();
      self->started_.wait(lock, [&] { return self->suspendCount_ == 0; });
    }
    // Called with the kernel lock released, because the routine may itself call functions that
    // take it.
    DWORD exitCode = self->start_(self->parameter_);
    // Declared after `self`, so the lock is released before the thread's own reference is dropped.
    zr::KernelLock lock;
    self->exitCode_ = exitCode;
    self->finished_ = true;
    self->WakeWaiters();
    return nullptr;
  }

  // Waits until the new thread has published its id (called by the creator).
  DWORD WaitForId() {
    std::unique_lock<std::mutex> lock(zr::KernelMutex());
    // 0 stands for "not yet published". Main sets the id before it waits at the suspend gate, so
    // this returns for a suspended thread too.
    started_.wait(lock, [&] { return id_ != 0; });
    return id_;
  }

  DWORD Resume() {
    zr::KernelLock lock;
    DWORD previous = suspendCount_;
    // With a count of 1 this opens the gate and returns 1; with 0 it changes nothing and returns
    // 0.
    if (suspendCount_ > 0 && --suspendCount_ == 0) started_.notify_all();
    return previous;
  }

  DWORD ExitCode() {
    zr::KernelLock lock;
    return finished_ ? exitCode_ : STILL_ACTIVE;
  }

  DWORD Id() {
    zr::KernelLock lock;
    return id_;
  }

 private:
  const LPTHREAD_START_ROUTINE start_;
  LPVOID const parameter_;
  // Guarded by the kernel lock.
  DWORD suspendCount_;
  DWORD id_ = 0;
  bool finished_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
  std::condition_variable started_;  // id published, or suspend count reached zero
};

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<Thread>(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stackSize != 0) {
    long page = sysconf(_SC_PAGESIZE);
    SIZE_T minimum = static_cast<SIZE_T>(PTHREAD_STACK_MIN);
    SIZE_T size = stackSize < minimum ? minimum : stackSize;
    // Rounds up to whole pages: with 4096-byte pages, 20000 becomes (20000 + 4095) / 4096 = 5
    // pages, or 20480.
    size = (size + static_cast<SIZE_T>(page) - 1) / static_cast<SIZE_T>(page) * static_cast<SIZE_T>(page);
    pthread_attr_setstacksize(&attributes, size);
  }
  // pthread_create passes only a raw pointer, so the reference travels in a heap cell. Main frees
  // it; the failure path below must do so when Main never runs.
  auto* argument = new std::shared_ptr<Thread>(thread);
  pthread_t native;
  int error = pthread_create(&native, &attributes, &Thread::Main, argument);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    delete argument;
    SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : zr::ErrorFromErrno(error));
    return nullptr;
  }
  DWORD id = thread->WaitForId();
  if (threadId != nullptr) *threadId = id;
  return zr::NewHandle(std::move(thread));
}

DWORD ResumeThread(HANDLE handle) {
  std::shared_ptr<Thread> thread = zr::ObjectFromHandleAs<Thread>(handle);
  return thread ? thread->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  std::shared_ptr<Thread> thread = zr::ObjectFromHandleAs<Thread>(handle);
  if (!thread) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = thread->ExitCode();
  return TRUE;
}

DWORD GetThreadId(HANDLE handle) {
  std::shared_ptr<Thread> thread = zr::ObjectFromHandleAs<Thread>(handle);
  return thread ? thread->Id() : 0;
}

DWORD GetCurrentThreadId() {
  // Cached per thread, so the system call is made once in each thread.
  thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
