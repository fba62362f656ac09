// Marshalling between threads: the table of marshalled pointers, the channel that posts calls to a
// single-threaded apartment's owner thread, and the serving of such calls.
#include "platform/com/marshal.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/apartment_wake.h"
#include "platform/com/memory_stream.h"
#include "platform/com/message_filter.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unique_handle.h"

namespace zr {

namespace {

// ---- The table of marshalled pointers ------------------------------------------------------------

struct MarshalledEntry {
  IUnknown* object;   // owned reference
  DWORD ownerThread;  // 0: usable from any thread as it is
};

constexpr char kStreamMagic[8] = {'Z', 'R', 'M', 'A', 'R', 'S', 'H', '1'};

struct StreamRecord {
  char magic[8];
  uint64_t token;
};

std::mutex g_tableMutex;
std::unordered_map<uint64_t, MarshalledEntry>& MarshalTable() {
  static std::unordered_map<uint64_t, MarshalledEntry> table;  // guarded by g_tableMutex
  return table;
}
uint64_t g_nextToken = 1;  // guarded by g_tableMutex

// ---- Calls posted to an owner thread ----------------------------------------------------------

struct ApartmentCall {
  enum class Kind { Invoke, Query, Names, Release, Run, FromOtherProcess } kind;
  IUnknown* object;  // owned by the record for Release and FromOtherProcess
  const IID* iid = nullptr;
  DISPID dispid = 0;
  WORD flags = 0;
  DISPPARAMS* params = nullptr;
  VARIANT* result = nullptr;
  EXCEPINFO* excepInfo = nullptr;
  UINT* argErr = nullptr;
  LPOLESTR* names = nullptr;
  UINT count = 0;
  DISPID* ids = nullptr;
  const std::function<HRESULT()>* work = nullptr;
  std::function<void(HRESULT)> serve = nullptr;  // FromOtherProcess: runs the call, or answers its refusal
  IID interfaceCalled{};                         // FromOtherProcess: what iid points to
  HTASK caller = 0;                              // the calling thread; 0 when it serves a call from another process
  DWORD owner = 0;                               // the thread it is posted to
  HRESULT hr = E_UNEXPECTED;
  // Null for Release and FromOtherProcess, which nobody waits for (the record is then owned by
  // the message).
  HANDLE done = nullptr;
};

// Calls that are posted and not yet run; a message whose record is not listed is ignored.
std::mutex g_pendingMutex;
std::unordered_set<ApartmentCall*>& PendingCalls() {
  static auto* pending = new std::unordered_set<ApartmentCall*>;  // guarded by g_pendingMutex; outlives threads
  return *pending;
}
// Threads in a single-threaded apartment: only these are posted calls, so that every posted call
// is either run by its thread or answered as that thread leaves its apartment.
std::unordered_set<DWORD>& OpenApartments() {
  static auto* open = new std::unordered_set<DWORD>;  // guarded by g_pendingMutex; outlives threads
  return *open;
}

// Posts call to thread `owner` and wakes its loop; false, with nothing posted, when that thread
// is not in a single-threaded apartment.
bool PostToApartment(DWORD owner, ApartmentCall* call) {
  call->owner = owner;
  {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    if (!OpenApartments().contains(owner)) return false;
    PendingCalls().insert(call);
    if (!PostThreadMessageW(owner, WM_ZR_APARTMENT_CALL, 0, reinterpret_cast<LPARAM>(call))) {
      PendingCalls().erase(call);
      return false;
    }
  }
  WakeApartment(owner);
  return true;
}

// Ends a call that will not run on its thread: a waiting caller hears `why`; a record owned by its
// message is finished here and freed.
void Abandon(ApartmentCall* call, HRESULT why) {
  switch (call->kind) {
    case ApartmentCall::Kind::Release: call->object->Release(); break;
    case ApartmentCall::Kind::FromOtherProcess:
      call->serve(why);
      call->object->Release();
      break;
    default:
      call->hr = why;
      SetEvent(call->done);
      return;
  }
  delete call;
}

void WrapForOtherThreads(IUnknown*& unk, bool dispatch);

// Wraps the interface pointers that leave this (single-threaded) thread in a call's results.
void WrapResults(ApartmentCall& call) {
  auto wrapVariant = [](VARIANT& v) {
    if (v.vt == VT_UNKNOWN) WrapForOtherThreads(v.punkVal, false);
    if (v.vt == VT_DISPATCH) {
      IUnknown* unk = v.pdispVal;
      WrapForOtherThreads(unk, true);
      v.pdispVal = static_cast<IDispatch*>(unk);
    }
  };
  if (call.result) wrapVariant(*call.result);
  for (UINT i = 0; call.params && i < call.params->cArgs; ++i) {
    VARIANT& arg = call.params->rgvarg[i];
    if (arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal) wrapVariant(*arg.pvarVal);
    if (arg.vt == (VT_BYREF | VT_UNKNOWN) && arg.ppunkVal) WrapForOtherThreads(*arg.ppunkVal, false);
    if (arg.vt == (VT_BYREF | VT_DISPATCH) && arg.ppdispVal) {
      IUnknown* unk = *arg.ppdispVal;
      WrapForOtherThreads(unk, true);
      *arg.ppdispVal = static_cast<IDispatch*>(unk);
    }
  }
}

void Serve(ApartmentCall& call) {
  switch (call.kind) {
    case ApartmentCall::Kind::Invoke:
      call.hr = InvokeInterface(call.object, *call.iid, call.dispid, call.flags, call.params, call.result,
                                call.excepInfo, call.argErr);
      if (SUCCEEDED(call.hr)) WrapResults(call);
      break;
    case ApartmentCall::Kind::Query: {
      IUnknown* asked = nullptr;
      call.hr = call.object->QueryInterface(*call.iid, reinterpret_cast<void**>(&asked));
      if (asked) asked->Release();
      break;
    }
    case ApartmentCall::Kind::Names: {
      IDispatch* disp = nullptr;
      call.hr = call.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp));
      if (SUCCEEDED(call.hr)) {
        call.hr = disp->GetIDsOfNames(IID_NULL, call.names, call.count, 0, call.ids);
        disp->Release();
      }
      break;
    }
    case ApartmentCall::Kind::Release: call.object->Release(); break;
    case ApartmentCall::Kind::Run: call.hr = (*call.work)(); break;
    case ApartmentCall::Kind::FromOtherProcess:
      call.serve(S_OK);
      call.object->Release();
      break;
  }
}

// Outgoing calls the thread waits for, nested ones included.
thread_local int t_waiting = 0;

// Whether the owner thread's filter lets a call posted by another thread run now. Releases and
// work the layer runs for itself (activation) are not offered to it.
HRESULT Admit(const ApartmentCall& call) {
  const bool waiting = t_waiting > 0;
  switch (call.kind) {
    case ApartmentCall::Kind::Invoke:
      return AdmitIncomingCall(call.object, *call.iid, static_cast<WORD>(call.dispid), call.caller, waiting);
    case ApartmentCall::Kind::FromOtherProcess:
      return AdmitIncomingCall(call.object, *call.iid, static_cast<WORD>(call.dispid), 0, waiting);
    case ApartmentCall::Kind::Query: return AdmitIncomingCall(call.object, IID_IUnknown, 0, call.caller, waiting);
    case ApartmentCall::Kind::Names: return AdmitIncomingCall(call.object, IID_IDispatch, 5, call.caller, waiting);
    case ApartmentCall::Kind::Release:
    case ApartmentCall::Kind::Run: break;
  }
  return S_OK;
}

enum class WaitEnd { kDone, kTimedOut, kCancelled };

// Waits until `done` is signaled or `milliseconds` have passed (INFINITE: no limit). A
// single-threaded caller meanwhile runs the calls into its own apartment and, when it has a
// message filter, tells it of pending input (see IMessageFilter::MessagePending); with
// `cancellable` the filter's PENDINGMSG_CANCELCALL ends the wait.
WaitEnd WaitServingApartmentFor(HANDLE done, DWORD milliseconds, bool cancellable = false) {
  if (CurrentApartmentKind() != ApartmentKind::kSingleThreaded)
    return WaitForSingleObject(done, milliseconds) == WAIT_OBJECT_0 ? WaitEnd::kDone : WaitEnd::kTimedOut;
  struct Depth {
    Depth() { ++t_waiting; }
    ~Depth() { --t_waiting; }
  } depth;
  const DWORD pendingType = t_waiting > 1 ? PENDINGTYPE_NESTED : PENDINGTYPE_TOPLEVEL;
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_ZR_APARTMENT_CALL, WM_ZR_APARTMENT_CALL, PM_REMOVE)) {
      DispatchApartmentMessage(msg);
    }
    if (WaitForSingleObject(done, 0) == WAIT_OBJECT_0) return WaitEnd::kDone;
    const DWORD elapsed = GetTickCount() - start;
    if (milliseconds != INFINITE && elapsed >= milliseconds) return WaitEnd::kTimedOut;
    DWORD slice = milliseconds == INFINITE ? INFINITE : milliseconds - elapsed;
    ComPtr<IMessageFilter> filter = CurrentMessageFilter();
    if (filter) slice = std::min(slice, kMessagePendingIntervalMs);
    const DWORD woke = MsgWaitForMultipleObjects(1, &done, FALSE, slice, QS_POSTMESSAGE);
    if (woke == WAIT_OBJECT_0) return WaitEnd::kDone;
    if (!filter) continue;
    const bool otherMessage = PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_ZR_APARTMENT_CALL;
    if ((woke == WAIT_TIMEOUT || otherMessage) &&
        filter->MessagePending(0, GetTickCount() - start, pendingType) == PENDINGMSG_CANCELCALL && cancellable)
      return WaitEnd::kCancelled;
  }
}

// Runs a call on the owner thread: directly when that is the calling thread, else posted there
// and waited for. RPC_E_DISCONNECTED when the owner thread has no message queue any more.
HRESULT RunOnOwner(DWORD owner, ApartmentCall& call) {
  if (owner == GetCurrentThreadId()) {
    Serve(call);
    return call.hr;
  }
  UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!done) return E_OUTOFMEMORY;
  call.done = done.Get();
  call.caller = CallerGoneEvent() ? 0 : GetCurrentThreadId();
  // The owner's filter may refuse the call; this thread's own filter decides on sending it again.
  auto send = [&]() -> HRESULT {
    ResetEvent(call.done);
    if (!PostToApartment(owner, &call)) return RPC_E_DISCONNECTED;
    if (!WaitServingApartmentOrCancel(call.done)) {
      // Given up by the filter: a call the owner has not taken yet is withdrawn (the owner skips
      // its message); one already running is waited for, as it uses this record.
      std::lock_guard<std::mutex> lock(g_pendingMutex);
      if (PendingCalls().erase(&call)) return RPC_E_CALL_CANCELED;
    }
    WaitServingApartment(call.done);
    return call.hr;
  };
  // Serving a call from another process, the refusal goes back as it is: the caller's own filter
  // there decides.
  if (call.caller == 0) return send();
  return SendRetryingRefusals(owner, send, PauseServingApartment);
}

// The channel of proxies to an object of a single-threaded apartment.
class ApartmentChannel final : public InvokeChannel {
 public:
  ApartmentChannel(IUnknown* object, DWORD owner) : object_(object), owner_(owner) { object_->AddRef(); }

  ~ApartmentChannel() override {
    // The object goes on its own thread when that thread still reads its queue.
    ReleaseInApartment(owner_, object_);
  }

  HRESULT Invoke(REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                 UINT* argErr) override {
    if (!params) return E_INVALIDARG;
    // Objects of the caller's own single-threaded apartment travel as proxies back to it.
    bool wrap = owner_ != GetCurrentThreadId() && CurrentApartmentKind() == ApartmentKind::kSingleThreaded;
    std::vector<VARIANT> copied;
    DISPPARAMS wrapped = *params;
    if (wrap && params->cArgs) {
      // A copy of the arguments in which each interface is an owned reference (to a proxy when
      // it could be wrapped), released after the call.
      copied.assign(params->rgvarg, params->rgvarg + params->cArgs);
      for (VARIANT& v : copied) {
        if ((v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) || !v.punkVal) continue;
        IUnknown* unk = v.vt == VT_DISPATCH ? static_cast<IUnknown*>(v.pdispVal) : v.punkVal;
        unk->AddRef();
        WrapForOtherThreads(unk, v.vt == VT_DISPATCH);
        if (v.vt == VT_DISPATCH)
          v.pdispVal = static_cast<IDispatch*>(unk);
        else
          v.punkVal = unk;
      }
      wrapped.rgvarg = copied.data();
    }
    ApartmentCall call{ApartmentCall::Kind::Invoke, object_};
    call.iid = &iid;
    call.dispid = dispid;
    call.flags = flags;
    call.params = &wrapped;
    call.result = result;
    call.excepInfo = excepInfo;
    call.argErr = argErr;
    HRESULT hr = RunOnOwner(owner_, call);
    for (VARIANT& v : copied) {
      if (v.vt == VT_DISPATCH && v.pdispVal) v.pdispVal->Release();
      if (v.vt == VT_UNKNOWN && v.punkVal) v.punkVal->Release();
    }
    return hr;
  }

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) override {
    ApartmentCall call{ApartmentCall::Kind::Names, object_};
    call.names = names;
    call.count = count;
    call.ids = ids;
    return RunOnOwner(owner_, call);
  }

  HRESULT QueryInterface(REFIID iid) override {
    ApartmentCall call{ApartmentCall::Kind::Query, object_};
    call.iid = &iid;
    return RunOnOwner(owner_, call);
  }

 private:
  IUnknown* object_;  // owned reference
  DWORD owner_;
};

// Replaces unk, an owned reference to an object of the calling single-threaded thread, by an
// owned reference to a proxy that reaches the object from other threads, releasing the original.
// Null pointers and proxies stay as they are, and so does unk when no proxy can be made.
void WrapForOtherThreads(IUnknown*& unk, bool dispatch) {
  if (!unk || IsProxy(unk)) return;
  void* proxy = nullptr;
  auto channel = std::make_shared<ApartmentChannel>(unk, GetCurrentThreadId());
  if (FAILED(ProxyManager::Create(std::move(channel), dispatch ? IID_IDispatch : IID_IUnknown, &proxy))) return;
  unk->Release();
  unk = static_cast<IUnknown*>(proxy);
}

}  // namespace

bool DispatchApartmentMessage(const MSG& msg) {
  if (msg.message != WM_ZR_APARTMENT_CALL) return false;
  auto* call = reinterpret_cast<ApartmentCall*>(msg.lParam);
  {
    // A record no longer listed was withdrawn or answered as its thread left its apartment (and
    // may be gone); a listed one is read only when it was posted to this thread.
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    auto found = PendingCalls().find(call);
    if (found == PendingCalls().end() || call->owner != GetCurrentThreadId()) return true;
    PendingCalls().erase(found);
  }
  HRESULT admitted = Admit(*call);
  if (admitted == S_OK) {
    Serve(*call);
  } else if (call->kind == ApartmentCall::Kind::FromOtherProcess) {
    call->serve(admitted);
    call->object->Release();
  } else {
    call->hr = admitted;
  }
  if (call->done)
    SetEvent(call->done);
  else
    delete call;
  return true;
}

void PostCallFromOtherProcess(DWORD owner, IUnknown* object, const IID& iid, WORD method,
                              std::function<void(HRESULT)> serve) {
  auto* call = new ApartmentCall{ApartmentCall::Kind::FromOtherProcess, object};
  call->interfaceCalled = iid;
  call->iid = &call->interfaceCalled;
  call->dispid = method;
  call->serve = std::move(serve);
  object->AddRef();
  if (!PostToApartment(owner, call)) Abandon(call, RPC_E_DISCONNECTED);
}

HRESULT MakeApartmentProxy(IUnknown* object, DWORD owner, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!object) return E_INVALIDARG;
  if (owner == GetCurrentThreadId()) return object->QueryInterface(iid, ppv);
  return ProxyManager::Create(std::make_shared<ApartmentChannel>(object, owner), iid, ppv);
}

void ReleaseInApartment(DWORD owner, IUnknown* object) {
  if (owner != GetCurrentThreadId()) {
    auto* call = new ApartmentCall{ApartmentCall::Kind::Release, object};
    if (PostToApartment(owner, call)) return;
    delete call;
  }
  // The owner's thread, or a thread that has left its apartment (its objects go anywhere).
  object->Release();
}

void OpenApartmentCalls() {
  std::lock_guard<std::mutex> lock(g_pendingMutex);
  OpenApartments().insert(GetCurrentThreadId());
}

void CloseApartmentCalls() {
  const DWORD self = GetCurrentThreadId();
  std::vector<ApartmentCall*> left;
  {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    OpenApartments().erase(self);
    std::erase_if(PendingCalls(), [&](ApartmentCall* call) {
      if (call->owner != self) return false;
      left.push_back(call);
      return true;
    });
  }
  for (ApartmentCall* call : left) Abandon(call, RPC_E_DISCONNECTED);
}

HRESULT RunInApartment(DWORD owner, const std::function<HRESULT()>& work) {
  ApartmentCall call{ApartmentCall::Kind::Run, nullptr};
  call.work = &work;
  return RunOnOwner(owner, call);
}

DWORD ExternalConnectionCount::AddConnection(DWORD extconn, DWORD) {
  return extconn == EXTCONN_STRONG ? connections_.fetch_add(1) + 1 : connections_.load();
}

DWORD ExternalConnectionCount::ReleaseConnection(DWORD extconn, DWORD, BOOL fLastReleaseCloses) {
  if (extconn != EXTCONN_STRONG) return connections_.load();
  const DWORD left = connections_.fetch_sub(1) - 1;
  if (left == 0 && fLastReleaseCloses) OnLastConnectionReleased();
  return left;
}

namespace {
thread_local HANDLE t_callerGone = nullptr;
}  // namespace

HANDLE CallerGoneEvent() { return t_callerGone; }

ServingCallScope::ServingCallScope(HANDLE callerGone) : previous_(t_callerGone) { t_callerGone = callerGone; }

ServingCallScope::~ServingCallScope() { t_callerGone = previous_; }

void WaitServingApartment(HANDLE done) { WaitServingApartmentFor(done, INFINITE); }

bool WaitServingApartmentOrCancel(HANDLE done) {
  return WaitServingApartmentFor(done, INFINITE, true) != WaitEnd::kCancelled;
}

void PauseServingApartment(DWORD milliseconds) {
  UniqueHandle never(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (never) WaitServingApartmentFor(never.Get(), milliseconds);
}

}  // namespace zr

using namespace zr;

HRESULT CoMarshalInterThreadInterfaceInStream(REFIID riid, IUnknown* pUnk, IStream** ppStm) {
  if (!ppStm) return E_POINTER;
  *ppStm = nullptr;
  if (!pUnk) return E_INVALIDARG;
  ApartmentKind apartment = CurrentApartmentKind();
  if (apartment == ApartmentKind::kNone) return CO_E_NOTINITIALIZED;
  IUnknown* object = nullptr;
  HRESULT hr = pUnk->QueryInterface(riid, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) return hr;
  DWORD owner = apartment == ApartmentKind::kSingleThreaded && !IsProxy(object) ? GetCurrentThreadId() : 0;
  IStream* stream = nullptr;
  hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  if (FAILED(hr)) {
    object->Release();
    return hr;
  }
  StreamRecord record{};
  std::memcpy(record.magic, kStreamMagic, sizeof record.magic);
  {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    record.token = g_nextToken++;
    MarshalTable()[record.token] = MarshalledEntry{object, owner};
  }
  ULONG written = 0;
  hr = stream->Write(&record, sizeof record, &written);
  LARGE_INTEGER start{};
  if (SUCCEEDED(hr) && written == sizeof record)
    hr = stream->Seek(start, STREAM_SEEK_SET, nullptr);
  else if (SUCCEEDED(hr))
    hr = STG_E_WRITEFAULT;
  if (FAILED(hr)) {
    {
      std::lock_guard<std::mutex> lock(g_tableMutex);
      MarshalTable().erase(record.token);
    }
    object->Release();
    stream->Release();
    return hr;
  }
  *ppStm = stream;
  return S_OK;
}

HRESULT CoGetInterfaceAndReleaseStream(IStream* pStm, REFIID iid, void** ppv) {
  if (!ppv) {
    if (pStm) pStm->Release();
    return E_POINTER;
  }
  *ppv = nullptr;
  if (!pStm) return E_INVALIDARG;
  StreamRecord record{};
  ULONG read = 0;
  HRESULT hr = pStm->Read(&record, sizeof record, &read);
  pStm->Release();
  if (FAILED(hr) || read != sizeof record || std::memcmp(record.magic, kStreamMagic, sizeof record.magic) != 0) {
    return E_INVALIDARG;
  }
  MarshalledEntry entry{};
  {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto found = MarshalTable().find(record.token);
    if (found == MarshalTable().end()) return E_INVALIDARG;
    entry = found->second;
    MarshalTable().erase(found);
  }
  if (CurrentApartmentKind() == ApartmentKind::kNone) {
    entry.object->Release();
    return CO_E_NOTINITIALIZED;
  }
  if (entry.ownerThread == 0 || entry.ownerThread == GetCurrentThreadId()) {
    hr = entry.object->QueryInterface(iid, ppv);
  } else {
    hr = ProxyManager::Create(std::make_shared<ApartmentChannel>(entry.object, entry.ownerThread), iid, ppv);
  }
  entry.object->Release();
  return hr;
}
