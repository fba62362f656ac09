// The thread's message filter and the two decisions of the call layer it takes part in.
#include "platform/com/message_filter.h"

#include "platform/com/activation.h"
#include "platform/kernel/synchronization.h"

namespace {

// Holds one message filter per thread and consults it at both ends of a call: to run or refuse one
// coming in, and to resend or give up one that was refused elsewhere. A thread without a filter
// admits incoming calls and fails its refused ones.
thread_local zr::ComPtr<IMessageFilter> t_filter;

constexpr DWORD kGiveUp = 0xFFFFFFFF;
constexpr DWORD kLeastPause = 100;

}  // namespace

HRESULT CoRegisterMessageFilter(IMessageFilter* newFilter, IMessageFilter** previous) {
  if (zr::CurrentApartmentKind() != zr::ApartmentKind::kSingleThreaded) return CO_E_NOT_SUPPORTED;
  // Moved out first, so the old reference either passes to the caller or is released on return,
  // once the new filter is in place.
  zr::ComPtr<IMessageFilter> replaced = std::move(t_filter);
  t_filter = zr::ComPtr<IMessageFilter>(newFilter);
  if (previous) *previous = replaced.Detach();
  return S_OK;
}

namespace zr {

ComPtr<IMessageFilter> CurrentMessageFilter() { return t_filter; }

void DropMessageFilter() { t_filter = nullptr; }

HRESULT AdmitIncomingCall(IUnknown* object, REFIID iid, WORD method, HTASK caller, bool waiting) {
  // A copy: the filter may replace itself while it decides.
  ComPtr<IMessageFilter> filter = t_filter;
  if (!filter) return S_OK;
  INTERFACEINFO info{object, iid, method};
  DWORD answer = filter->HandleInComingCall(waiting ? CALLTYPE_TOPLEVEL_CALLPENDING : CALLTYPE_TOPLEVEL, caller,
                                            GetTickCount(), &info);
  if (answer == SERVERCALL_REJECTED) return RPC_E_CALL_REJECTED;
  if (answer == SERVERCALL_RETRYLATER) return RPC_E_SERVERCALL_RETRYLATER;
  return S_OK;
}

HRESULT SendRetryingRefusals(HTASK callee, const std::function<HRESULT()>& send,
                             const std::function<void(DWORD)>& pause) {
  const DWORD start = GetTickCount();
  for (;;) {
    HRESULT hr = send();
    if (hr != RPC_E_CALL_REJECTED && hr != RPC_E_SERVERCALL_RETRYLATER) return hr;
    // Fetched anew each round, as the filter may have been replaced during the send or the pause.
    ComPtr<IMessageFilter> filter = t_filter;
    if (!filter) return RPC_E_CALL_REJECTED;
    DWORD kind = hr == RPC_E_SERVERCALL_RETRYLATER ? SERVERCALL_RETRYLATER : SERVERCALL_REJECTED;
    // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
    // milliseconds.
    DWORD wait = filter->RetryRejectedCall(callee, GetTickCount() - start, kind);
    if (wait == kGiveUp) return RPC_E_CALL_REJECTED;
    if (wait >= kLeastPause) pause(wait);
  }
}

}  // namespace zr
