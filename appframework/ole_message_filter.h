// The message filter of a windowed program's user-interface thread: while the program waits for
// a COM call (the engine's answer) its windows keep repainting and no other input is taken; a
// callee that answers "busy" is tried again for a while; calls into the program can be answered
// "busy" while it is in a state that must not be entered.
#pragma once

#include <functional>

#include "platform/com/com_object.h"
#include "platform/com/message_filter.h"

// Where the filter finds the repaints that wait: the window layer's.
class PaintQueue {
 public:
  virtual ~PaintQueue() = default;
  // Repaints what waits for it, one step; false when nothing waited.
  virtual bool DispatchOnePaint() = 0;
};

class MyOleMessageFilter : public zr::ComObject<IMessageFilter> {
 public:
  // How long a callee that answers "busy" is tried again, and how long the wait for an answer
  // lasts before input counts as significant (milliseconds).
  static constexpr DWORD kRetryReplyMs = 60000;
  static constexpr DWORD kMessagePendingDelayMs = 60000;
  // The pause before a busy callee is tried again.
  static constexpr DWORD kRetryPauseMs = 100;
  // Repaints dispatched at most in one look at the queue.
  static constexpr int kMostPaintsAtOnce = 51;

  // `paints` must outlive the filter. `tickCount` reads the clock (milliseconds).
  MyOleMessageFilter(PaintQueue& paints, std::function<DWORD()> tickCount);

  // Makes this the calling thread's filter, revoking the one it had. False outside a
  // single-threaded apartment.
  bool Register();
  // Stops being the thread's filter (when it still is).
  void Revoke();

  // While a busy state is open, calls from other apartments are answered with the busy reply
  // (SERVERCALL_RETRYLATER unless set otherwise). States nest.
  void BeginBusyState() { ++busyCount_; }
  void EndBusyState();
  void SetBusyReply(DWORD reply) { busyReply_ = reply; }
  bool IsBusy() const { return busyCount_ > 0; }

  DWORD HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount, LPINTERFACEINFO info) override;
  // A callee answering busy is tried again every kRetryPauseMs until kRetryReplyMs have passed;
  // one that rejects the call is not.
  DWORD RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD rejectType) override;
  // Dispatches the waiting repaints; once the call has lasted kMessagePendingDelayMs, input that
  // waits is shown to the user as a busy notice, at most once every kRetryReplyMs.
  DWORD MessagePending(HTASK callee, DWORD tickCount, DWORD pendingType) override;

  // What the busy notice does (nothing by default), and whether input waits that the user would
  // expect an answer to.
  std::function<void()> busyNotice;
  std::function<bool()> inputWaiting;

  // Dispatches repaints while any wait: false after the kMostPaintsAtOnce-th (the rest wait for
  // the next look), else whether it dispatched any.
  bool OnMessagePending();
  // False when less than kRetryReplyMs have passed since the last input it let through;
  // otherwise notes the time and answers true.
  bool IsSignificantMessage();

 private:
  PaintQueue& paints_;
  std::function<DWORD()> tickCount_;
  int busyCount_ = 0;
  DWORD busyReply_ = SERVERCALL_RETRYLATER;
  DWORD lastSignificant_ = 0;
  bool registered_ = false;
};

// Keeps the filter busy for its lifetime.
class BusyState {
 public:
  explicit BusyState(MyOleMessageFilter& filter) : filter_(filter) { filter_.BeginBusyState(); }
  ~BusyState() { filter_.EndBusyState(); }
  BusyState(const BusyState&) = delete;
  BusyState& operator=(const BusyState&) = delete;

 private:
  MyOleMessageFilter& filter_;
};
