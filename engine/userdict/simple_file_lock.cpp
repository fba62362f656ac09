// The reader/writer lock over ten one-byte slots of a file.
#include "engine/userdict/simple_file_lock.h"

#include <chrono>
#include <thread>

#include "platform/kernel/files.h"

namespace {

bool LockSlot(HANDLE handle, int slot) {
  // The high offset half is 0 and the length is one byte; slot 9 lands on 4294967295, the last
  // 32-bit offset.
  return LockFile(handle, SimpleFileLock_::kFirstSlotOffset + static_cast<DWORD>(slot), 0, 1, 0) != FALSE;
}

void UnlockSlot(HANDLE handle, int slot) {
  UnlockFile(handle, SimpleFileLock_::kFirstSlotOffset + static_cast<DWORD>(slot), 0, 1, 0);
}

}  // namespace

void SimpleFileLock_::SetFileHandle(HANDLE handle) {
  std::lock_guard guard(mutex_);
  fileHandle_ = handle;
}

void SimpleFileLock_::Lock() {
  std::lock_guard guard(mutex_);
  // Only the outermost call touches the file; nested calls just count. With slots 0 and 1 held
  // elsewhere, the scan settles on slot 2.
  if (sharedCount_ == 0) {
    int slot = 0;
    while (slot < kSlotCount && !LockSlot(fileHandle_, slot)) ++slot;
    if (slot == kSlotCount) throw zr::userdict::LockAttemptFailed(this);
    readerSlot_ = slot;
    try {
      OnSharedLocked();
    } catch (...) {
      UnlockSlot(fileHandle_, readerSlot_);
      readerSlot_ = -1;
      throw;
    }
  }
  // Counted only after the hook returns, so a throwing hook leaves the count at 0 and the slot
  // released.
  ++sharedCount_;
}

void SimpleFileLock_::Unlock() {
  std::lock_guard guard(mutex_);
  if (sharedCount_ == 0) return;
  if (--sharedCount_ == 0) {
    // The hook runs while the slot is still held, but with the count already 0.
    OnSharedUnlocking();
    UnlockSlot(fileHandle_, readerSlot_);
    readerSlot_ = -1;
  }
}

bool SimpleFileLock_::TryLockOtherSlots() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slot == readerSlot_) continue;
    if (!LockSlot(fileHandle_, slot)) {
      // All or nothing: with reader slot 2 and a failure at slot 4, this releases 0, 1 and 3 and
      // keeps 2.
      for (int taken = 0; taken < slot; ++taken) {
        if (taken != readerSlot_) UnlockSlot(fileHandle_, taken);
      }
      return false;
    }
  }
  return true;
}

void SimpleFileLock_::UnlockOtherSlots() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slot != readerSlot_) UnlockSlot(fileHandle_, slot);
  }
}

void SimpleFileLock_::LockExclusive() {
  std::lock_guard guard(mutex_);
  if (exclusiveCount_ == 0) {
    if (sharedCount_ == 0) throw zr::userdict::LockAttemptFailed(this);
    // Readers hold their slots only for one operation: retry a bounded time rather than fail
    // while they come and go.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(writerWaitMilliseconds_);
    // The deadline is checked after a failed attempt, so even a zero wait tries once. The mutex
    // stays held through the sleeps, so other threads locking through this object wait too.
    while (!TryLockOtherSlots()) {
      if (std::chrono::steady_clock::now() >= deadline) throw zr::userdict::LockAttemptFailed(this);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    try {
      OnExclusiveLocked();
    } catch (...) {
      UnlockOtherSlots();
      throw;
    }
  }
  ++exclusiveCount_;
}

void SimpleFileLock_::UnlockExclusive() {
  std::lock_guard guard(mutex_);
  if (exclusiveCount_ == 0) return;
  if (--exclusiveCount_ == 0) {
    // Runs before the other slots open, so no other holder can get in until the hook is done.
    OnExclusiveUnlocking();
    UnlockOtherSlots();
  }
}
