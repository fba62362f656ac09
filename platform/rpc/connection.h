// One socket between two processes: calls both ways, the objects each side lent the other, and
// the proxies over them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/marshal.h"
#include "platform/com/storage.h"
#include "platform/kernel/unique_handle.h"
#include "platform/rpc/variant_codec.h"

namespace zr::rpc {

class CallPool;
class FrameAllowance;
class RemoteObjectChannel;
class SocketReader;

// A connected stream socket whose peer has been checked. Either side calls the other: a thread that
// calls waits for the reply (a single-threaded caller meanwhile runs the calls posted into its
// apartment); calls that arrive run on the call pool, or on the thread of the single-threaded
// apartment of the object they call, and reading the socket holds none of their threads. One
// thread at a time reads the socket: the connection's own reading thread, or a caller outside any
// single-threaded apartment that waits for its reply and reads it itself, with whatever else
// comes first (replies for other callers, calls, releases), saving a thread hand-off per call. Interface
// pointers sent to the peer are entered in this connection's export table with a count of the
// references the peer holds; refs received become proxies (zr::ProxyManager over a
// RemoteObjectChannel) that give their references back when they go, one proxy manager per object
// of the peer while it lives, so that IUnknown identity holds across the processes. When the socket
// closes or a frame is malformed, calls waiting fail with RPC_E_SERVER_DIED, later ones with
// RPC_E_DISCONNECTED, and every reference the peer held is released.
class Connection final : public std::enable_shared_from_this<Connection>, public ObjectMarshaller {
 public:
  // Takes ownership of fd and starts reading it on a thread of the connection's own; calls that
  // arrive run on the pool. A connection this process `accepted` is closed when its peer sends
  // no frame within 10 s. `onClosed` (may be empty) runs on the reading thread once the
  // connection has closed and every reference and server lock of its peer has been given back.
  static std::shared_ptr<Connection> Start(int fd, CallPool& pool, bool accepted = false,
                                           std::function<void()> onClosed = {});
  // Waits until every reading thread but the caller's own has ended (closed connections finish
  // giving back their peers' objects first), at most `milliseconds`; true when they all have. A
  // process calls it before it exits, so that no reading thread still releases objects while
  // the process's static objects are destroyed.
  static bool WaitForReaders(DWORD milliseconds);
  ~Connection() override;

  // Decodes a reply body after its HRESULT and status; runs on the connection's reader thread
  // (so that the tables are read in the order the frames came), while the caller waits. Returns
  // the operation's result, or RPC_E_INVALID_DATA for a malformed body, which closes the
  // connection.
  using ReplyDecoder = std::function<HRESULT(HRESULT hr, WireReader& in)>;
  // Sends a request whose body `request` holds and waits for the reply: the transport's failure
  // (RPC_E_…), the HRESULT the peer answered when it sent no fields, or the decoder's result.
  // When the peer sends nothing at all (no reply, no call of its own) for `limitMs` (0: the
  // process's call time limit, SetCallTimeLimit), it is taken for hung: the connection is closed
  // and the call fails with RPC_E_TIMEOUT.
  HRESULT Call(Op op, WireWriter& request, const ReplyDecoder& decode, DWORD limitMs = 0);
  // Gives back `count` references to the peer's object id (no reply). Made while serving the
  // peer's call, it is held back and sent with the next frame (the reply), at most a look of the
  // silence watch later; before anything else this process sends on the connection either way.
  void SendRelease(uint64_t id, uint32_t count);
  // Closes the socket; the reader then fails waiting calls and drops the peer's references.
  void Close();
  bool Alive() const { return !dead_.load(); }
  // Manual reset, set once the connection has closed.
  HANDLE GoneEvent() const { return gone_.Get(); }
  // Milliseconds since the last frame came from the peer (or since the connection started).
  int64_t SilentForMs() const;
  // Closes the connection when a waiting call has heard nothing from the peer for its limit.
  void CloseIfSilent();
  // While calls of the peer run here, sends it a keep-alive frame once every KeepAliveIntervalMs,
  // so that its waiting calls do not take this process for hung. Never waits on the socket: a
  // peer that reads nothing (stopped) gets none, and its own time limit decides.
  void KeepPeerWaiting();
  // Sends the releases held back while this process served the peer's calls, without waiting for
  // the socket (the silence watch's look).
  void SendHeldReleases();
  // Objects the peer currently holds references to.
  size_t ExportCount();

  // The thread of a single-threaded apartment that last ran a call of this connection's peer
  // reads the socket itself while it is idle in its message wait (zr::IdleInput), so that the
  // peer's next call reaches it with no thread hand-off. It takes the reading role only when the
  // role is free and nothing read ahead waits for the reading thread: the socket to wait on, or
  // -1 when the role was not taken.
  int LeadWhileIdle();
  // The socket has input: reads the frames that have wholly arrived and handles each as the
  // reading thread would (a call into the apartment is queued for its loop), never waiting.
  // False when the role is to go back: a reply came (its caller or the reading thread decodes
  // it), part of a frame came (its rest is the reading thread's), or the socket ended or a frame
  // was malformed (the reading thread then tears down).
  bool ReadWhileIdle();
  // Gives the role back. The reading thread takes it after its pause, or at once when what was
  // left needs it; waiting callers are told.
  void StopLeadingWhileIdle();

  // Proxies and class-factory proxies call the peer's object id through these.
  HRESULT RemoteInvoke(uint64_t id, REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* excepInfo, UINT* argErr);
  HRESULT RemoteQueryInterface(uint64_t id, REFIID iid);
  HRESULT RemoteGetIDsOfNames(uint64_t id, LPOLESTR* names, UINT count, DISPID* ids);
  // Reads a reply's ref into a new proxy queried for riid.
  HRESULT ReadReplyObject(WireReader& in, REFIID riid, void** ppv);

  // ObjectMarshaller.
  HRESULT WriteObject(WireWriter& out, IUnknown* unk, REFIID hint) override;
  bool ReadObject(WireReader& in, REFIID want, IUnknown** out) override;

 private:
  struct PendingCall;
  struct Export {
    // Owned: an object any thread may call, or a proxy reaching apartmentObject from other
    // threads (made on first use there).
    IUnknown* callable = nullptr;
    IUnknown* apartmentObject = nullptr;      // owned: an object of owner's single-threaded apartment
    DWORD owner = 0;                          // apartmentObject's thread
    IExternalConnection* external = nullptr;  // owned: an MTA object's count of connections, if any
    uint64_t refs = 0;
  };
  // Writes a ref to unk; with byValue, an object of this process that offers a value
  // (IMarshalByValue) travels with it.
  HRESULT WriteReference(WireWriter& out, IUnknown* unk, REFIID hint, bool byValue);
  // Gives back what an export entry that the peer no longer holds owns.
  static void Drop(Export& entry);
  // Lets go of an entry the peer has given back, on the pool: the first such entry after a quiet
  // spell wakes a pool thread, which gathers those that follow for a moment and lets go of them
  // all, so that a stream of calls each releasing an object wakes a thread once per batch.
  void DropOnPool(const Export& entry);
  // Lets go of the gathered entries (a pool thread, or teardown); with `waitForOthers`, also waits
  // until the batches other threads let go of meanwhile are done.
  void DropGathered(bool waitForOthers = false);

  Connection(int fd, CallPool& pool);
  void ReadLoop();
  // Reads one frame and acts on it (a reply signals its caller, a request or release is handed
  // on); false when the connection is to close. Only the holder of the reading role calls it.
  bool ReadFrame(const std::shared_ptr<Connection>& self);
  // The reading thread's wait, holding the reading role, until bytes arrive (true) or a caller
  // asks for the role (false).
  bool WaitForBytesOrCaller();
  // A caller outside any single-threaded apartment waits for call's reply, reading frames itself
  // whenever no other thread reads; Call has counted it among the leaders.
  void LeadUntilAnswered(PendingCall& call);
  bool SendFrame(const std::vector<uint8_t>& frame);
  // Sends the releases held back and then size bytes at data, with sendMutex_ held.
  bool SendWithHeldReleases(const uint8_t* data, size_t size);
  void Teardown();
  // An owned pointer to the exported object id, or null when the id is unknown: an object of a
  // single-threaded apartment itself on its own thread, a proxy reaching it elsewhere.
  IUnknown* Resolve(uint64_t id);
  // Hands a request for an object of a single-threaded apartment straight to that apartment's
  // thread, which runs it and sends the reply; false, with body untouched, for any other request.
  bool ServeInApartment(Op op, uint64_t callId, std::vector<uint8_t>& body,
                        const std::shared_ptr<FrameAllowance>& allowance);
  // Runs a request and sends its reply; with a failing `refusal` the request is decoded (its
  // arguments given back) and answered with it, unrun.
  // `budget` (may be null) is what the request was admitted under; its decoding is charged there.
  void Serve(Op op, uint64_t callId, std::vector<uint8_t> body, HRESULT refusal = S_OK,
             FrameAllowance* budget = nullptr);
  // Takes back count references the peer held to id: the table entry moves to *dropped when they
  // were its last (its objects to be let go with Drop); false when the peer held fewer.
  bool TakeBack(uint64_t id, uint32_t count, Export* dropped);
  // Gives the body's memory back once the arguments are decoded, before the call runs.
  bool ServeInvoke(WireReader& in, WireWriter& out, std::vector<uint8_t>& body, HRESULT refusal);
  // Answers a request that is not served with `why` (status 0).
  // Answers a request unserved with `why`; a reason, when given, becomes the caller's error
  // description.
  void RefuseRequest(Op op, uint64_t callId, HRESULT why, const std::u16string& reason = {});
  bool ServeQueryInterface(WireReader& in, WireWriter& out, HRESULT refusal);
  bool ServeGetIDsOfNames(WireReader& in, WireWriter& out, HRESULT refusal);
  bool ServeGetClassObject(WireReader& in, WireWriter& out);
  bool ServeCreateInstance(WireReader& in, WireWriter& out);
  bool ServeLockServer(WireReader& in, WireWriter& out);
  bool ServeGetRunningObject(WireReader& in, WireWriter& out);
  // A proxy of the peer's object id, queried for want, taking over the reference the peer counted
  // for this ref: the object's live proxy manager when it has one, else a new one.
  HRESULT Import(uint64_t id, REFIID hint, REFIID want, void** out);
  // Drops the import table's entry of id when it is channel's (its manager is going).
  void ForgetImport(uint64_t id, const RemoteObjectChannel* channel);
  // Writes a reply of hr and, when it succeeded, a ref to object.
  void AnswerWithObject(WireWriter& out, HRESULT hr, IUnknown* object, REFIID hint);

  const int fd_;
  CallPool& pool_;
  std::function<void()> onClosed_;
  UniqueHandle gone_;  // manual reset, set as the connection closes: CallerGoneEvent of served calls
  std::atomic<bool> dead_{false};
  std::atomic<int64_t> lastHeardMs_{0};      // when the last frame came from the peer (steady clock)
  std::atomic<bool> heardAny_{false};        // a frame has come from the peer
  int64_t speakByMs_ = 0;                    // accepted: when the first frame must have come by
  bool silent_ = false;                      // closed for silence: waiting calls fail with RPC_E_TIMEOUT
  std::atomic<HRESULT> refusal_{S_OK};       // the peer refused the connection: calls fail with this
  std::atomic<int> serving_{0};              // calls of the peer running here
  std::atomic<uint64_t> heldFrameBytes_{0};  // request bodies of the peer held here (frame budget)
  int64_t keptWaitingMs_ = 0;                // when the last keep-alive went (the silence watch's own)
  std::mutex sendMutex_;                     // one frame at a time on the socket
  std::vector<uint8_t> heldReleases_;        // guarded by sendMutex_: release frames to go with the next frame
  std::unique_ptr<SocketReader> socket_;     // the socket's read-ahead: only the reading role's holder uses it
  std::vector<uint8_t> frameBody_;           // the body of a frame other than a request: the same holder's
  std::function<void()> servedHere_;         // the reading thread's: a call it read, to run once the role is free
  const int wakeFd_;                         // an eventfd by which a caller asks the reading thread for the role

  std::mutex dropMutex_;               // guards the members below
  std::vector<Export> dropped_;        // entries the peer gave back, to be let go on the pool
  bool dropScheduled_ = false;         // a pool task will let go of dropped_
  int droppingBatches_ = 0;            // batches being let go of
  std::condition_variable dropsDone_;  // droppingBatches_ came down to 0

  std::mutex mutex_;  // guards every member below
  uint64_t nextCallId_ = 1;
  std::unordered_map<uint64_t, PendingCall*> pending_;
  // Calls whose callers' filters gave them up while waiting: their answers are dropped.
  std::unordered_set<uint64_t> givenUp_;
  uint64_t nextExportId_ = 1;
  std::unordered_map<uint64_t, Export> exports_;
  std::unordered_map<IUnknown*, uint64_t> exportIds_;  // by identity (not owned)
  struct Imported {
    ProxyManager* manager;  // not owned: found through ProxyManager::TryAddRef
    RemoteObjectChannel* channel;
  };
  std::unordered_map<uint64_t, Imported> imports_;  // the peer's objects by id
  struct ServerLock {
    ComPtr<IClassFactory> factory;
    uint32_t count = 0;
  };
  std::unordered_map<uint64_t, ServerLock> serverLocks_;  // LockServer(TRUE)s of the peer by class object id
  // The reading role.
  bool roleHeld_ = false;               // a thread reads (or waits for bytes to read)
  bool readerWaiting_ = false;          // the reading thread holds the role and waits for bytes
  bool woken_ = false;                  // a caller has asked the waiting reading thread for the role
  bool readFailed_ = false;             // the socket ended or a frame was malformed: the reading thread tears down
  int leaders_ = 0;                     // callers waiting to read their replies themselves
  bool leadersCame_ = false;            // such a caller has called here
  int64_t leaderLeftMs_ = 0;            // when the last of them had its reply (steady clock)
  std::condition_variable roleFree_;    // callers: the role is free, or a reply has come
  std::condition_variable readerTurn_;  // the reading thread: the role may be its own again
  bool idleHolds_ = false;              // an apartment's thread holds the role, idle in its message wait
  DWORD idleLeader_ = 0;  // the thread that last asked for the role so; a call posted to it pauses the reader

  friend class RemoteObjectChannel;
};

// The channel of the proxies of one object of the peer: owns the references to it that the peer
// counted for this process (one when made), and gives them all back when it goes.
class RemoteObjectChannel final : public InvokeChannel {
 public:
  // hint: an interface the peer said the object answers (GUID_NULL when none).
  RemoteObjectChannel(std::shared_ptr<Connection> connection, uint64_t id, REFIID hint);
  ~RemoteObjectChannel() override;

  // Takes over one more reference the peer counted, for a ref that said the object answers hint.
  void AddReference(REFIID hint);

  HRESULT Invoke(REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                 UINT* argErr) override;
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) override;
  HRESULT QueryInterface(REFIID iid) override;

  Connection& connection() { return *connection_; }
  uint64_t id() const { return id_; }

 private:
  // Whether a ref to the object said it answers hint (or an interface hint extends).
  bool Announced(REFIID iid);

  std::shared_ptr<Connection> connection_;
  uint64_t id_;
  std::mutex mutex_;  // guards the members below
  std::vector<IID> hints_;
  bool dispatch_ = false;  // the object is known to answer IDispatch
  uint32_t references_ = 1;
};

// The RemoteObjectChannel behind a proxy, or null when unk is not a proxy of another process.
RemoteObjectChannel* RemoteChannelOf(IUnknown* unk);

}  // namespace zr::rpc

namespace zr {

// The event (manual reset) that is set when the connection carrying a proxy closes, as when the
// process serving its object ends; null when proxy is not a proxy of another process. It is the
// connection's: valid while the proxy (or another reference to the connection) lives, and never
// to be closed by the caller. A caller waiting for a callback from the object's process adds it
// to its wait, so a process that died does not leave it waiting.
HANDLE PeerLostEvent(IUnknown* proxy);

// Waits for one of `count` handles (fewer than MAXIMUM_WAIT_OBJECTS) on behalf of a caller that
// waits for callbacks of the process serving `proxy` rather than for a reply, as for the Done of
// a background translation: S_OK with *signalled the index of the handle set;
// RPC_E_SERVER_DIED when the connection carrying the proxy closes first; RPC_E_TIMEOUT when that
// process sends nothing at all (no callback, reply or keep-alive) for the call time limit, as a
// call whose peer stays silent would: it is then taken for hung and the connection is closed. A
// proxy of no other process (or null): the handles alone are waited for, without end.
HRESULT WaitForPeerCallbacks(DWORD count, const HANDLE* handles, IUnknown* proxy, DWORD* signalled);

}  // namespace zr

namespace zr::rpc {

// Reads a frame body of `length` bytes from fd into *body: false when the socket ends first, or
// when the peer pauses longer than stallLimitMs (0: no limit) before its next bytes. Memory is
// taken only as the bytes arrive, and a large body is held at most once plus one megabyte.
bool ReadFrameBody(int fd, uint32_t length, std::vector<uint8_t>* body, int64_t stallLimitMs = 0);
// Reads a body of `length` bytes and keeps none of it (a refused request); false as ReadFrameBody.
bool SkipFrameBody(int fd, uint32_t length, int64_t stallLimitMs);

// How long a peer may pause in the middle of a frame (10 s, or the call time limit when that is
// shorter): the connection is then closed, and its reading thread ends.
int64_t FrameStallLimitMs();

// The refusal a process sends a peer process that holds kMaxConnectionsPerPeer connections to it
// already, or any peer once the user's processes together hold kMaxIncomingConnections: "The RPC
// server is too busy to complete this operation." The peer's calls on that connection fail with
// it. Every peer is the user's own (others are refused first), so the second cap is one per user:
// many processes of a few connections each cannot take a thread and a descriptor each without end.
constexpr HRESULT kTooManyConnectionsRefusal = HRESULT_FROM_WIN32(1723);
constexpr long kMaxConnectionsPerPeer = 16;
constexpr long kMaxIncomingConnections = 128;
// Sends the refusal frame on a socket just accepted (without waiting) and closes it.
void RefuseConnection(int fd, HRESULT why);

// How long a call waits while its peer sends nothing (120 s unless set); any frame from the
// peer, a progress or other callback among them, starts the wait again.
void SetCallTimeLimit(DWORD milliseconds);
DWORD CallTimeLimit();
// How often a process that runs a call of its peer tells it so (a keep-alive frame): every 3 s,
// or a quarter of the call time limit when that is shorter.
int64_t KeepAliveIntervalMs();

// Whether the reading thread of each connection runs the calls of the multi-threaded apartment it
// reads itself (false by default: it hands them to the call pool). A process whose incoming calls
// are all short and never wait for one another (a command-line client taking a stream of
// callbacks) saves a thread hand-off per call; while such a call runs the role is free, so a call
// it makes to the peer reads its own reply, but the connection's next call waits for it to end.
void ServeCallsOnReadingThread(bool onReadingThread);

// Test hook: when set (not -1), every peer is taken to have this user id, so that a peer of
// another user can be simulated on a machine with one user.
void SetPeerUidForTesting(int64_t uid);
// Whether the peer of a connected Unix socket runs as this process's user (SO_PEERCRED).
bool PeerIsSameUser(int fd);

}  // namespace zr::rpc
