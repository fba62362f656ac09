// Passing interface pointers between threads: CoMarshalInterThreadInterfaceInStream and
// CoGetInterfaceAndReleaseStream, and the delivery of calls into single-threaded apartments.
#pragma once

#include <atomic>
#include <functional>

#include "platform/com/dispatch.h"
#include "platform/com/storage.h"
#include "platform/kernel/message_queue.h"

// Told by the local-server layer how many connections to other processes hold references to the
// object (each connection counts once, however many references it holds), for an object of the
// multi-threaded apartment that answers it. When the last connection lets go with
// fLastReleaseCloses, no other process can reach the object through it any more: the object may
// drop references it holds that could lead back to itself, which would otherwise keep it alive.
// Both answer the new count; AddConnection is called with the layer's tables locked, so it must
// not call another process.
struct IExternalConnection : IUnknown {
  static constexpr IID iid = zr::MakeGuid("00000019-0000-0000-C000-000000000046");
  using Parent = IUnknown;
  virtual DWORD AddConnection(DWORD extconn, DWORD reserved) = 0;
  virtual DWORD ReleaseConnection(DWORD extconn, DWORD reserved, BOOL fLastReleaseCloses) = 0;

 protected:
  ~IExternalConnection() = default;
};
inline constexpr IID IID_IExternalConnection = IExternalConnection::iid;
// The kind of connection the local-server layer counts: one that holds references.
constexpr DWORD EXTCONN_STRONG = 1;

namespace zr {

// IExternalConnection for an object that lets go of references it holds once no other process
// holds it: counts the strong connections and calls OnLastConnectionReleased (on the thread that
// released the connection, while the object is still held) when the last goes with
// fLastReleaseCloses. Listed in ComObject's interfaces in place of IExternalConnection.
class ExternalConnectionCount : public IExternalConnection {
 public:
  DWORD AddConnection(DWORD extconn, DWORD reserved) override;
  DWORD ReleaseConnection(DWORD extconn, DWORD reserved, BOOL fLastReleaseCloses) override;

 protected:
  ~ExternalConnectionCount() = default;
  virtual void OnLastConnectionReleased() = 0;

 private:
  std::atomic<DWORD> connections_{0};
};

}  // namespace zr

// Puts a reference to pUnk's interface riid into a new stream (*ppStm) that another thread
// of this process turns back into a pointer with CoGetInterfaceAndReleaseStream, once. The
// stream carries only a token of a process-wide table, never the pointer itself. E_NOINTERFACE
// when the object does not answer riid; CO_E_NOTINITIALIZED on a thread outside any apartment.
HRESULT CoMarshalInterThreadInterfaceInStream(REFIID riid, IUnknown* pUnk, IStream** ppStm);

// Releases the stream and gives the interface iid of the object marshalled into it: the object
// itself when it lives in the multi-threaded apartment (or is already a proxy), or when the
// calling thread is the object's own; otherwise, for an object of a single-threaded apartment,
// a proxy whose calls are delivered on the owner thread's message loop (see
// zr::DispatchApartmentMessage). Through a proxy only IDispatch and interfaces with type
// information can be reached (others: E_NOINTERFACE). E_INVALIDARG for a stream that holds no
// marshalled interface or one already taken.
HRESULT CoGetInterfaceAndReleaseStream(IStream* pStm, REFIID iid, void** ppv);

namespace zr {

// The private thread message that carries a call into a single-threaded apartment.
constexpr UINT WM_ZR_APARTMENT_CALL = WM_APP + 0x3F01;

// Runs the call that msg carries into the calling thread's apartment and reports true, or
// reports false for any other message. The message loop of a thread that owns single-threaded
// objects used from other threads calls it for every message it retrieves; until it does, calls
// into those objects wait. A thread that waits for a call it made into another apartment keeps
// running calls into its own apartment meanwhile (when it is single-threaded).
bool DispatchApartmentMessage(const MSG& msg);

// Runs work on thread `owner`, which is in a single-threaded apartment: directly when that is the
// calling thread, else delivered through its message loop and waited for (a single-threaded
// caller keeps running calls into its own apartment meanwhile). Returns work's result, or
// RPC_E_DISCONNECTED, without running it, when the owner thread has no message queue (it has
// ended). work must not throw.
HRESULT RunInApartment(DWORD owner, const std::function<HRESULT()>& work);

// Delivers a call of another process into `object`, an object of the single-threaded apartment
// of thread `owner`, without waiting for it: that thread's loop takes it in turn with the calls
// posted there (also while the thread waits for a call of its own), its message filter admits it
// as a call from another process into interface `iid`, method `method`, and `serve` runs there
// with S_OK, or with the filter's refusal (RPC_E_CALL_REJECTED, RPC_E_SERVERCALL_RETRYLATER) to
// answer without running it. When the thread is not in its apartment, or leaves it before taking
// the call, `serve` runs at once (on the posting thread or the leaving one) with
// RPC_E_DISCONNECTED. `serve` runs once and must not throw.
void PostCallFromOtherProcess(DWORD owner, IUnknown* object, const IID& iid, WORD method,
                              std::function<void(HRESULT)> serve);

// Interface iid of `object`, an object of the single-threaded apartment of thread `owner`: the
// object itself on that thread, elsewhere a proxy whose calls run on that thread's message loop
// (as CoGetInterfaceAndReleaseStream gives).
HRESULT MakeApartmentProxy(IUnknown* object, DWORD owner, REFIID iid, void** ppv);

// Gives back a reference to an object of thread owner's single-threaded apartment on that
// thread: at once on it, else through its loop; at once when the thread has left its apartment.
void ReleaseInApartment(DWORD owner, IUnknown* object);

// For activation: the calling thread enters its single-threaded apartment (calls may be posted to
// it from now on), or leaves it: later posts are refused, and calls posted and not yet taken are
// answered RPC_E_DISCONNECTED (references given back through it are released at once), so that
// no caller waits for a thread that will never take its call.
void OpenApartmentCalls();
void CloseApartmentCalls();

// Waits until `done` is signaled. A single-threaded caller meanwhile runs the calls into its own
// apartment, so that objects it lent to the thread it waits for (sources, sinks, callbacks) can
// still be called, as its message filter admits them, and tells its filter of pending input
// (message_filter.h); any other caller simply waits.
void WaitServingApartment(HANDLE done);
// The same, except that the caller's filter may give the wait up (PENDINGMSG_CANCELCALL): false
// then, true once `done` is signaled.
bool WaitServingApartmentOrCancel(HANDLE done);

// Lets `milliseconds` pass as WaitServingApartment waits: the pause before a call refused as busy
// is sent again, during which calls into the caller's own apartment still run.
void PauseServingApartment(DWORD milliseconds);

// A manual-reset event that is set once the caller of the call from another process that this
// thread is serving has gone (its connection closed); null when the thread serves no such call.
// Valid until that call returns. Work the call runs for its caller elsewhere (on a worker thread,
// over the server's own source and sink) waits on it too, so that it stops when no one is left
// to answer.
HANDLE CallerGoneEvent();

// Marks the calling thread as serving a call from another process, whose caller's going sets
// `callerGone`, until it is destroyed (what the thread served before comes back then). For the
// local-server layer.
class ServingCallScope {
 public:
  explicit ServingCallScope(HANDLE callerGone);
  ~ServingCallScope();
  ServingCallScope(const ServingCallScope&) = delete;
  ServingCallScope& operator=(const ServingCallScope&) = delete;

 private:
  HANDLE previous_;
};

}  // namespace zr
