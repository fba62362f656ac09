// The message filter of a single-threaded apartment: the thread's say in the calls that arrive
// from other apartments (run now, refuse, or "busy, try later"), in calls of its own that the
// other side answered busy (retry after a pause, or give up), and in what happens to its own
// input while it waits for an answer.
#pragma once

#include <functional>

#include "platform/com/com_ptr.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

// CoRegisterMessageFilter outside a single-threaded apartment.
constexpr HRESULT CO_E_NOT_SUPPORTED = static_cast<HRESULT>(0x80004021u);

// The other side of a call: the thread of this process it runs on, 0 for another process.
using HTASK = DWORD;

struct INTERFACEINFO {
  IUnknown* pUnk;  // the object called
  IID iid;         // the interface called
  WORD wMethod;    // the method's number in the interface (its dispatch id for dispatch calls)
};
using LPINTERFACEINFO = INTERFACEINFO*;

// How a call arrives (HandleInComingCall's dwCallType).
constexpr DWORD CALLTYPE_TOPLEVEL = 1;              // the thread waits for no call of its own
constexpr DWORD CALLTYPE_TOPLEVEL_CALLPENDING = 4;  // it arrives while the thread waits for one

// HandleInComingCall's answers, and RetryRejectedCall's dwRejectType.
constexpr DWORD SERVERCALL_ISHANDLED = 0;
constexpr DWORD SERVERCALL_REJECTED = 1;
constexpr DWORD SERVERCALL_RETRYLATER = 2;

// MessagePending's dwPendingType: waiting in the outermost call or in one made during a wait.
constexpr DWORD PENDINGTYPE_TOPLEVEL = 1;
constexpr DWORD PENDINGTYPE_NESTED = 2;

// MessagePending's answers. The thread's queued messages stay queued whatever the answer (the
// filter takes what it handles itself). PENDINGMSG_CANCELCALL gives the call up, failing it with
// RPC_E_CALL_CANCELED: a call to another thread of the process that has not started never runs
// (one already running is waited for as with the others); a call to another process may still
// run there, and its late answer is dropped.
constexpr DWORD PENDINGMSG_CANCELCALL = 0;
constexpr DWORD PENDINGMSG_WAITNOPROCESS = 1;
constexpr DWORD PENDINGMSG_WAITDEFPROCESS = 2;

struct IMessageFilter : IUnknown {
  static constexpr IID iid = zr::MakeGuid("00000016-0000-0000-C000-000000000046");
  using Parent = IUnknown;
  // A call from another apartment is about to run on this thread: SERVERCALL_ISHANDLED runs it;
  // SERVERCALL_REJECTED answers RPC_E_CALL_REJECTED and SERVERCALL_RETRYLATER answers
  // RPC_E_SERVERCALL_RETRYLATER without running it. dwTickCount is the tick count now.
  virtual DWORD HandleInComingCall(DWORD dwCallType, HTASK htaskCaller, DWORD dwTickCount,
                                   LPINTERFACEINFO lpInterfaceInfo) = 0;
  // A call of this thread was refused (dwRejectType SERVERCALL_REJECTED or RETRYLATER),
  // dwTickCount milliseconds after it was first sent: (DWORD)-1 gives up (the call fails with
  // RPC_E_CALL_REJECTED), 0 to 99 sends it again at once, 100 or more after that many
  // milliseconds (during which calls into this thread's apartment still run).
  virtual DWORD RetryRejectedCall(HTASK htaskCallee, DWORD dwTickCount, DWORD dwRejectType) = 0;
  // The thread waits for the answer to a call it made, dwTickCount milliseconds since it was
  // sent: called when a message other than a call into the apartment arrives in the thread's
  // queue, and at least every kMessagePendingIntervalMs of the wait, so that a toolkit whose
  // input does not come through that queue can look at its own.
  virtual DWORD MessagePending(HTASK htaskCallee, DWORD dwTickCount, DWORD dwPendingType) = 0;

 protected:
  ~IMessageFilter() = default;
};
inline constexpr IID IID_IMessageFilter = IMessageFilter::iid;

// Makes newFilter (may be null: none) the calling thread's message filter and hands the one it
// replaces to *previous (a reference the caller releases; null when there was none), when
// previous is not null. CO_E_NOT_SUPPORTED outside a single-threaded apartment. Leaving the
// apartment (its last CoUninitialize) releases the filter.
HRESULT CoRegisterMessageFilter(IMessageFilter* newFilter, IMessageFilter** previous);

namespace zr {

constexpr DWORD kMessagePendingIntervalMs = 100;

// The calling thread's filter (a new reference), null when it has none.
ComPtr<IMessageFilter> CurrentMessageFilter();

// For the call layer: whether a call from thread `caller` (0: another process) into `object`
// may run now on the calling thread, as its filter says. S_OK, RPC_E_CALL_REJECTED or
// RPC_E_SERVERCALL_RETRYLATER. `waiting` tells that the thread waits for a call of its own.
HRESULT AdmitIncomingCall(IUnknown* object, REFIID iid, WORD method, HTASK caller, bool waiting);

// For the call layer: sends a call with `send` and again while the answer is a refusal
// (RPC_E_CALL_REJECTED or RPC_E_SERVERCALL_RETRYLATER) that the calling thread's filter retries,
// pausing with `pause` (milliseconds) when it asks to. A refusal not retried, or any refusal on
// a thread without a filter, ends as RPC_E_CALL_REJECTED. Any other answer is returned as it is.
HRESULT SendRetryingRefusals(HTASK callee, const std::function<HRESULT()>& send,
                             const std::function<void(DWORD)>& pause);

// Leaves the calling thread without a filter (its apartment ends).
void DropMessageFilter();

}  // namespace zr
