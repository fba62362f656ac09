// The user-interface thread's message filter.
#include "appframework/ole_message_filter.h"

namespace {

// Decides how the user-interface thread behaves while COM calls are under way. Incoming calls are
// answered by the count of open busy states, rejected outgoing calls are retried for a limited
// time, and repaints are dispatched during a wait. COM consults the filter only between Register
// and Revoke.
constexpr DWORD kGiveUp = 0xFFFFFFFF;

}  // namespace

MyOleMessageFilter::MyOleMessageFilter(PaintQueue& paints, std::function<DWORD()> tickCount)
    : paints_(paints), tickCount_(std::move(tickCount)) {}

bool MyOleMessageFilter::Register() {
  if (FAILED(CoRegisterMessageFilter(this, nullptr))) return false;
  registered_ = true;
  return true;
}

void MyOleMessageFilter::Revoke() {
  if (!registered_) return;
  registered_ = false;
  // Another filter may have been registered since; that one must stay in place.
  if (zr::CurrentMessageFilter().Get() == this) CoRegisterMessageFilter(nullptr, nullptr);
}

void MyOleMessageFilter::EndBusyState() {
  if (busyCount_ > 0) --busyCount_;
}

DWORD MyOleMessageFilter::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) {
  return busyCount_ > 0 ? busyReply_ : SERVERCALL_ISHANDLED;
}

DWORD MyOleMessageFilter::RetryRejectedCall(HTASK, DWORD tickCount, DWORD rejectType) {
  if (rejectType != SERVERCALL_RETRYLATER || tickCount >= kRetryReplyMs) return kGiveUp;
  return kRetryPauseMs;
}

DWORD MyOleMessageFilter::MessagePending(HTASK, DWORD tickCount, DWORD) {
  OnMessagePending();
  // IsSignificantMessage notes the time as it answers, so it comes after the input test; asked
  // earlier, it would use up the notice's turn with no input waiting.
  if (tickCount >= kMessagePendingDelayMs && inputWaiting && inputWaiting() && IsSignificantMessage() && busyNotice)
    busyNotice();
  return PENDINGMSG_WAITNOPROCESS;
}

bool MyOleMessageFilter::OnMessagePending() {
  int dispatched = 0;
  while (paints_.DispatchOnePaint()) {
    if (++dispatched == kMostPaintsAtOnce) return false;
  }
  return dispatched > 0;
}

bool MyOleMessageFilter::IsSignificantMessage() {
  const DWORD now = tickCount_();
  // The unsigned difference survives the clock's wrap: from 0xFFFFFF00 to 0x00000100 it is 0x200,
  // or 512 ms.
  if (now - lastSignificant_ < kRetryReplyMs) return false;
  lastSignificant_ = now;
  return true;
}
