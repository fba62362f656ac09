// The process-wide gate that keeps translations using translation memories apart from all others.
#pragma once

#include "platform/kernel/synchronization.h"
#include "platform/kernel/unique_handle.h"

// Any number of shared holders, or one exclusive holder. An exclusive entrant waits until no
// shared holder is left and then keeps the lock for its whole run, so no shared entrant gets in
// until it leaves; shared entrants that arrive while it waits may still enter before it.
// Thread-safe; a shared holder may leave on any thread, an exclusive holder leaves on the
// thread that entered.
class DictionaryUseGate {
 public:
  DictionaryUseGate();
  ~DictionaryUseGate();
  DictionaryUseGate(const DictionaryUseGate&) = delete;
  DictionaryUseGate& operator=(const DictionaryUseGate&) = delete;

  // The gate that translations and alternate-translation requests of this process share.
  static DictionaryUseGate& Process();

  void EnterShared();
  void LeaveShared();
  void EnterExclusive();
  void LeaveExclusive();

 private:
  CRITICAL_SECTION lock_;
  LONG sharedHolders_ = 0;
  zr::UniqueHandle idle_;  // manual reset; signalled exactly when sharedHolders_ is 0
};

// Holds a gate for one translation: exclusively when `exclusive`, else shared.
class DictionaryUseGateHold {
 public:
  DictionaryUseGateHold(DictionaryUseGate& gate, bool exclusive) : gate_(gate), exclusive_(exclusive) {
    if (exclusive_)
      gate_.EnterExclusive();
    else
      gate_.EnterShared();
  }
  ~DictionaryUseGateHold() {
    if (exclusive_)
      gate_.LeaveExclusive();
    else
      gate_.LeaveShared();
  }
  DictionaryUseGateHold(const DictionaryUseGateHold&) = delete;
  DictionaryUseGateHold& operator=(const DictionaryUseGateHold&) = delete;

 private:
  DictionaryUseGate& gate_;
  bool exclusive_;
};
