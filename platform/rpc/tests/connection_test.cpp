// A call whose reply is malformed fails without handing the caller anything to free.
#include "platform/rpc/connection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_values.h"
#include "platform/com/marshal.h"
#include "platform/com/marshal_by_value.h"
#include "platform/com/message_filter.h"
#include "platform/com/tests/invoke_stub.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"
#include "platform/rpc/call_pool.h"

namespace zr::rpc {
namespace {

bool ReadAll(int fd, void* buffer, size_t size) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    ssize_t n = ::recv(fd, p, size, 0);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void WriteText(WireWriter& out, std::u16string_view text) {
  out.String(text.data(), static_cast<uint32_t>(text.size() * 2), false);
}

// The start of an Invoke reply that carries an exception, a string result and `outputs`
// by-reference values: everything the caller would have to free had it been handed over.
WireWriter ReplyHead(uint32_t outputs) {
  WireWriter reply;
  reply.I32(DISP_E_EXCEPTION);
  reply.U8(1);  // fields follow
  reply.U32(0);
  reply.U8(1);  // exception
  reply.U16(0);
  WriteText(reply, u"source");
  WriteText(reply, u"description");
  WriteText(reply, u"help");
  reply.U32(0);
  reply.I32(E_FAIL);
  reply.U8(0);  // no error object
  reply.U8(1);  // result: VT_BSTR
  reply.U16(VT_BSTR);
  WriteText(reply, u"result");
  reply.U32(outputs);
  return reply;
}

struct MalformedReply {
  const char* fault;
  WireWriter (*make)();
};

// Each reply is malformed only after the result and the exception, which the caller used to
// receive before the fault was found and then never freed.
const MalformedReply kReplies[] = {
    {"by-reference value of the wrong type",
     [] {
       WireWriter reply = ReplyHead(1);
       reply.U16(VT_BSTR);
       WriteText(reply, u"not a number");
       return reply;
     }},
    {"by-reference value missing", [] { return ReplyHead(1); }},
    {"wrong count of by-reference values", [] { return ReplyHead(2); }},
    {"bytes after the last value",
     [] {
       WireWriter reply = ReplyHead(1);
       reply.U16(VT_I4);
       reply.I32(7);
       reply.U8(0);
       return reply;
     }},
};

TEST(ConnectionRemoteInvoke, MalformedReplyLeavesTheCallersOutputsUntouched) {
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  for (const MalformedReply& malformed : kReplies) {
    SCOPED_TRACE(malformed.fault);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::shared_ptr<Connection> connection = Connection::Start(fds[0], *pool);
    std::thread peer([&] {
      uint8_t raw[kFrameHeaderSize];
      FrameHeader header;
      if (!ReadAll(fds[1], raw, sizeof raw) || !DecodeHeader(raw, &header)) return;
      std::vector<uint8_t> body(header.bodyLength);
      if (!ReadAll(fds[1], body.data(), body.size())) return;
      WireWriter reply = malformed.make();
      reply.Finish(FrameKind::kReply, Op::kInvoke, header.callId);
      ::send(fds[1], reply.Bytes().data(), reply.Bytes().size(), MSG_NOSIGNAL);
    });

    LONG number = 42;
    VARIANT arg;
    arg.vt = VT_I4 | VT_BYREF;
    arg.plVal = &number;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    Variant result;
    EXCEPINFO excep{};
    UINT argErr = 99;
    EXPECT_EQ(connection->RemoteInvoke(1, IID_IDispatch, 1, DISPATCH_METHOD, &params, result.Get(), &excep, &argErr),
              RPC_E_INVALID_DATA);
    EXPECT_EQ(result.Get()->vt, VT_EMPTY);
    EXPECT_EQ(excep.bstrSource, nullptr);
    EXPECT_EQ(excep.bstrDescription, nullptr);
    EXPECT_EQ(excep.bstrHelpFile, nullptr);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(argErr, 99u);
    peer.join();
    connection->Close();
    ::close(fds[1]);
  }
}

TEST(ConnectionFrames, ABodyBufferGrowsOnlyWithTheBytesThatArrive) {
  // A peer announces the largest body and sends a few bytes of it, or all of a small one.
  struct Case {
    uint32_t announced;
    size_t sent;
    bool read;
  } cases[] = {
      {kMaxFrameBody, 100, false},
      {kMaxFrameBody, 300000, false},
      {5000, 5000, true},
      {0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::thread peer([&] {
      std::vector<uint8_t> bytes(c.sent, 0x5A);
      for (size_t at = 0; at < bytes.size();) {
        ssize_t n = ::send(fds[1], bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      ::shutdown(fds[1], SHUT_WR);
    });
    std::vector<uint8_t> body;
    EXPECT_EQ(ReadFrameBody(fds[0], c.announced, &body), c.read);
    peer.join();
    // Never more than twice what came, and never the announced size before it came.
    EXPECT_LE(body.capacity(), std::max<size_t>(2 * c.sent, 64u << 10));
    if (c.read) {
      EXPECT_EQ(body, std::vector<uint8_t>(c.sent, 0x5A));
    }
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

// A peer that stops in the middle of a frame is dropped once it has paused for the stall limit
// (here the call time limit, set shorter), and the connection's reading thread ends; a peer that
// is silent between frames keeps its connection.
TEST(ConnectionFrames, APeerThatStopsInTheMiddleOfAFrameIsDropped) {
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  const DWORD savedLimit = CallTimeLimit();
  SetCallTimeLimit(300);
  // Asks for the class object of a class nobody registered: answered with a failure.
  WireWriter whole;
  whole.Guid(MakeGuid("5B0E7C2F-3A4D-4F60-9B12-7D8E9FA0B1C2"));
  ASSERT_TRUE(whole.Finish(FrameKind::kRequest, Op::kGetClassObject, 1));
  const std::vector<uint8_t>& frame = whole.Bytes();
  struct Case {
    const char* name;
    size_t sent;  // bytes of the frame sent before the pause
    bool dropped;
  } cases[] = {
      {"in the header", 5, true},
      {"in the body", kFrameHeaderSize + 10, true},
      {"between frames", frame.size(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool);
    ASSERT_EQ(::send(fds[1], frame.data(), c.sent, MSG_NOSIGNAL), static_cast<ssize_t>(c.sent));
    const auto start = std::chrono::steady_clock::now();
    const auto wait = c.dropped ? std::chrono::seconds(5) : std::chrono::seconds(1);
    while (server->Alive() && std::chrono::steady_clock::now() - start < wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(!server->Alive(), c.dropped);
    if (c.dropped) {
      // The peer reads the end of the connection, and the reading thread lets the connection go.
      char byte;
      EXPECT_EQ(::recv(fds[1], &byte, 1, 0), 0);
      std::weak_ptr<Connection> weak = server;
      server.reset();
      while (!weak.expired() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_TRUE(weak.expired());
    } else {
      server->Close();
    }
    ::close(fds[1]);
  }
  SetCallTimeLimit(savedLimit);
}

// Frames that arrive together, one larger than what the reading thread reads ahead, and one cut
// in two by a pause, are each taken whole and answered once, and the connection stays.
TEST(ConnectionFrames, FramesThatArriveTogetherOrInPiecesAreEachAnsweredOnce) {
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool);
  // A class object nobody registered (answered with a failure), and an operation nobody knows
  // with a body of 200 KiB (answered RPC_E_INVALIDMETHOD).
  auto classObject = [](uint64_t callId) {
    WireWriter frame;
    frame.Guid(MakeGuid("5B0E7C2F-3A4D-4F60-9B12-7D8E9FA0B1C2"));
    EXPECT_TRUE(frame.Finish(FrameKind::kRequest, Op::kGetClassObject, callId));
    return frame.Bytes();
  };
  WireWriter unknown;
  for (int i = 0; i < (200 << 10) / 4; ++i) unknown.U32(static_cast<uint32_t>(i));
  ASSERT_TRUE(unknown.Finish(FrameKind::kRequest, static_cast<Op>(99), 2));
  std::vector<uint8_t> together;
  for (const std::vector<uint8_t>& frame : {classObject(1), unknown.Bytes(), classObject(3), classObject(4)})
    together.insert(together.end(), frame.begin(), frame.end());
  const std::vector<uint8_t> last = classObject(5);
  std::thread writer([&] {
    EXPECT_EQ(::send(fds[1], together.data(), together.size(), MSG_NOSIGNAL), static_cast<ssize_t>(together.size()));
    EXPECT_EQ(::send(fds[1], last.data(), 7, MSG_NOSIGNAL), 7);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(::send(fds[1], last.data() + 7, last.size() - 7, MSG_NOSIGNAL), static_cast<ssize_t>(last.size() - 7));
  });
  std::map<uint64_t, HRESULT> answers;
  for (int k = 0; k < 5; ++k) {
    uint8_t raw[kFrameHeaderSize];
    FrameHeader header;
    ASSERT_TRUE(ReadAll(fds[1], raw, sizeof raw) && DecodeHeader(raw, &header));
    std::vector<uint8_t> body(header.bodyLength);
    ASSERT_TRUE(ReadAll(fds[1], body.data(), body.size()));
    WireReader in(body.data(), body.size());
    int32_t hr = 0;
    ASSERT_TRUE(in.I32(&hr));
    EXPECT_EQ(header.kind, FrameKind::kReply);
    EXPECT_TRUE(answers.emplace(header.callId, hr).second) << "call " << header.callId << " answered twice";
  }
  writer.join();
  ASSERT_EQ(answers.size(), 5u);
  for (uint64_t id : {1, 3, 4, 5}) EXPECT_TRUE(FAILED(answers[id])) << id;
  EXPECT_EQ(answers[2], RPC_E_INVALIDMETHOD);
  EXPECT_TRUE(server->Alive());
  server->Close();
  ::close(fds[1]);
}

// A reply made for a peer that has just gone (a call served while the connection closed) carries
// no object: nothing would ever give back a table entry made after the connection's teardown.
TEST(ConnectionFrames, AClosedConnectionExportsNothing) {
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool, true);
  ::close(fds[1]);
  const auto start = std::chrono::steady_clock::now();
  while (server->Alive() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(server->Alive());
  auto object = MakeObject<testing::InvokeStub>();
  WireWriter reply;
  EXPECT_EQ(server->WriteObject(reply, object.Get(), IID_IDispatch), RPC_E_DISCONNECTED);
  EXPECT_EQ(server->ExportCount(), 0u);
  EXPECT_EQ(object->AddRef(), 2u) << "the object holds no reference for the connection";
  object->Release();
}

// A process that refuses a connection says why; calls on it fail with that reason.
TEST(ConnectionFrames, ARefusedConnectionsCallsFailWithTheRefusal) {
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::shared_ptr<Connection> client = Connection::Start(fds[0], *pool);
  RefuseConnection(fds[1], kTooManyConnectionsRefusal);
  for (int call = 0; call < 2; ++call) {
    WireWriter request;
    request.U64(1);
    request.Guid(IID_IUnknown);
    EXPECT_EQ(client->Call(Op::kQueryInterface, request, [](HRESULT hr, WireReader&) { return hr; }),
              kTooManyConnectionsRefusal)
        << "call " << call;
  }
  EXPECT_FALSE(client->Alive());
}

// A raw peer's side of the socket: reads whole frames and writes bytes.
struct RawPeer {
  int fd;
  bool Read(FrameHeader* header, std::vector<uint8_t>* body) {
    uint8_t raw[kFrameHeaderSize];
    if (!ReadAll(fd, raw, sizeof raw) || !DecodeHeader(raw, header)) return false;
    body->assign(header->bodyLength, 0);
    return ReadAll(fd, body->data(), body->size());
  }
  // The next frame's header (its body read and dropped); none when the socket ended.
  std::optional<FrameHeader> Next() {
    FrameHeader header;
    std::vector<uint8_t> body;
    if (!Read(&header, &body)) return std::nullopt;
    return header;
  }
  void Send(const std::vector<uint8_t>& bytes) {
    EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
};

// A connection over one end of a socket pair, and a raw peer on the other.
struct RawPair {
  RawPair() {
    static CallPool* pool = new CallPool;  // its threads live as long as the process
    int fds[2] = {-1, -1};
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    connection = Connection::Start(fds[0], *pool);
    peer.fd = fds[1];
  }
  ~RawPair() {
    connection->Close();
    ::close(peer.fd);
  }
  std::shared_ptr<Connection> connection;
  RawPeer peer{-1};
};

std::vector<uint8_t> ReplyFrame(uint64_t callId, HRESULT hr) {
  WireWriter reply;
  reply.I32(hr);
  reply.U8(1);  // fields follow (none): the caller's decoder runs
  EXPECT_TRUE(reply.Finish(FrameKind::kReply, Op::kQueryInterface, callId));
  return reply.Bytes();
}

// A caller outside an apartment reads its own reply from the socket. Here two callers wait at
// once, one of them in a single-threaded apartment (which never reads), and the peer sends a call
// of its own, the second caller's reply and the first caller's reply in one write: each caller
// gets its own answer, read by a caller's thread and not the connection's own, and the peer's
// call is answered.
TEST(ConnectionReadingRole, ACallerReadsItsReplyAndHandsOnWhatElseCame) {
  RawPair pair;
  std::shared_ptr<Connection>& connection = pair.connection;
  RawPeer& peer = pair.peer;
  // A first call, answered, after which the connection's own thread leaves the socket to callers.
  std::thread first([&] {
    if (std::optional<FrameHeader> header = peer.Next()) peer.Send(ReplyFrame(header->callId, S_OK));
  });
  WireWriter warm;
  warm.U64(3);
  warm.Guid(IID_IUnknown);
  ASSERT_EQ(connection->Call(Op::kQueryInterface, warm, [](HRESULT hr, WireReader&) { return hr; }), S_OK);
  first.join();
  struct Caller {
    bool apartment;
    HRESULT answer;  // what the peer answers this caller
    HRESULT got = E_UNEXPECTED;
    std::thread::id thread, decodedOn;
  } callers[] = {{false, 0x00000011, E_UNEXPECTED, {}, {}}, {true, 0x00000022, E_UNEXPECTED, {}, {}}};
  std::vector<std::thread> threads;
  for (Caller& caller : callers) {
    threads.emplace_back([&connection, &caller] {
      CoInitializeEx(nullptr, caller.apartment ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED);
      caller.thread = std::this_thread::get_id();
      WireWriter request;
      request.U64(caller.apartment ? 2 : 1);
      request.Guid(IID_IUnknown);
      caller.got = connection->Call(Op::kQueryInterface, request, [&caller](HRESULT hr, WireReader&) {
        caller.decodedOn = std::this_thread::get_id();
        return hr;
      });
      CoUninitialize();
    });
  }
  // Both requests, by the object id each caller named.
  std::map<uint64_t, uint64_t> callIds;
  for (int k = 0; k < 2; ++k) {
    FrameHeader header;
    std::vector<uint8_t> body;
    ASSERT_TRUE(peer.Read(&header, &body));
    WireReader in(body.data(), body.size());
    uint64_t object = 0;
    ASSERT_TRUE(in.U64(&object));
    callIds[object] = header.callId;
  }
  // Time for the callers to settle into their waits (the first one reading the socket).
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  WireWriter ask;
  ask.Guid(MakeGuid("5B0E7C2F-3A4D-4F60-9B12-7D8E9FA0B1C3"));  // a class nobody registered
  ASSERT_TRUE(ask.Finish(FrameKind::kRequest, Op::kGetClassObject, 77));
  std::vector<uint8_t> together = ask.Bytes();
  for (const std::vector<uint8_t>& frame :
       {ReplyFrame(callIds[2], callers[1].answer), ReplyFrame(callIds[1], callers[0].answer)})
    together.insert(together.end(), frame.begin(), frame.end());
  peer.Send(together);
  FrameHeader header;
  std::vector<uint8_t> body;
  ASSERT_TRUE(peer.Read(&header, &body));
  EXPECT_EQ(header.kind, FrameKind::kReply);
  EXPECT_EQ(header.callId, 77u);
  for (std::thread& thread : threads) thread.join();
  for (const Caller& caller : callers) {
    SCOPED_TRACE(caller.apartment ? "caller in an apartment" : "caller outside");
    EXPECT_EQ(caller.got, caller.answer);
    EXPECT_TRUE(caller.decodedOn == callers[0].thread) << "read by the caller outside the apartment";
  }
  EXPECT_TRUE(connection->Alive());
}

// The socket ends while a caller reads it: the caller's call fails, the connection is torn down
// by its own thread (later calls fail at once), and nothing waits for ever.
TEST(ConnectionReadingRole, AConnectionThatEndsWhileACallerReadsFailsTheCall) {
  struct Case {
    const char* how;
    void (*end)(Connection& connection, int peer);
  } cases[] = {
      {"the peer closes", [](Connection&, int peer) { ::shutdown(peer, SHUT_RDWR); }},
      {"the peer stops in the middle of a reply",
       [](Connection&, int peer) {
         const std::vector<uint8_t> reply = ReplyFrame(1, S_OK);
         EXPECT_EQ(::send(peer, reply.data(), 5, MSG_NOSIGNAL), 5);
         ::shutdown(peer, SHUT_RDWR);
       }},
      {"this side closes", [](Connection& connection, int) { connection.Close(); }},
      {"the peer sends a reply nobody asked for",
       [](Connection&, int peer) {
         const std::vector<uint8_t> reply = ReplyFrame(999, S_OK);
         EXPECT_EQ(::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL), static_cast<ssize_t>(reply.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RawPair pair;
    std::shared_ptr<Connection>& connection = pair.connection;
    RawPeer& peer = pair.peer;
    std::thread ender([&] {
      EXPECT_TRUE(peer.Next());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the caller reads by now
      c.end(*connection, peer.fd);
    });
    WireWriter request;
    request.U64(1);
    request.Guid(IID_IUnknown);
    EXPECT_EQ(connection->Call(Op::kQueryInterface, request, [](HRESULT hr, WireReader&) { return hr; }),
              RPC_E_SERVER_DIED);
    ender.join();
    WireWriter again;
    again.U64(1);
    again.Guid(IID_IUnknown);
    EXPECT_EQ(connection->Call(Op::kQueryInterface, again, [](HRESULT hr, WireReader&) { return hr; }),
              RPC_E_DISCONNECTED);
    EXPECT_FALSE(connection->Alive());
  }
}

// Calls made one after another, as a stream of callbacks is: each gets its own answer while the
// peer also calls in between, and the connection's own thread takes the socket back once the
// caller is done (a later call of the peer is still answered).
TEST(ConnectionReadingRole, CallsInARowAndThePeersCallsAfterwardsAreEachAnswered) {
  RawPair pair;
  std::shared_ptr<Connection>& connection = pair.connection;
  RawPeer& peer = pair.peer;
  auto ask = [](uint64_t callId) {
    WireWriter frame;
    frame.Guid(MakeGuid("5B0E7C2F-3A4D-4F60-9B12-7D8E9FA0B1C4"));
    EXPECT_TRUE(frame.Finish(FrameKind::kRequest, Op::kGetClassObject, callId));
    return frame.Bytes();
  };
  constexpr int kCalls = 200;
  std::thread answering([&] {
    std::set<uint64_t> answered;
    int replies = 0;
    while (replies < kCalls) {
      FrameHeader header;
      std::vector<uint8_t> body;
      if (!peer.Read(&header, &body)) return;
      if (header.kind == FrameKind::kReply) {
        EXPECT_TRUE(answered.insert(header.callId).second);
        continue;
      }
      std::vector<uint8_t> bytes = ReplyFrame(header.callId, static_cast<HRESULT>(header.callId));
      if (header.callId % 3 == 0) {  // a call of the peer's own before the answer
        const std::vector<uint8_t> call = ask(1000 + header.callId);
        bytes.insert(bytes.begin(), call.begin(), call.end());
      }
      peer.Send(bytes);
      ++replies;
    }
  });
  for (int k = 0; k < kCalls; ++k) {
    WireWriter request;
    request.U64(1);
    request.Guid(IID_IUnknown);
    uint64_t decodedFor = 0;
    const HRESULT hr = connection->Call(Op::kQueryInterface, request, [&](HRESULT answer, WireReader&) {
      decodedFor = static_cast<uint64_t>(answer);
      return answer;
    });
    ASSERT_EQ(static_cast<uint64_t>(hr), decodedFor);
    ASSERT_EQ(hr, static_cast<HRESULT>(k + 1)) << "call " << k;
  }
  answering.join();
  // The peer calls while nobody here calls: the connection's own thread answers.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  peer.Send(ask(5000));
  FrameHeader header;
  std::vector<uint8_t> body;
  do {
    ASSERT_TRUE(peer.Read(&header, &body));
  } while (header.callId != 5000);
  EXPECT_EQ(header.kind, FrameKind::kReply);
}

class Plain final : public ComObject<IUnknown> {};

// Two connected ends, `server` as a process accepts it and `client` as a process connects, and
// the id of the server's class object of `clsid` as the client got it (0 when it was not).
struct ConnectedPair {
  ConnectedPair(CallPool& pool, REFCLSID clsid) {
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    server = Connection::Start(fds[0], pool, true);
    client = Connection::Start(fds[1], pool);
    WireWriter ask;
    ask.Guid(clsid);
    HRESULT hr = client->Call(Op::kGetClassObject, ask, [&](HRESULT answer, WireReader& in) {
      uint8_t tag = 0;
      GUID hint{};
      return in.U8(&tag) && in.U64(&classObject) && in.Guid(&hint) ? answer : RPC_E_INVALID_DATA;
    });
    if (FAILED(hr)) classObject = 0;
  }
  std::shared_ptr<Connection> server, client;
  uint64_t classObject = 0;
};

// A class object whose CreateInstance takes `runMs` before it answers E_NOINTERFACE.
class SlowFactory final : public ComObject<IClassFactory> {
 public:
  explicit SlowFactory(int runMs) : runMs_(runMs) {}
  HRESULT CreateInstance(IUnknown*, REFIID, void** ppv) override {
    *ppv = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(runMs_));
    return E_NOINTERFACE;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  int runMs_;
};

// A call that runs four times the time limit completes: the serving side tells the caller every
// so often that it still runs it. A peer that reads and answers nothing (a stopped process) or
// whose socket closes still fails the call in time.
TEST(ConnectionTimeLimit, ALongCallCompletesWhileAStoppedOrDeadPeerFailsInTime) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  const DWORD savedLimit = CallTimeLimit();
  SetCallTimeLimit(300);
  constexpr CLSID kClsid = MakeGuid("5B0E7C23-3A4D-4F60-9B12-7D8E9FA0B1C2");
  auto factory = MakeObject<SlowFactory>(1200);
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsid, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  {
    ConnectedPair pair(*pool, kClsid);
    ASSERT_NE(pair.classObject, 0u);
    WireWriter request;
    request.U64(pair.classObject);
    request.Guid(IID_IUnknown);
    EXPECT_EQ(pair.client->Call(Op::kCreateInstance, request, [](HRESULT hr, WireReader&) { return hr; }),
              E_NOINTERFACE);
    EXPECT_TRUE(pair.client->Alive());
    pair.client->Close();
    pair.server->Close();
  }
  CoRevokeClassObject(cookie);

  struct Case {
    const char* peer;
    bool closes;  // the peer's socket closes while the call waits
    HRESULT expected;
  } cases[] = {{"stopped", false, RPC_E_TIMEOUT}, {"dead", true, RPC_E_SERVER_DIED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peer);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::shared_ptr<Connection> client = Connection::Start(fds[0], *pool);
    std::thread peer([&] {
      if (!c.closes) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::shutdown(fds[1], SHUT_RDWR);
    });
    const auto start = std::chrono::steady_clock::now();
    WireWriter ask;
    ask.Guid(kClsid);
    EXPECT_EQ(client->Call(Op::kGetClassObject, ask, [](HRESULT hr, WireReader&) { return hr; }), c.expected);
    // Well within the limit and a quarter (the silence watch's look) plus a slow machine's delay.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    peer.join();
    client->Close();
    ::close(fds[1]);
  }
  SetCallTimeLimit(savedLimit);
  CoUninitialize();
}

// A peer's server locks: it gives back only what it took, and what it holds when its connection
// goes is given back for it.
TEST(ConnectionServerLocks, APeerUnlocksOnlyItsOwnLocksAndADroppedPeersLocksAreGivenBack) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  constexpr CLSID kClsid = MakeGuid("5B0E7C21-3A4D-4F60-9B12-7D8E9FA0B1C2");
  std::atomic<LONG> locks{0};
  auto factory = MakeObject<ClassFactory<Plain>>(&locks);
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsid, factory->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  struct Case {
    const char* calls;  // L: LockServer(TRUE), U: LockServer(FALSE)
    LONG held;          // the server's locks before the peer goes
  } cases[] = {{"LL", 2}, {"UU", 0}, {"LUU", 0}, {"LULU", 0}, {"LLU", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    ConnectedPair pair(*pool, kClsid);
    ASSERT_NE(pair.classObject, 0u);
    std::shared_ptr<Connection>& server = pair.server;
    std::shared_ptr<Connection>& client = pair.client;
    const uint64_t id = pair.classObject;
    for (const char* call = c.calls; *call; ++call) {
      WireWriter request;
      request.U64(id);
      request.U8(*call == 'L' ? 1 : 0);
      EXPECT_EQ(client->Call(Op::kLockServer, request,
                             [](HRESULT hr, WireReader& in) { return in.AtEnd() ? hr : RPC_E_INVALID_DATA; }),
                S_OK);
    }
    EXPECT_EQ(locks.load(), c.held);
    client->Close();
    for (int i = 0; i < 2000 && (server->Alive() || locks.load() != 0); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(locks.load(), 0);
    server->Close();
  }
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

// A class object that takes its time giving back a lock.
class SlowUnlockFactory final : public ComObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown*, REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_FAIL;
  }
  HRESULT LockServer(BOOL lock) override {
    if (!lock) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      unlocked = true;
    }
    return S_OK;
  }
  std::atomic<bool> unlocked{false};
};

// A process about to exit waits for its reading threads: what a peer that has just gone still
// held is given back before the wait ends, not while the process's static objects are destroyed.
TEST(ConnectionReaders, WaitingForReadersLetsClosedConnectionsGiveBackWhatTheirPeersHeld) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  constexpr CLSID kClsid = MakeGuid("5B0E7C23-3A4D-4F60-9B12-7D8E9FA0B1C2");
  auto factory = MakeObject<SlowUnlockFactory>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsid, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  {
    ConnectedPair pair(*pool, kClsid);
    ASSERT_NE(pair.classObject, 0u);
    WireWriter request;
    request.U64(pair.classObject);
    request.U8(1);
    EXPECT_EQ(pair.client->Call(Op::kLockServer, request,
                                [](HRESULT hr, WireReader& in) { return in.AtEnd() ? hr : RPC_E_INVALID_DATA; }),
              S_OK);
    pair.client->Close();
  }
  EXPECT_TRUE(Connection::WaitForReaders(10000));
  EXPECT_TRUE(factory->unlocked) << "the peer's lock was given back before the wait ended";
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

// A class object whose CreateInstance, served for the peer, waits for that caller to go.
class CallerWatchingFactory final : public ComObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown*, REFIID, void** ppv) override {
    *ppv = nullptr;
    HANDLE gone = CallerGoneEvent();
    goneAtStart = gone ? WaitForSingleObject(gone, 0) : WAIT_FAILED;
    entered = true;
    goneLater = gone ? WaitForSingleObject(gone, 20000) : WAIT_FAILED;
    left = true;
    return E_FAIL;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  std::atomic<bool> entered{false}, left{false};
  std::atomic<DWORD> goneAtStart{0}, goneLater{0};
};

// A call served for the peer learns, while it runs, that the peer has gone; a thread that serves
// no call has no such event.
TEST(ConnectionServing, ACallBeingServedLearnsThatItsCallerHasGone) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  EXPECT_EQ(CallerGoneEvent(), nullptr);
  constexpr CLSID kClsid = MakeGuid("5B0E7C22-3A4D-4F60-9B12-7D8E9FA0B1C2");
  auto factory = MakeObject<CallerWatchingFactory>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsid, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  ConnectedPair pair(*pool, kClsid);
  ASSERT_NE(pair.classObject, 0u);
  std::shared_ptr<Connection>& server = pair.server;
  std::shared_ptr<Connection>& client = pair.client;
  const uint64_t id = pair.classObject;
  std::thread caller([&] {
    WireWriter request;
    request.U64(id);
    request.Guid(IID_IUnknown);
    EXPECT_EQ(client->Call(Op::kCreateInstance, request, [](HRESULT hr, WireReader&) { return hr; }),
              RPC_E_SERVER_DIED);
  });
  for (int i = 0; i < 2000 && !factory->entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(factory->entered);
  client->Close();
  caller.join();
  for (int i = 0; i < 2000 && !factory->left; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(factory->goneAtStart, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(factory->goneLater, static_cast<DWORD>(WAIT_OBJECT_0));
  server->Close();
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

// The filter of either side of a call between processes: as the callee's it answers busy to the
// first `busyAnswers` calls of method kBusyMethod; as the caller's it answers `retryAnswer` to
// every refusal and records it.
class BusyFilter final : public ComObject<IMessageFilter> {
 public:
  static constexpr DISPID kBusyMethod = 7;

  DWORD HandleInComingCall(DWORD, HTASK caller, DWORD, LPINTERFACEINFO info) override {
    std::lock_guard lock(mutex);
    if (!IsEqualIID(info->iid, IID_IDispatch) || info->wMethod != kBusyMethod) return SERVERCALL_ISHANDLED;
    callers.push_back(caller);
    if (busyAnswers == 0) return SERVERCALL_ISHANDLED;
    --busyAnswers;
    return SERVERCALL_RETRYLATER;
  }
  DWORD RetryRejectedCall(HTASK callee, DWORD, DWORD rejectType) override {
    std::lock_guard lock(mutex);
    rejections.push_back({callee, rejectType});
    return retryAnswer;
  }
  DWORD MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

  std::mutex mutex;
  int busyAnswers = 0;
  std::vector<HTASK> callers;
  DWORD retryAnswer = 0xFFFFFFFF;
  std::vector<std::pair<HTASK, DWORD>> rejections;
};

template <typename Ready>
void WaitUntil(Ready ready) {
  for (int i = 0; i < 2000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A lent object's last release reaches its apartment through the queue: the test waits for it
// before it ends the apartment, which would otherwise lose it.
void WaitForTheLastRelease(IUnknown* object) {
  WaitUntil([object] {
    object->AddRef();
    return object->Release() == 1;
  });
}

// The serving process's apartment: it lends `object` to the peer (its reference in `ref`) and
// serves its calls, under `filter` when given, until it ends once the object's last release came.
class LendingApartment {
 public:
  LendingApartment(Connection& server, IUnknown* object, IMessageFilter* filter = nullptr) : object_(object) {
    thread_ = std::thread([this, &server, filter] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      if (filter) CoRegisterMessageFilter(filter, nullptr);
      EXPECT_EQ(server.WriteObject(ref, object_, IID_IDispatch), S_OK);
      owner_ = GetCurrentThreadId();
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchApartmentMessage(msg);
      CoUninitialize();
    });
    WaitUntil([&] { return owner_ != 0; });
  }
  ~LendingApartment() {
    WaitForTheLastRelease(object_);
    PostThreadMessageW(owner_, WM_QUIT, 0, 0);
    thread_.join();
  }

  WireWriter ref;

 private:
  IUnknown* object_;
  std::atomic<DWORD> owner_{0};
  std::thread thread_;
};

// An object of a single-threaded apartment in the serving process answers busy; the caller's
// own filter decides whether the call is sent again. Each send carries an object argument, which
// the serving side gives back whether it ran the call or not.
TEST(ConnectionRemoteInvoke, ABusyAnswerIsSentAgainAsTheCallersFilterSays) {
  struct Case {
    const char* name;
    int busyAnswers;
    bool callerFilter;
    bool relaying;  // the caller serves a call from a third process
    DWORD retryAnswer;
    HRESULT expected;
    int runs;
    size_t sends;
    size_t rejections;
  } cases[] = {
      {"retried at once until free", 2, true, false, 0, S_OK, 1, 3, 2},
      {"retried after a pause", 1, true, false, 150, S_OK, 1, 2, 1},
      {"given up", 3, true, false, 0xFFFFFFFF, RPC_E_CALL_REJECTED, 0, 1, 1},
      {"caller without a filter", 1, false, false, 0, RPC_E_CALL_REJECTED, 0, 1, 0},
      {"never busy", 0, true, false, 0, S_OK, 1, 1, 0},
      {"relayed back as it is to a third process", 1, true, true, 0, RPC_E_SERVERCALL_RETRYLATER, 0, 1, 0},
  };
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool, true);
    std::shared_ptr<Connection> client = Connection::Start(fds[1], *pool);
    auto calleeFilter = MakeObject<BusyFilter>();
    calleeFilter->busyAnswers = c.busyAnswers;
    auto callee = MakeObject<testing::InvokeStub>([&](VARIANT* result) {
      if (!result) return;
      result->vt = VT_I4;
      result->lVal = 77;
    });

    std::optional<LendingApartment> apartment(std::in_place, *server, callee->Identity(), calleeFilter.Get());
    const WireWriter& ref = apartment->ref;

    auto callerFilter = MakeObject<BusyFilter>();
    callerFilter->retryAnswer = c.retryAnswer;
    std::thread([&] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      if (c.callerFilter) CoRegisterMessageFilter(callerFilter.Get(), nullptr);
      UniqueHandle gone(CreateEventW(nullptr, TRUE, FALSE, nullptr));
      std::optional<ServingCallScope> relaying;
      if (c.relaying) relaying.emplace(gone.Get());
      WireReader in(ref.Bytes().data() + kFrameHeaderSize, ref.BodySize());
      ComPtr<IDispatch> proxy;
      ASSERT_TRUE(client->ReadObject(in, IID_IDispatch, reinterpret_cast<IUnknown**>(proxy.ReleaseAndGetAddressOf())));
      ASSERT_TRUE(proxy);
      auto lent = MakeObject<Plain>();
      VARIANT arg;
      arg.vt = VT_UNKNOWN;
      arg.punkVal = lent->Identity();
      DISPPARAMS params{&arg, nullptr, 1, 0};
      Variant result;
      EXPECT_EQ(
          proxy->Invoke(BusyFilter::kBusyMethod, IID_NULL, 0, DISPATCH_METHOD, &params, result.Get(), nullptr, nullptr),
          c.expected);
      EXPECT_EQ(result.Get()->vt, c.runs ? VT_I4 : VT_EMPTY);
      proxy = nullptr;
      // Every send's argument is given back, down to the test's own reference; the apartment
      // serves the releases meanwhile.
      auto references = [&] {
        lent->AddRef();
        return lent->Release();
      };
      for (int i = 0; i < 2000 && references() != 1; ++i) PauseServingApartment(5);
      EXPECT_EQ(references(), 1u);
      EXPECT_EQ(client->ExportCount(), 0u);
      CoUninitialize();
    }).join();

    EXPECT_EQ(callee->calls.load(), c.runs);
    EXPECT_EQ(calleeFilter->callers, std::vector<HTASK>(c.sends, 0)) << "asked about a caller elsewhere";
    std::vector<std::pair<HTASK, DWORD>> expectedRejections(c.rejections, {0, SERVERCALL_RETRYLATER});
    EXPECT_EQ(callerFilter->rejections, expectedRejections);
    WaitUntil([&] { return server->ExportCount() == 0; });
    EXPECT_EQ(server->ExportCount(), 0u) << "the lent object is given back";
    apartment.reset();
    client->Close();
    server->Close();
  }
}

// A waiting caller's filter that gives its call up; the other side answers late.
class GivingUpFilter final : public ComObject<IMessageFilter> {
 public:
  DWORD HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override { return SERVERCALL_ISHANDLED; }
  DWORD RetryRejectedCall(HTASK, DWORD, DWORD) override { return 0xFFFFFFFF; }
  DWORD MessagePending(HTASK, DWORD, DWORD) override { return answer.load(); }
  std::atomic<DWORD> answer{PENDINGMSG_CANCELCALL};
};

// The serving apartment answers in order, so the late answer comes before the next call's.
TEST(ConnectionRemoteInvoke, ACallGivenUpByTheCallersFilterFailsAndItsLateAnswerLeavesTheConnection) {
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool, true);
  std::shared_ptr<Connection> client = Connection::Start(fds[1], *pool);
  UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<int> runs{0};
  // The first call is answered only once the caller has given it up.
  auto callee = MakeObject<testing::InvokeStub>([&](VARIANT* result) {
    if (++runs == 1) WaitForSingleObject(release.Get(), 10000);
    if (!result) return;
    result->vt = VT_I4;
    result->lVal = 77;
  });
  std::optional<LendingApartment> apartment(std::in_place, *server, callee->Identity());
  const WireWriter& ref = apartment->ref;

  auto filter = MakeObject<GivingUpFilter>();
  std::thread([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CoRegisterMessageFilter(filter.Get(), nullptr);
    WireReader in(ref.Bytes().data() + kFrameHeaderSize, ref.BodySize());
    ComPtr<IDispatch> proxy;
    ASSERT_TRUE(client->ReadObject(in, IID_IDispatch, reinterpret_cast<IUnknown**>(proxy.ReleaseAndGetAddressOf())));
    DISPPARAMS none{};
    Variant given, answered;
    EXPECT_EQ(proxy->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, given.Get(), nullptr, nullptr),
              RPC_E_CALL_CANCELED);
    EXPECT_EQ(given.Get()->vt, VT_EMPTY);
    filter->answer = PENDINGMSG_WAITDEFPROCESS;
    SetEvent(release.Get());
    EXPECT_EQ(proxy->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &none, answered.Get(), nullptr, nullptr), S_OK)
        << "the late answer left the connection open";
    EXPECT_EQ(answered.Get()->vt, VT_I4);
    proxy = nullptr;
    CoUninitialize();
  }).join();
  EXPECT_EQ(runs.load(), 2);
  apartment.reset();
  client->Close();
  server->Close();
}

}  // namespace
}  // namespace zr::rpc

namespace zr::rpc {
namespace {

// The event of a proxy's connection is set once the peer has gone, and whoever it wakes finds the
// connection dead (so that it is not reused); objects of this process have no such event.
TEST(PeerLostEventTest, IsSetWhenTheProxysPeerGoesAndTheConnectionIsDeadByThen) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  constexpr CLSID kClsid = MakeGuid("5B0E7C23-3A4D-4F60-9B12-7D8E9FA0B1C2");
  auto factory = MakeObject<ClassFactory<Plain>>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsid, factory->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  EXPECT_EQ(PeerLostEvent(factory->Identity()), nullptr);
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  {
    int fds[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool, true);
    std::shared_ptr<Connection> client = Connection::Start(fds[1], *pool);
    WireWriter ask;
    ask.Guid(kClsid);
    ComPtr<IUnknown> proxy;
    ASSERT_EQ(client->Call(Op::kGetClassObject, ask,
                           [&](HRESULT answer, WireReader& in) {
                             return FAILED(answer)
                                        ? answer
                                        : client->ReadReplyObject(in, IID_IUnknown, proxy.ReleaseAndGetVoidAddress());
                           }),
              S_OK);
    HANDLE lost = PeerLostEvent(proxy.Get());
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(WaitForSingleObject(lost, 0), WAIT_TIMEOUT);
    server->Close();
    ASSERT_EQ(WaitForSingleObject(lost, 10000), WAIT_OBJECT_0);
    EXPECT_FALSE(client->Alive());
    proxy = nullptr;
    client->Close();
  }
  EXPECT_TRUE(Connection::WaitForReaders(10000));
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

}  // namespace
}  // namespace zr::rpc

namespace zr::rpc {
namespace {

constexpr CLSID kTextStandIn = MakeGuid("8E2A4C61-7B3D-4E59-A1F0-3C6D8B9E2F47");
constexpr CLSID kUnknownStandIn = MakeGuid("8E2A4C62-7B3D-4E59-A1F0-3C6D8B9E2F47");

// An object that travels as a text value, asked once for each send; `standInClass` names the
// stand-in the receiver makes, and `lendsObject` puts an interface in the value (which no value
// may carry).
class TextOffer final : public ComObject<IDispatch, IMarshalByValue> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT GetMarshalValue(CLSID* standInClass, VARIANT* value) override {
    ++asked;
    *standInClass = standIn;
    if (lendsObject) {
      value->vt = VT_UNKNOWN;
      value->punkVal = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(u"the value");
    return S_OK;
  }
  CLSID standIn = kTextStandIn;
  bool lendsObject = false;
  std::atomic<int> asked{0};
};

// The stand-in of a TextOffer: its text, and the proxy to the offer.
struct ITextStandIn : IUnknown {
  static constexpr IID iid = MakeGuid("8E2A4C63-7B3D-4E59-A1F0-3C6D8B9E2F47");
  using Parent = IUnknown;
  virtual std::u16string Text() = 0;
};

class TextStandIn final : public ComObject<ITextStandIn> {
 public:
  TextStandIn(std::u16string text, IUnknown* original) : text_(std::move(text)), original_(original) {}
  HRESULT QueryInterface(REFIID riid, void** out) override {
    HRESULT hr = E_NOINTERFACE;
    if (AnswerAsProxyOf(original_.Get(), riid, out, &hr)) return hr;
    return ComObject::QueryInterface(riid, out);
  }
  std::u16string Text() override { return text_; }

 private:
  std::u16string text_;
  ComPtr<IUnknown> original_;
};

HRESULT MakeTextStandIn(const VARIANT& value, IUnknown* original, IUnknown** standIn) {
  if (value.vt != VT_BSTR) return E_INVALIDARG;
  auto made = MakeObject<TextStandIn>(BstrText(value.bstrVal), original);
  *standIn = made->Identity();
  (*standIn)->AddRef();
  return S_OK;
}

// Sends `object` from one side to the other: what the receiver reads, or null for a malformed ref.
ComPtr<IUnknown> Send(Connection& from, Connection& to, IUnknown* object) {
  WireWriter ref;
  EXPECT_EQ(from.WriteObject(ref, object, IID_IDispatch), S_OK);
  WireReader in(ref.Bytes().data() + kFrameHeaderSize, ref.BodySize());
  ComPtr<IUnknown> read;
  if (!to.ReadObject(in, IID_IUnknown, read.ReleaseAndGetAddressOf())) return nullptr;
  return read;
}

// An object that offers a value arrives as the stand-in its receiver registered, made once per
// send from one question to the object; sent back, it arrives as the object itself. A receiver
// that knows no such stand-in, or a value that would carry an interface, gets a plain proxy.
// A call served here that lets go of a proxy of the caller's object: the release goes with the
// reply, and it comes before the reply and before any call the serving thread makes back, so the
// caller's tables no longer list the object by then; a call that runs on has it sent while it
// runs (the silence watch's look), not only with the reply.
TEST(ConnectionReleases, AReleaseMadeWhileServingComesBeforeWhatFollowsAndNeverWaitsForTheReply) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  struct Case {
    const char* how;
    bool callsBack;  // the serving thread calls the caller's process after the release
    int runsOnMs;    // the served call then runs on this long
  } cases[] = {{"the release, then the reply", false, 0},
               {"the release, then a call back", true, 0},
               {"the release while the call runs on", false, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    int fds[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::shared_ptr<Connection> caller = Connection::Start(fds[0], *pool, true);
    std::shared_ptr<Connection> server = Connection::Start(fds[1], *pool);
    // Lent by the caller: `lent` (let go while serving) and `probe` (called back).
    auto lent = MakeObject<testing::InvokeStub>();
    size_t exportsAtCallBack = 0;
    auto probe = MakeObject<testing::InvokeStub>([&](VARIANT*) { exportsAtCallBack = caller->ExportCount(); });
    ComPtr<IUnknown> lentProxy = Send(*caller, *server, lent.Get());
    ComPtr<IUnknown> probeProxy = Send(*caller, *server, probe.Get());
    ASSERT_TRUE(lentProxy && probeProxy);
    ASSERT_EQ(caller->ExportCount(), 2u);
    bool goneWhileRunning = false;
    auto served = MakeObject<testing::InvokeStub>([&](VARIANT*) {
      lentProxy.Reset();
      if (c.callsBack) {
        DISPPARAMS none{};
        EXPECT_EQ(QueryAs<IDispatch>(probeProxy.Get())
                      ->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
                  S_OK);
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.runsOnMs);
      while (std::chrono::steady_clock::now() < until && !goneWhileRunning) {
        goneWhileRunning = caller->ExportCount() == 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    ComPtr<IUnknown> servedProxy = Send(*server, *caller, served.Get());
    ASSERT_TRUE(servedProxy);
    DISPPARAMS none{};
    ASSERT_EQ(QueryAs<IDispatch>(servedProxy.Get())
                  ->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(caller->ExportCount(), 1u) << "the release came before the reply";
    if (c.callsBack) {
      EXPECT_EQ(exportsAtCallBack, 1u) << "the release came before the call back";
    }
    if (c.runsOnMs > 0) {
      EXPECT_TRUE(goneWhileRunning) << "the release did not wait for the reply";
    }
    servedProxy.Reset();
    probeProxy.Reset();
    caller->Close();
    server->Close();
    WaitForTheLastRelease(lent.Get());
  }
  CoUninitialize();
}

// Calls of the multi-threaded apartment run on the pool, or, when the process asks, on the
// reading thread that read them (whose id the connection's end reports, run there too). Either
// way a served call may call the caller back while the caller, serving that, calls in again,
// and calls in a row are each answered.
TEST(ConnectionServing, CallsRunWhereTheProcessAsksAndMayCallBackInTurn) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  for (const bool onReadingThread : {false, true}) {
    SCOPED_TRACE(onReadingThread ? "on the reading thread" : "on the pool");
    ServeCallsOnReadingThread(onReadingThread);
    std::promise<std::thread::id> readerOfServer;
    int fds[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::shared_ptr<Connection> server =
        Connection::Start(fds[0], *pool, true, [&] { readerOfServer.set_value(std::this_thread::get_id()); });
    std::shared_ptr<Connection> caller = Connection::Start(fds[1], *pool);
    DISPPARAMS none{};
    ComPtr<IUnknown> inner;  // the server's innermost object, as the caller holds it
    auto innermost = MakeObject<testing::InvokeStub>();
    auto probe = MakeObject<testing::InvokeStub>([&](VARIANT*) {
      EXPECT_EQ(
          QueryAs<IDispatch>(inner.Get())->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
          S_OK);
    });
    ComPtr<IUnknown> probeProxy = Send(*caller, *server, probe.Get());
    std::vector<std::thread::id> servedOn;
    auto served = MakeObject<testing::InvokeStub>([&](VARIANT*) {
      servedOn.push_back(std::this_thread::get_id());
      if (servedOn.size() == 1) {
        EXPECT_EQ(QueryAs<IDispatch>(probeProxy.Get())
                      ->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
                  S_OK);
      }
    });
    inner = Send(*server, *caller, innermost.Get());
    ComPtr<IUnknown> servedProxy = Send(*server, *caller, served.Get());
    ASSERT_TRUE(inner && probeProxy && servedProxy);
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(QueryAs<IDispatch>(servedProxy.Get())
                    ->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
                S_OK);
    }
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(innermost->calls, 1);
    servedProxy.Reset();
    inner.Reset();
    probeProxy.Reset();
    caller->Close();
    server->Close();
    const std::thread::id reader = readerOfServer.get_future().get();
    ASSERT_EQ(servedOn.size(), 20u);
    for (const std::thread::id& thread : servedOn) EXPECT_EQ(thread == reader, onReadingThread);
  }
  ServeCallsOnReadingThread(false);
  CoUninitialize();
}

// An object lent to the peer that counts its end, and may wait in it until `letEnd` is set.
class CountedEnd final : public ComObject<IUnknown> {
 public:
  CountedEnd(std::atomic<int>& ended, HANDLE letEnd = nullptr, std::atomic<bool>* ending = nullptr)
      : ended_(ended), letEnd_(letEnd), ending_(ending) {}
  ~CountedEnd() override {
    if (ending_) *ending_ = true;
    if (letEnd_) WaitForSingleObject(letEnd_, 10000);
    ++ended_;
  }

 private:
  std::atomic<int>& ended_;
  HANDLE letEnd_;
  std::atomic<bool>* ending_;
};

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Two connected ends: `lender` lends objects, `holder` holds proxies of them; `onClosed` runs as
// the lender's end has closed.
struct LendingPair {
  explicit LendingPair(std::function<void()> onClosed = {}) {
    static CallPool* pool = new CallPool;  // its threads live as long as the process
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    lender = Connection::Start(fds[0], *pool, true, std::move(onClosed));
    holder = Connection::Start(fds[1], *pool);
  }
  ~LendingPair() {
    if (lender) lender->Close();
    if (holder) holder->Close();
  }
  // A proxy, on the holder's side, of an object lent to it.
  ComPtr<IUnknown> Lend(IUnknown* object) { return Send(*lender, *holder, object); }

  std::shared_ptr<Connection> lender, holder;
};

// Objects the peer gives back are let go of on the pool in batches: each one, whether they come
// one by one or in a stream, none lost; one whose end blocks holds up none given back after it.
TEST(ConnectionReleases, ObjectsGivenBackAreEachLetGoAndABlockedOneHoldsUpNoOther) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  struct Case {
    const char* how;
    int objects;
    int pauseMs;  // between the peer's releases
  } cases[] = {{"one by one", 6, 10}, {"in a stream", 400, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    LendingPair pair;
    ASSERT_TRUE(pair.lender);
    std::atomic<int> ended{0};
    std::vector<ComPtr<IUnknown>> proxies;
    for (int i = 0; i < c.objects; ++i) {
      proxies.push_back(pair.Lend(MakeObject<CountedEnd>(ended).Get()));
      ASSERT_TRUE(proxies.back());
    }
    for (ComPtr<IUnknown>& proxy : proxies) {
      proxy.Reset();
      if (c.pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
    }
    EXPECT_TRUE(WaitFor([&] { return ended.load() == c.objects; })) << ended.load() << " of " << c.objects;
    EXPECT_EQ(pair.lender->ExportCount(), 0u);
  }

  {
    SCOPED_TRACE("a blocked release");
    LendingPair pair;
    ASSERT_TRUE(pair.lender);
    HANDLE letEnd = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> blockedEnded{0}, othersEnded{0};
    std::atomic<bool> ending{false};
    ComPtr<IUnknown> blocked = pair.Lend(MakeObject<CountedEnd>(blockedEnded, letEnd, &ending).Get());
    ComPtr<IUnknown> other = pair.Lend(MakeObject<CountedEnd>(othersEnded).Get());
    ASSERT_TRUE(blocked && other);
    blocked.Reset();
    ASSERT_TRUE(WaitFor([&] { return ending.load(); }));
    other.Reset();
    EXPECT_TRUE(WaitFor([&] { return othersEnded.load() == 1; })) << "held up behind the blocked release";
    EXPECT_EQ(blockedEnded.load(), 0);
    SetEvent(letEnd);
    EXPECT_TRUE(WaitFor([&] { return blockedEnded.load() == 1; }));
    CloseHandle(letEnd);
  }
  CoUninitialize();
}

// Objects given back just before the connection ends are let go of before it says it has closed:
// those still gathering, and one a pool thread is letting go of at that moment.
TEST(ConnectionReleases, ObjectsGivenBackBeforeTheEndAreLetGoBeforeItIsReported) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  struct Case {
    const char* how;
    bool endBlocksAWhile;  // the object's end waits 200 ms, begun before the connection ends
  } cases[] = {{"still gathering", false}, {"being let go of on the pool", true}};
  for (const Case& c : cases) {
    for (int round = 0; round < (c.endBlocksAWhile ? 1 : 20); ++round) {
      SCOPED_TRACE(c.how);
      std::atomic<int> ended{0}, endedAtClose{-1};
      std::atomic<bool> ending{false};
      HANDLE letEnd = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      {
        LendingPair pair([&] { endedAtClose = ended.load(); });
        ASSERT_TRUE(pair.lender);
        ComPtr<IUnknown> proxy =
            pair.Lend(MakeObject<CountedEnd>(ended, c.endBlocksAWhile ? letEnd : nullptr, &ending).Get());
        ASSERT_TRUE(proxy);
        proxy.Reset();  // the release frame, then the end of the socket
        std::thread opener;
        if (c.endBlocksAWhile) {
          ASSERT_TRUE(WaitFor([&] { return ending.load(); }));
          opener = std::thread([&] {
            Sleep(200);
            SetEvent(letEnd);
          });
        }
        pair.holder->Close();
        EXPECT_TRUE(WaitFor([&] { return endedAtClose.load() >= 0; }));
        EXPECT_EQ(endedAtClose.load(), 1);
        if (opener.joinable()) opener.join();
      }
      CloseHandle(letEnd);
    }
  }
  CoUninitialize();
}

TEST(ConnectionByValue, AnObjectOfferingAValueArrivesAsItsStandInAndGoesBackAsItself) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  RegisterStandInMaker(kTextStandIn, &MakeTextStandIn);
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  int fds[2] = {-1, -1};
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool, true);
  std::shared_ptr<Connection> client = Connection::Start(fds[1], *pool);
  {
    auto offer = MakeObject<TextOffer>();
    ComPtr<IUnknown> received = Send(*server, *client, offer->Identity());
    ASSERT_TRUE(received);
    auto standIn = QueryAs<ITextStandIn>(received.Get());
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->Text(), u"the value");
    EXPECT_EQ(offer->asked.load(), 1);
    EXPECT_TRUE(IsProxy(received.Get())) << "called from any thread";
    EXPECT_EQ(Send(*client, *server, received.Get()).Get(), offer->Identity());
    EXPECT_EQ(offer->asked.load(), 1) << "the value is not asked for on the way back";
    EXPECT_NE(Send(*server, *client, offer->Identity()).Get(), received.Get()) << "each send, a stand-in";
    EXPECT_EQ(offer->asked.load(), 2);

    struct Case {
      const char* name;
      CLSID standIn;
      bool lendsObject;
    } plain[] = {{"no maker for the class", kUnknownStandIn, false}, {"an interface in the value", kTextStandIn, true}};
    for (const Case& c : plain) {
      auto other = MakeObject<TextOffer>();
      other->standIn = c.standIn;
      other->lendsObject = c.lendsObject;
      ComPtr<IUnknown> proxy = Send(*server, *client, other->Identity());
      ASSERT_TRUE(proxy) << c.name;
      EXPECT_FALSE(QueryAs<ITextStandIn>(proxy.Get())) << c.name;
      EXPECT_TRUE(IsProxy(proxy.Get())) << c.name;
      EXPECT_EQ(Send(*client, *server, proxy.Get()).Get(), other->Identity()) << c.name;
    }
  }
  // A ref by value whose value holds a ref is malformed.
  WireWriter ref;
  ref.U8(static_cast<uint8_t>(RefTag::kSenderValue));
  ref.U64(1);
  ref.Guid(IID_IDispatch);
  ref.Guid(kTextStandIn);
  ref.U16(VT_UNKNOWN);
  ref.U8(static_cast<uint8_t>(RefTag::kNull));
  WireReader in(ref.Bytes().data() + kFrameHeaderSize, ref.BodySize());
  IUnknown* read = nullptr;
  EXPECT_FALSE(client->ReadObject(in, IID_IUnknown, &read));
  EXPECT_EQ(read, nullptr);
  client->Close();
  server->Close();
  EXPECT_TRUE(Connection::WaitForReaders(10000));
  CoUninitialize();
}

}  // namespace
}  // namespace zr::rpc

namespace zr::rpc {
namespace {

// An object of a single-threaded apartment that records the methods called, in order, and the
// threads they ran on; a method given in `slowMethods` runs for 5 ms (longer than the reading
// thread's pause, so that it takes the socket back meanwhile).
class RecordingCallee final : public ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    {
      std::lock_guard lock(mutex);
      methods.push_back(dispid);
    }
    if (dispid % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (result) {
      result->vt = VT_I4;
      result->lVal = dispid;
    }
    return S_OK;
  }
  std::vector<DISPID> Methods() {
    std::lock_guard lock(mutex);
    return methods;
  }

 private:
  std::mutex mutex;
  std::vector<DISPID> methods;
};

// A thread of a single-threaded apartment that lends an object on each of `connections` and then
// serves their calls as the workbench's window thread does: it waits in its message wait and
// dispatches what came. A WM_APP message is answered by setting the event in its lParam, so that
// a test can see the thread is not held up.
class IdleApartment {
 public:
  IdleApartment(std::vector<Connection*> connections, IUnknown* object) {
    thread_ = std::thread([this, connections, object] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      for (Connection* connection : connections) {
        WireWriter ref;
        EXPECT_EQ(connection->WriteObject(ref, object, IID_IDispatch), S_OK);
        WireReader in(ref.Bytes().data() + kFrameHeaderSize, ref.BodySize());
        uint8_t tag = 0;
        uint64_t id = 0;
        EXPECT_TRUE(in.U8(&tag) && in.U64(&id));
        ids.push_back(id);
      }
      owner_ = GetCurrentThreadId();
      for (bool quit = false; !quit;) {
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
          if (msg.message == WM_QUIT) quit = true;
          if (msg.message == WM_APP) SetEvent(reinterpret_cast<HANDLE>(msg.lParam));
          DispatchApartmentMessage(msg);
        }
      }
      CoUninitialize();
    });
    WaitUntil([&] { return owner_ != 0; });
  }
  ~IdleApartment() { End(); }

  // Whether the thread answers a message of its own within 5 s.
  bool Answers() {
    UniqueHandle answered(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    PostThreadMessageW(owner_, WM_APP, 0, reinterpret_cast<LPARAM>(answered.Get()));
    return WaitForSingleObject(answered.Get(), 5000) == WAIT_OBJECT_0;
  }
  void End() {
    if (!thread_.joinable()) return;
    PostThreadMessageW(owner_, WM_QUIT, 0, 0);
    thread_.join();
  }
  DWORD owner() const { return owner_; }

  std::vector<uint64_t> ids;  // the lent object's id on each connection

 private:
  std::atomic<DWORD> owner_{0};
  std::thread thread_;
};

std::vector<uint8_t> InvokeFrame(uint64_t object, DISPID method, uint64_t callId) {
  WireWriter request;
  request.U64(object);
  request.Guid(IID_IDispatch);
  request.I32(method);
  request.U16(DISPATCH_METHOD);
  request.U32(0);  // arguments
  request.U32(0);  // named
  request.U8(1);   // a result is wanted
  EXPECT_TRUE(request.Finish(FrameKind::kRequest, Op::kInvoke, callId));
  return request.Bytes();
}

// The peer's next frame other than a keep-alive (which the silence watch sends while a call of
// the peer waits or runs), its body in *body when given; none when the socket ended.
std::optional<FrameHeader> NextAnswer(RawPeer& peer, std::vector<uint8_t>* body = nullptr) {
  FrameHeader header;
  std::vector<uint8_t> bytes;
  do {
    if (!peer.Read(&header, &bytes)) return std::nullopt;
  } while (header.kind == FrameKind::kKeepAlive);
  if (body) *body = std::move(bytes);
  return header;
}

// Calls `count` methods of the object, from `first` on, each once the one before was answered.
void CallInTurn(RawPeer& peer, uint64_t object, DISPID first, int count) {
  for (DISPID method = first; method < first + count; ++method) {
    peer.Send(InvokeFrame(object, method, static_cast<uint64_t>(method)));
    std::optional<FrameHeader> answer = NextAnswer(peer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->callId, static_cast<uint64_t>(method));
  }
}

// The HRESULT of an Invoke reply.
HRESULT ReplyResult(const std::vector<uint8_t>& body) {
  WireReader in(body.data(), body.size());
  int32_t hr = E_UNEXPECTED;
  EXPECT_TRUE(in.I32(&hr));
  return hr;
}

// Calls into an apartment that reads its connection itself while idle: a stream answered one by
// one, calls that come several in one write, frames that come in two parts, calls that run past
// the reading thread's pause (which then reads the next ones), and two connections into the one
// apartment. Each call runs once, in the order sent, and is answered.
TEST(ConnectionIdleApartment, CallsAreRunInOrderAndAnsweredWhoeverReadsThem) {
  RawPair first, second;
  auto callee = MakeObject<RecordingCallee>();
  IdleApartment apartment({first.connection.get(), second.connection.get()}, callee->Identity());
  RawPeer* peers[2] = {&first.peer, &second.peer};
  constexpr int kCalls = 240;
  std::vector<DISPID> sent;
  DISPID next = 1;
  auto answered = [](RawPeer& peer, std::vector<uint64_t> callIds) {
    for (uint64_t callId : callIds) {
      FrameHeader header;
      std::vector<uint8_t> body;
      std::optional<FrameHeader> answer = NextAnswer(peer, &body);
      ASSERT_TRUE(answer);
      header = *answer;
      EXPECT_EQ(header.kind, FrameKind::kReply);
      EXPECT_EQ(header.callId, callId);
      EXPECT_EQ(ReplyResult(body), S_OK);
    }
  };
  while (next <= kCalls) {
    const int pattern = next % 4;
    RawPeer& peer = *peers[(next / 16) % 2];
    const uint64_t id = apartment.ids[(next / 16) % 2];
    if (pattern == 0) {  // three calls in one write
      std::vector<uint8_t> bytes;
      std::vector<uint64_t> callIds;
      for (int k = 0; k < 3; ++k, ++next) {
        const std::vector<uint8_t> frame = InvokeFrame(id, next, next);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        callIds.push_back(next);
        sent.push_back(next);
      }
      peer.Send(bytes);
      answered(peer, callIds);
    } else if (pattern == 1) {  // one call in two parts
      const std::vector<uint8_t> frame = InvokeFrame(id, next, next);
      peer.Send({frame.begin(), frame.begin() + 20});
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      peer.Send({frame.begin() + 20, frame.end()});
      answered(peer, {static_cast<uint64_t>(next)});
      sent.push_back(next++);
    } else {  // one call at a time
      peer.Send(InvokeFrame(id, next, next));
      answered(peer, {static_cast<uint64_t>(next)});
      sent.push_back(next++);
    }
  }
  EXPECT_EQ(callee->Methods(), sent);
  EXPECT_TRUE(first.connection->Alive() && second.connection->Alive());
}

// The apartment waits idle while the peer sends part of a call and pauses: the thread reads
// only frames that have wholly come, so it goes on serving its own messages meanwhile, and the
// call is answered once its rest comes.
TEST(ConnectionIdleApartment, APartlyArrivedCallNeverHoldsTheApartmentUp) {
  RawPair pair;
  auto callee = MakeObject<RecordingCallee>();
  IdleApartment apartment({pair.connection.get()}, callee->Identity());
  const uint64_t id = apartment.ids[0];
  // Calls make this connection the one the apartment reads while idle.
  CallInTurn(pair.peer, id, 1, 2);
  for (size_t split : {size_t{5}, kFrameHeaderSize, kFrameHeaderSize + 9}) {
    SCOPED_TRACE(split);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // idle, holding the socket
    const std::vector<uint8_t> frame = InvokeFrame(id, 3, 3);
    pair.peer.Send({frame.begin(), frame.begin() + static_cast<ptrdiff_t>(split)});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(apartment.Answers()) << "the thread waits for the rest of the frame";
    pair.peer.Send({frame.begin() + static_cast<ptrdiff_t>(split), frame.end()});
    std::optional<FrameHeader> reply = NextAnswer(pair.peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->callId, 3u);
  }
  EXPECT_EQ(callee->Methods(), (std::vector<DISPID>{1, 2, 3, 3, 3}));
}

// A reply that comes while the idle apartment holds the socket is left to its caller (in an
// apartment of its own, or outside any, which reads it itself) or the reading thread: decoded on
// the apartment's thread, an object of that apartment named in it would reach the caller as
// itself instead of as a proxy that calls it on its own thread.
TEST(ConnectionIdleApartment, AReplyForAnotherThreadIsLeftToItsCallerOrTheReadingThread) {
  for (const bool callerInApartment : {true, false}) {
    SCOPED_TRACE(callerInApartment ? "caller in an apartment" : "caller outside");
    RawPair pair;
    auto callee = MakeObject<RecordingCallee>();
    IdleApartment apartment({pair.connection.get()}, callee->Identity());
    const uint64_t id = apartment.ids[0];
    for (DISPID method = 1; method < 10; method += 2) {
      CallInTurn(pair.peer, id, method, 2);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // idle, holding the socket
      DWORD decodedOn = 0;
      bool proxy = false;
      HRESULT got = E_UNEXPECTED;
      std::thread caller([&] {
        CoInitializeEx(nullptr, callerInApartment ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED);
        WireWriter request;
        request.U64(5);
        request.Guid(IID_IUnknown);
        got = pair.connection->Call(Op::kQueryInterface, request, [&](HRESULT hr, WireReader& in) {
          decodedOn = GetCurrentThreadId();
          ComPtr<IUnknown> object;
          if (!pair.connection->ReadObject(in, IID_IUnknown, object.ReleaseAndGetAddressOf()) || !object)
            return RPC_E_INVALID_DATA;
          proxy = IsProxy(object.Get());
          return hr;
        });
        CoUninitialize();
      });
      std::optional<FrameHeader> request = NextAnswer(pair.peer);
      ASSERT_TRUE(request);
      WireWriter reply;
      reply.I32(S_FALSE);
      reply.U8(1);
      reply.U8(static_cast<uint8_t>(RefTag::kReceiverObject));
      reply.U64(id);
      ASSERT_TRUE(reply.Finish(FrameKind::kReply, Op::kQueryInterface, request->callId));
      pair.peer.Send(reply.Bytes());
      caller.join();
      EXPECT_EQ(got, S_FALSE);
      EXPECT_NE(decodedOn, apartment.owner());
      EXPECT_TRUE(proxy) << "the apartment's object reached another thread as itself";
    }
    EXPECT_TRUE(apartment.Answers());
  }
}

// The connection ends while the idle apartment holds its socket: the apartment lets it go, the
// connection is torn down (a call waiting on it fails, later ones fail at once), and the
// apartment goes on serving its own messages.
TEST(ConnectionIdleApartment, AConnectionEndingWhileTheApartmentHoldsItIsTornDown) {
  struct Case {
    const char* how;
    void (*end)(Connection& connection, int peer);
  } cases[] = {
      {"the peer closes", [](Connection&, int peer) { ::shutdown(peer, SHUT_RDWR); }},
      {"the peer sends a malformed frame",
       [](Connection&, int peer) {
         std::vector<uint8_t> bad(kFrameHeaderSize, 0xEE);
         EXPECT_EQ(::send(peer, bad.data(), bad.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bad.size()));
       }},
      {"the peer stops in the middle of a frame and closes",
       [](Connection&, int peer) {
         const std::vector<uint8_t> frame = InvokeFrame(1, 2, 2);
         EXPECT_EQ(::send(peer, frame.data(), 10, MSG_NOSIGNAL), 10);
         ::shutdown(peer, SHUT_RDWR);
       }},
      {"this side closes", [](Connection& connection, int) { connection.Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RawPair pair;
    auto callee = MakeObject<RecordingCallee>();
    IdleApartment apartment({pair.connection.get()}, callee->Identity());
    CallInTurn(pair.peer, apartment.ids[0], 1, 2);
    HRESULT got = E_UNEXPECTED;
    std::thread caller([&] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      WireWriter request;
      request.U64(5);
      request.Guid(IID_IUnknown);
      got = pair.connection->Call(Op::kQueryInterface, request, [](HRESULT hr, WireReader&) { return hr; });
      CoUninitialize();
    });
    ASSERT_TRUE(NextAnswer(pair.peer));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the apartment holds the socket
    c.end(*pair.connection, pair.peer.fd);
    caller.join();
    EXPECT_EQ(got, RPC_E_SERVER_DIED);
    EXPECT_EQ(WaitForSingleObject(pair.connection->GoneEvent(), 5000), WAIT_OBJECT_0);
    EXPECT_FALSE(pair.connection->Alive());
    EXPECT_TRUE(apartment.Answers());
    apartment.End();
    WaitForTheLastRelease(callee->Identity());
  }
}

// An apartment that ends after it read its connection while idle leaves the socket to the
// reading thread: a later call into it is answered RPC_E_DISCONNECTED and the peer's other calls
// are still served.
TEST(ConnectionIdleApartment, AnApartmentThatEndsLeavesTheSocketToTheReadingThread) {
  RawPair pair;
  auto callee = MakeObject<RecordingCallee>();
  std::optional<IdleApartment> apartment(std::in_place, std::vector<Connection*>{pair.connection.get()},
                                         callee->Identity());
  const uint64_t id = apartment->ids[0];
  CallInTurn(pair.peer, id, 1, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  apartment.reset();
  pair.peer.Send(InvokeFrame(id, 4, 4));
  std::vector<uint8_t> body;
  std::optional<FrameHeader> answer = NextAnswer(pair.peer, &body);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->callId, 4u);
  EXPECT_EQ(ReplyResult(body), RPC_E_DISCONNECTED);
  WireWriter ask;
  ask.Guid(MakeGuid("5B0E7C2F-3A4D-4F60-9B12-7D8E9FA0B1C5"));  // a class nobody registered
  ASSERT_TRUE(ask.Finish(FrameKind::kRequest, Op::kGetClassObject, 5));
  pair.peer.Send(ask.Bytes());
  answer = NextAnswer(pair.peer, &body);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->callId, 5u);
  EXPECT_EQ(callee->Methods(), (std::vector<DISPID>{1, 2, 3}));
}

}  // namespace
}  // namespace zr::rpc
