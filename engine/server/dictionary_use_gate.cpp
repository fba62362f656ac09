// The dictionary-use gate: a critical section, a count of shared holders and an idle event.
#include "engine/server/dictionary_use_gate.h"

#include <new>

// Shared holders are only counted under the lock, while an exclusive holder keeps the lock itself
// until LeaveExclusive, so others block on it. The event starts signalled because the count starts
// at zero.
DictionaryUseGate::DictionaryUseGate() : idle_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
  if (!idle_) throw std::bad_alloc();
  InitializeCriticalSection(&lock_);
}

DictionaryUseGate::~DictionaryUseGate() { DeleteCriticalSection(&lock_); }

DictionaryUseGate& DictionaryUseGate::Process() {
  static DictionaryUseGate gate;
  return gate;
}

void DictionaryUseGate::EnterShared() {
  EnterCriticalSection(&lock_);
  if (sharedHolders_ == 0) ResetEvent(idle_.Get());
  ++sharedHolders_;
  LeaveCriticalSection(&lock_);
}

void DictionaryUseGate::LeaveShared() {
  EnterCriticalSection(&lock_);
  if (--sharedHolders_ == 0) SetEvent(idle_.Get());
  LeaveCriticalSection(&lock_);
}

void DictionaryUseGate::EnterExclusive() {
  for (;;) {
    WaitForSingleObject(idle_.Get(), INFINITE);
    EnterCriticalSection(&lock_);
    // Returns with the lock still held. The count is tested again because a shared entrant can get
    // in between the wait and the lock.
    if (sharedHolders_ == 0) return;
    LeaveCriticalSection(&lock_);
  }
}

void DictionaryUseGate::LeaveExclusive() { LeaveCriticalSection(&lock_); }
