// Local servers end to end: activation, calls and callbacks, lifetimes, faults and peers of
// another user, with the test server in its own process.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>

#include "platform/com/com_values.h"
#include "platform/com/error_info.h"
#include "platform/com/marshal.h"
#include "platform/rpc/call_pool.h"
#include "platform/rpc/connection.h"
#include "engine/server/tests/rpc/local_server_fixture.h"
#include "platform/rpc/wire_format.h"

namespace zr::testing {
namespace {

std::u16string Echo(IRpcTestServer* server, const char16_t* text, HRESULT* hr = nullptr) {
  zr::Bstr in(text), out;
  HRESULT result = server->Echo(in.Get(), out.ReleaseAndGetAddressOf());
  if (hr) *hr = result;
  return out.Text();
}

VARIANT_BOOL OnServerThread(IRpcTestServer* server) {
  ComPtr<IRpcTestApartment> apartment = QueryAs<IRpcTestApartment>(server);
  VARIANT_BOOL yes = VARIANT_FALSE;
  EXPECT_TRUE(apartment);
  if (apartment) {
    EXPECT_EQ(apartment->get_OnServerThread(&yes), S_OK);
  }
  return yes;
}

using LocalServerActivation = LocalServerTest;

TEST_F(LocalServerActivation, ProgIdStartsTheServerOnceAndContextSevenFindsItToo) {
  ComPtr<IRpcTestServer> first = CreateServer();
  ASSERT_TRUE(first);
  LONG pid = PidOf(first.Get());
  EXPECT_NE(pid, getpid());
  EXPECT_EQ(Echo(first.Get(), u"hello"), u"hello");
  // In-process first, then local: the running server answers the second activation.
  ComPtr<IRpcTestServer> second = CreateServer(CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER);
  ASSERT_TRUE(second);
  EXPECT_EQ(PidOf(second.Get()), pid);
  LONG live = 0;
  EXPECT_EQ(second->get_LiveObjects(&live), S_OK);
  EXPECT_EQ(live, 2);
}

TEST_F(LocalServerActivation, ServerThatNeverRegistersOrCannotStartFails) {
  OLECHAR clsid[39];
  StringFromGUID2(CLSID_RpcTestServer, clsid, 39);
  std::u16string key = u"CLSID\\" + std::u16string(clsid) + u"\\LocalServer32";
  SetLocalServerStartTimeout(500);
  for (const char16_t* command : {u"/bin/true", u"\"/nonexistent/server program\" -x", u"relative/server"}) {
    SetClassesRootValue(key, command);
    ComPtr<IUnknown> unk;
    EXPECT_EQ(CoCreateInstance(CLSID_RpcTestServer, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               unk.ReleaseAndGetVoidAddress()),
              CO_E_SERVER_EXEC_FAILURE);
  }
  ComPtr<IUnknown> unk;
  EXPECT_EQ(CoCreateInstance(MakeGuid("7C1E5A30-2B4D-4E6F-8A90-1B2C3D4E5FFF"), nullptr, CLSCTX_LOCAL_SERVER,
                             IID_IUnknown, unk.ReleaseAndGetVoidAddress()),
            REGDB_E_CLASSNOTREG);
}

// A server that ends before it serves (as one finding itself unneeded stops) is started again:
// here the first start only leaves a mark and exits, the next runs the test server.
TEST_F(LocalServerActivation, AServerThatEndsBeforeServingIsStartedAgain) {
  char folder[] = "/tmp/zr-restart-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string mark = std::string(folder) + "/started";
  const std::string script = std::string(folder) + "/server.sh";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nif [ -e '" << mark << "' ]; then exec '" << ZR_RPC_TEST_SERVER << "' \"$@\"; fi\n"
        << ": > '" << mark << "'\nexit 0\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  OLECHAR clsid[39];
  StringFromGUID2(CLSID_RpcTestServer, clsid, 39);
  SetClassesRootValue(u"CLSID\\" + std::u16string(clsid) + u"\\LocalServer32", u"\"" + Utf8ToUtf16(script) + u"\"");
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  EXPECT_EQ(Echo(server.Get(), u"again"), u"again");
  server = nullptr;
  std::filesystem::remove_all(folder);
}

TEST_F(LocalServerActivation, ClassObjectOfALocalServerMakesInstances) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_RpcTestServer, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                             factory.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  ComPtr<IRpcTestServer> made;
  ASSERT_EQ(factory->CreateInstance(nullptr, IRpcTestServer::iid, made.ReleaseAndGetVoidAddress()), S_OK);
  EXPECT_EQ(Echo(made.Get(), u"made"), u"made");
  ComPtr<IUnknown> aggregated;
  EXPECT_EQ(factory->CreateInstance(made.Get(), IID_IUnknown, aggregated.ReleaseAndGetVoidAddress()),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
}

using LocalServerCalls = LocalServerTest;

TEST_F(LocalServerCalls, ArgumentsResultsAndFailuresCrossTheProcessBoundary) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  // [out] parameters.
  zr::Bstr text(u"first rest of it"), first;
  LONG rest = 0;
  ASSERT_EQ(server->Split(text.Get(), first.ReleaseAndGetAddressOf(), &rest), S_OK);
  EXPECT_EQ(first.Text(), u"first");
  EXPECT_EQ(rest, 10);
  // A SAFEARRAY of BSTR as the result.
  SAFEARRAY* words = nullptr;
  ASSERT_EQ(server->Words(text.Get(), &words), S_OK);
  LONG upper = -1;
  SafeArrayGetUBound(words, 1, &upper);
  EXPECT_EQ(upper, 3);
  SafeArrayDestroy(words);
  // A SAFEARRAY of VARIANT holding a number, a double and text.
  SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, 3);
  zr::Variant owned;
  VARIANT& v = *owned.Get();
  v.vt = VT_I4;
  v.lVal = 2;
  LONG i = 0;
  SafeArrayPutElement(values, &i, &v);
  v.vt = VT_R8;
  v.dblVal = 0.25;
  i = 1;
  SafeArrayPutElement(values, &i, &v);
  v.vt = VT_BSTR;
  v.bstrVal = zr::Bstr(u"1.5").Detach();
  i = 2;
  SafeArrayPutElement(values, &i, &v);
  double sum = 0;
  ASSERT_EQ(server->Sum(values, &sum), S_OK);
  EXPECT_EQ(sum, 3.75);
  SafeArrayDestroy(values);
  // [in, out] strings, and properties.
  BSTR reversed = SysAllocString(u"abc");
  HRESULT reverseResult = server->Reverse(&reversed);
  zr::Bstr reversedOwner = zr::Bstr::Adopt(reversed);
  ASSERT_EQ(reverseResult, S_OK);
  EXPECT_EQ(reversedOwner.Text(), u"cba");
  EXPECT_EQ(server->put_Name(zr::Bstr(u"renamed").Get()), S_OK);
  zr::Bstr name;
  EXPECT_EQ(server->get_Name(name.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(name.Text(), u"renamed");
  // A failure keeps its HRESULT and its error information.
  EXPECT_EQ(server->Fail(STG_E_FILENOTFOUND, zr::Bstr(u"no such dictionary").Get()), STG_E_FILENOTFOUND);
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.ReleaseAndGetAddressOf()), S_OK);
  zr::Bstr said;
  info->GetDescription(said.ReleaseAndGetAddressOf());
  EXPECT_EQ(said.Text(), u"no such dictionary");
  // QueryInterface goes to the object for interfaces the proxy was not told about.
  EXPECT_FALSE(QueryAs<IRpcTestCallback>(server.Get()));
  EXPECT_TRUE(QueryAs<IDispatch>(server.Get()));
  // Late-bound: names and Invoke through IDispatch.
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(server.As(&dispatch), S_OK);
  const char16_t* member = u"Echo";
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(&member), 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
  VARIANT arg;
  arg.vt = VT_I4;
  arg.lVal = 77;  // converted to text by the server's Invoke
  zr::Variant result;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.Get(), nullptr, nullptr), S_OK);
  ASSERT_EQ(result.Get()->vt, VT_BSTR);
  EXPECT_EQ(Text(result.Get()->bstrVal), u"77");
  EXPECT_EQ(
      dispatch->Invoke(999, IID_NULL, 0, DISPATCH_METHOD, &params, result.ReleaseAndGetAddressOf(), nullptr, nullptr),
      DISP_E_MEMBERNOTFOUND);
}

TEST_F(LocalServerCalls, CallbackObjectsStayInTheirProcessAndComeBackAsThemselves) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  ComPtr<TestCallback> callback = MakeObject<TestCallback>();
  ASSERT_EQ(server->Keep(callback.Get()), S_OK);
  ComPtr<IRpcTestCallback> back;
  ASSERT_EQ(server->get_Kept(back.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(static_cast<IRpcTestCallback*>(callback.Get()), back.Get());  // the object itself, no proxy
  // A multi-threaded caller is called back on the pool's threads while it waits.
  zr::Bstr text(u"tick");
  LONG total = 0;
  ASSERT_EQ(server->CallBack(callback.Get(), text.Get(), 3, &total), S_OK);
  EXPECT_EQ(total, 12);
  EXPECT_EQ(callback->texts.size(), 3u);
  ASSERT_EQ(server->Keep(nullptr), S_OK);
}

TEST_F(LocalServerCalls, SingleThreadedClientIsCalledBackOnItsOwnThreadWhileItWaits) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  IStream* stream = nullptr;
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IRpcTestServer::iid, server.Get(), &stream), S_OK);
  std::atomic<bool> ok{false};
  std::thread ui([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
      ComPtr<IRpcTestServer> mine;
      CoGetInterfaceAndReleaseStream(stream, IRpcTestServer::iid, mine.ReleaseAndGetVoidAddress());
      ComPtr<TestCallback> callback = MakeObject<TestCallback>();
      zr::Bstr text(u"sentence");
      LONG total = 0;
      HRESULT hr = mine->CallBack(callback.Get(), text.Get(), 4, &total);
      bool onThisThread = callback->threads.size() == 4;
      for (DWORD t : callback->threads) onThisThread = onThisThread && t == GetCurrentThreadId();
      ok = hr == S_OK && total == 32 && onThisThread;
    }
    CoUninitialize();
  });
  ui.join();
  EXPECT_TRUE(ok.load());
}

TEST_F(LocalServerCalls, ReferencesToOneRemoteObjectShareOneProxyAndAreAllGivenBack) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  pid_t pid = PidOf(server.Get());
  EXPECT_EQ(OnServerThread(server.Get()), VARIANT_FALSE);  // a multi-threaded server runs calls on its pool
  ComPtr<IRpcTestApartment> apartment = QueryAs<IRpcTestApartment>(server.Get());
  ASSERT_TRUE(apartment);
  ComPtr<IRpcTestServer> first, second;
  ASSERT_EQ(apartment->get_Self(first.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(apartment->get_Self(second.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(first.Get(), server.Get());
  EXPECT_EQ(second.Get(), server.Get());
  EXPECT_EQ(QueryAs<IUnknown>(apartment.Get()).Get(), QueryAs<IUnknown>(server.Get()).Get());
  // The server counted each reference it sent; they all go back with the one proxy.
  apartment = nullptr;
  first = nullptr;
  second = nullptr;
  EXPECT_EQ(Echo(server.Get(), u"still held"), u"still held");
  server = nullptr;
  EXPECT_TRUE(Within(20, [&] { return !rpc::ProcessExists(pid); }));
}

TEST_F(LocalServerCalls, OneMegabyteStringArrivesWhole) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  std::u16string big(512 * 1024, u'x');
  for (size_t k = 0; k < big.size(); k += 997) big[k] = static_cast<char16_t>(u'a' + k % 26);
  EXPECT_EQ(Echo(server.Get(), big.c_str()), big);
}

// The test server with its class object registered, and its message loop run, by a thread of a
// single-threaded apartment.
class SingleThreadedLocalServer : public LocalServerTest {
 protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    OLECHAR clsid[39];
    StringFromGUID2(CLSID_RpcTestServer, clsid, 39);
    std::u16string command = u"\"";
    command += Utf8ToUtf16(ZR_RPC_TEST_SERVER);
    command += u"\" sta";
    SetClassesRootValue(u"CLSID\\" + std::u16string(clsid) + u"\\LocalServer32", command);
  }
};

TEST_F(SingleThreadedLocalServer, ObjectsAreMadeAndCalledOnTheRegisteringThread) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  pid_t pid = PidOf(server.Get());
  EXPECT_EQ(OnServerThread(server.Get()), VARIANT_TRUE);
  // The server's thread calls back into this process while it waits for the answers.
  ComPtr<TestCallback> callback = MakeObject<TestCallback>();
  zr::Bstr text(u"tick");
  LONG total = 0;
  EXPECT_EQ(server->CallBack(callback.Get(), text.Get(), 3, &total), S_OK);
  EXPECT_EQ(total, 12);
  // Clients calling from many threads at once are all served, one call at a time.
  std::vector<pid_t> clients;
  for (int p = 0; p < 2; ++p) clients.push_back(StartClient({"stress", "4", "20"}));
  for (pid_t c : clients) EXPECT_EQ(ExitStatus(c), 0);
  EXPECT_EQ(OnServerThread(server.Get()), VARIANT_TRUE);
  server = nullptr;
  EXPECT_TRUE(Within(20, [&] { return !rpc::ProcessExists(pid); }));
}

using LocalServerLifetime = LocalServerTest;

TEST_F(LocalServerLifetime, ServerExitsAfterItsLastObjectIsReleased) {
  ComPtr<IRpcTestServer> a = CreateServer(), b = CreateServer();
  ASSERT_TRUE(a && b);
  pid_t pid = PidOf(a.Get());
  a = nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(rpc::ProcessExists(pid));  // b still holds it
  b = nullptr;
  EXPECT_TRUE(Within(20, [&] { return !rpc::ProcessExists(pid); }));
}

TEST_F(LocalServerLifetime, KilledClientsReferencesAreReleasedAndOthersStillServed) {
  ComPtr<IRpcTestServer> mine = CreateServer();
  ASSERT_TRUE(mine);
  pid_t client = StartClient({"hang"});
  LONG live = 0;
  ASSERT_TRUE(Within(20, [&] { return SUCCEEDED(mine->get_LiveObjects(&live)) && live == 2; }));
  kill(client, SIGKILL);  // in the middle of its three-second call; the object goes when the call ends
  EXPECT_EQ(ExitStatus(client), 128 + SIGKILL);
  EXPECT_TRUE(Within(20, [&] { return SUCCEEDED(mine->get_LiveObjects(&live)) && live == 1; }));
  EXPECT_EQ(Echo(mine.Get(), u"still here"), u"still here");
}

TEST_F(LocalServerLifetime, CallToAKilledServerFailsAtOnce) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  pid_t pid = PidOf(server.Get());
  kill(pid, SIGKILL);
  ASSERT_TRUE(Within(20, [&] { return !rpc::ProcessExists(pid); }));
  HRESULT hr = S_OK;
  Echo(server.Get(), u"anyone?", &hr);
  EXPECT_TRUE(hr == RPC_E_SERVER_DIED || hr == RPC_E_DISCONNECTED) << std::hex << hr;
  // A new activation starts a new server.
  ComPtr<IRpcTestServer> again = CreateServer();
  ASSERT_TRUE(again);
  EXPECT_NE(PidOf(again.Get()), pid);
}

TEST_F(LocalServerLifetime, SixtyFourThreadsInEightProcessesCallAtOnce) {
  ComPtr<IRpcTestServer> keeper = CreateServer();  // one server for all of them
  ASSERT_TRUE(keeper);
  std::vector<pid_t> clients;
  for (int p = 0; p < 8; ++p) clients.push_back(StartClient({"stress", "8", "100"}));
  for (pid_t c : clients) EXPECT_EQ(ExitStatus(c), 0);
  LONG live = 0;
  EXPECT_EQ(keeper->get_LiveObjects(&live), S_OK);
  EXPECT_EQ(live, 1);
}

TEST_F(LocalServerLifetime, ClientsArrivingTogetherWhileServersComeAndGoAreAllServed) {
  // No server runs at first; servers exit whenever their last object goes, so clients also
  // arrive while one is quitting.
  std::vector<pid_t> clients;
  for (int p = 0; p < 4; ++p) clients.push_back(StartClient({"stress", "4", "20"}));
  for (pid_t c : clients) EXPECT_EQ(ExitStatus(c), 0);
}

using LocalServerFaults = LocalServerTest;

// A raw connection to the process's endpoint; -1 when refused.
int RawConnect(const std::string& runtime, pid_t pid) {
  HRESULT hr = S_OK;
  return rpc::ConnectEndpoint(rpc::EndpointPath(runtime + "/zorvander", pid), &hr);
}

bool ClosedByPeer(int fd) {
  timeval timeout{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  char byte;
  return recv(fd, &byte, 1, 0) == 0;
}

TEST_F(LocalServerFaults, MalformedOrOversizedFramesCloseOnlyTheirConnection) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  pid_t pid = PidOf(server.Get());
  std::vector<std::vector<uint8_t>> frames;
  uint8_t header[rpc::kFrameHeaderSize];
  // Over 64 MiB.
  rpc::EncodeHeader({rpc::kMaxFrameBody + 1, rpc::FrameKind::kRequest, rpc::Op::kInvoke, 1}, header);
  frames.emplace_back(header, header + sizeof header);
  // An Invoke of an object id the server never handed out.
  rpc::WireWriter unknown;
  unknown.U64(999);
  unknown.Guid(IRpcTestServer::iid);
  unknown.I32(1);
  unknown.U16(DISPATCH_METHOD);
  unknown.U32(0);
  unknown.U32(0);
  unknown.U8(1);
  unknown.Finish(rpc::FrameKind::kRequest, rpc::Op::kInvoke, 1);
  frames.push_back(unknown.Bytes());
  // A body cut short, and a release of something never held.
  rpc::WireWriter shortBody;
  shortBody.U32(5);
  shortBody.Finish(rpc::FrameKind::kRequest, rpc::Op::kInvoke, 2);
  frames.push_back(shortBody.Bytes());
  rpc::WireWriter release;
  release.U64(12345);
  release.U32(1);
  release.Finish(rpc::FrameKind::kRelease, rpc::Op::kInvoke, 0);
  frames.push_back(release.Bytes());
  for (const auto& frame : frames) {
    int fd = RawConnect(runtime_, pid);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
    EXPECT_TRUE(ClosedByPeer(fd));
    close(fd);
    EXPECT_EQ(Echo(server.Get(), u"unaffected"), u"unaffected");
  }
  // An unknown operation gets an error reply and the connection stays.
  int fd = RawConnect(runtime_, pid);
  rpc::WireWriter odd;
  odd.Finish(rpc::FrameKind::kRequest, static_cast<rpc::Op>(77), 5);
  ASSERT_EQ(send(fd, odd.Bytes().data(), odd.Bytes().size(), MSG_NOSIGNAL), 16);
  uint8_t reply[rpc::kFrameHeaderSize + 5];
  ASSERT_EQ(recv(fd, reply, sizeof reply, MSG_WAITALL), static_cast<ssize_t>(sizeof reply));
  int32_t hr = 0;
  std::memcpy(&hr, reply + rpc::kFrameHeaderSize, 4);
  EXPECT_EQ(hr, RPC_E_INVALIDMETHOD);
  close(fd);
}

TEST_F(LocalServerFaults, PeerOfAnotherUserIsRefusedOnBothSides) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  rpc::SetPeerUidForTesting(static_cast<int64_t>(geteuid()) + 1);
  // As a client: the server appears to run as another user.
  HRESULT hr = S_OK;
  EXPECT_EQ(rpc::ConnectEndpoint(rpc::EndpointPath(runtime_ + "/zorvander", PidOf(server.Get())), &hr), -1);
  EXPECT_EQ(hr, E_ACCESSDENIED);
  // As a server: this process's endpoint closes a connection from "another user" unanswered.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string own = rpc::EndpointPath(runtime_ + "/zorvander", getpid());
  std::memcpy(address.sun_path, own.c_str(), own.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_TRUE(ClosedByPeer(fd));
  close(fd);
  rpc::SetPeerUidForTesting(-1);
  EXPECT_EQ(Echo(server.Get(), u"same user"), u"same user");
}

TEST_F(LocalServerFaults, IdleConnectionsHoldNoCallThreadsAndArePerPeerCapped) {
  ComPtr<IRpcTestServer> server = CreateServer();
  ASSERT_TRUE(server);
  // More connections that never send a byte than the server has call threads.
  std::vector<int> idle;
  for (int i = 0; i < rpc::CallPool::kMaxThreads + 44; ++i) {
    int fd = RawConnect(runtime_, PidOf(server.Get()));
    if (fd >= 0) idle.push_back(fd);
  }
  // Calls are still served, on the connection this process already has and on a new one.
  EXPECT_EQ(Echo(server.Get(), u"still served"), u"still served");
  ComPtr<IRpcTestServer> client = CreateServer();
  ASSERT_TRUE(client);
  EXPECT_EQ(Echo(client.Get(), u"new client"), u"new client");
  // Beyond the cap of connections from one process, the server closes them.
  EXPECT_TRUE(Within(20, [&] {
    for (int fd : idle) {
      pollfd p{fd, POLLIN, 0};
      char byte;
      if (poll(&p, 1, 0) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) == 0) return true;
    }
    return false;
  }));
  for (int fd : idle) close(fd);
}

// The state letter of a process in /proc (R, S, T …); 0 when it cannot be read.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

TEST_F(LocalServerFaults, AStoppedServerFailsItsCallsAfterTheLimitAndNewClientsPassItBy) {
  SetCallTimeout(1000);
  ComPtr<IRpcTestServer> stopped = CreateServer();
  ASSERT_TRUE(stopped);
  const pid_t pid = PidOf(stopped.Get());
  // A peer that answers is waited for as long as it takes, a silent one not.
  EXPECT_EQ(stopped->Pause(100), S_OK);
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  ASSERT_TRUE(Within(20, [&] { return ProcessState(pid) == 'T'; }));
  HRESULT hr = S_OK;
  Echo(stopped.Get(), u"anyone?", &hr);
  EXPECT_EQ(hr, RPC_E_TIMEOUT);
  // A new client is not held up: activation passes the stopped process by and starts a server.
  ComPtr<IRpcTestServer> fresh = CreateServer();
  ASSERT_TRUE(fresh);
  EXPECT_NE(PidOf(fresh.Get()), pid);
  EXPECT_EQ(Echo(fresh.Get(), u"here"), u"here");
  kill(pid, SIGKILL);
  SetCallTimeout(120000);
}

// A client stopped while it holds the lock that serialises starts of the class: a new client
// waits no longer than the start limit, then finds or starts a server itself.
TEST_F(LocalServerFaults, AClientStoppedWhileItStartsTheServerHoldsNoOneElseUp) {
  const std::chrono::milliseconds limit(1500);
  SetLocalServerStartTimeout(static_cast<DWORD>(limit.count()));
  std::string folder;
  ASSERT_EQ(rpc::OpenRuntimeFolder(&folder), S_OK);
  OLECHAR clsid[39];
  StringFromGUID2(CLSID_RpcTestServer, clsid, 39);
  const std::string path = folder + "/c" + Utf16ToUtf8(clsid) + ".lock";
  pid_t holder = fork();
  if (holder == 0) {
    rpc::FileLock held(path, limit);
    raise(SIGSTOP);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
  // Should the wait have no end, the holder is killed after a while so that the test ends. On
  // every way out (a failed assertion too) the watchdog is joined and the stopped holder killed:
  // left stopped, it would keep the test's output open and the run waiting for it.
  std::promise<void> ended;
  std::thread watchdog([holder, limit, over = ended.get_future()] {
    if (over.wait_for(6 * limit) == std::future_status::timeout) kill(holder, SIGKILL);
  });
  struct HolderCleanup {
    std::promise<void>& ended;
    std::thread& watchdog;
    pid_t holder;
    ~HolderCleanup() {
      ended.set_value();
      watchdog.join();
      kill(holder, SIGKILL);
      waitpid(holder, nullptr, 0);
    }
  } cleanup{ended, watchdog, holder};
  const auto start = std::chrono::steady_clock::now();
  ComPtr<IRpcTestServer> server = CreateServer();
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(server);
  EXPECT_EQ(Echo(server.Get(), u"served"), u"served");
  // The lock wait plus one start, each within the limit.
  EXPECT_LT(waited, 2 * limit);
  std::printf("a new client waited %lld ms while the lock holder was stopped\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
}

}  // namespace
}  // namespace zr::testing
