// The cross-process reader/writer lock of a shared file: ten one-byte reader slots at the top
// of the 32-bit offset range, held through open-file-description locks.
#pragma once

#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "platform/kernel/types.h"

class SimpleFileLock_;

namespace zr::userdict {

// A lock that could not be taken: no reader slot was free, or a writer could not obtain the
// other slots within its wait. Carries the lock concerned (null when none was named). The
// sentence translator lets it through, so the translation stops.
class LockAttemptFailed : public std::runtime_error {
 public:
  explicit LockAttemptFailed(SimpleFileLock_* lock = nullptr)
      : std::runtime_error("a dictionary lock could not be taken"), lock(lock) {}
  SimpleFileLock_* lock;
};

}  // namespace zr::userdict

// Readers hold one slot each (so up to ten may read at once, across processes); a writer holds
// its reader slot and the other nine. Both locks nest. The slots belong to the file handle, so
// a holder that dies or closes the file releases them. The counts and the handle are guarded by
// the object's own mutex; the four hooks run with it held.
class SimpleFileLock_ {
 public:
  static constexpr int kSlotCount = 10;
  static constexpr DWORD kFirstSlotOffset = 4294967286u;  // slot k at this offset + k
  // How long a writer keeps trying, by default, to obtain the other slots while readers come
  // and go.
  static constexpr int kWriterWaitMilliseconds = 5000;

  SimpleFileLock_() = default;
  virtual ~SimpleFileLock_() = default;
  SimpleFileLock_(const SimpleFileLock_&) = delete;
  SimpleFileLock_& operator=(const SimpleFileLock_&) = delete;

  // The shared (reader) lock. Throws LockAttemptFailed when all ten slots are held.
  void Lock();
  void Unlock();
  // The exclusive (writer) lock; only taken while this object holds the shared lock. Throws
  // LockAttemptFailed when another holder keeps a slot for longer than the writer's wait.
  void LockExclusive();
  void UnlockExclusive();

  void SetWriterWait(int milliseconds) { writerWaitMilliseconds_ = milliseconds; }
  int32_t SharedCount() const { return sharedCount_; }
  int32_t ExclusiveCount() const { return exclusiveCount_; }

 protected:
  // The handle whose byte ranges are locked (null when none); the owner sets it after opening
  // and clears it before closing.
  void SetFileHandle(HANDLE handle);

  virtual void OnSharedLocked() {}
  virtual void OnExclusiveLocked() {}
  virtual void OnSharedUnlocking() {}
  virtual void OnExclusiveUnlocking() {}

 private:
  bool TryLockOtherSlots();
  void UnlockOtherSlots();

  int32_t sharedCount_ = 0;
  int32_t exclusiveCount_ = 0;
  HANDLE fileHandle_ = nullptr;
  int readerSlot_ = -1;
  int writerWaitMilliseconds_ = kWriterWaitMilliseconds;
  std::recursive_mutex mutex_;
};

// Holds the shared lock for a scope.
class SharedFileLock {
 public:
  explicit SharedFileLock(SimpleFileLock_& lock) : lock_(lock) { lock_.Lock(); }
  ~SharedFileLock() { lock_.Unlock(); }
  SharedFileLock(const SharedFileLock&) = delete;
  SharedFileLock& operator=(const SharedFileLock&) = delete;

 private:
  SimpleFileLock_& lock_;
};

// Holds the shared and the exclusive lock for a scope.
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(SimpleFileLock_& lock) : shared_(lock), lock_(lock) { lock_.LockExclusive(); }
  ~ExclusiveFileLock() { lock_.UnlockExclusive(); }
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

 private:
  SharedFileLock shared_;
  SimpleFileLock_& lock_;
};
