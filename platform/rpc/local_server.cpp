// The process endpoint, the table of connections, and activation of classes in local servers.
#include "platform/rpc/local_server.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"
#include "platform/rpc/call_pool.h"
#include "platform/rpc/connection.h"
#include "platform/rpc/runtime_folder.h"
#include "platform/rpc/server_command_line.h"

namespace zr::rpc {

namespace {

// The process-wide state of the local-server layer. Made once and never destroyed, because the
// pool, reader and accept threads may still use it while the process exits. `mutex` guards
// every member but the pool (which locks itself) and the timeout.
struct Runtime {
  std::mutex mutex;
  bool started = false;
  std::string folder;
  std::string endpoint;
  int listener = -1;
  std::map<pid_t, std::shared_ptr<Connection>> outgoing;
  std::vector<std::pair<pid_t, std::weak_ptr<Connection>>> incoming;  // by the peer's process
  CallPool pool;
  std::atomic<DWORD> startTimeoutMs{30000};
  long incomingCap = kMaxIncomingConnections;
  std::function<void()> closedHandler;
};

Runtime& State() {
  static Runtime* runtime = new Runtime;
  return *runtime;
}

// Runs the process's handler of closed connections (SetConnectionClosedHandler), if any.
void ConnectionClosed() {
  std::function<void()> handler;
  {
    Runtime& rt = State();
    std::lock_guard lock(rt.mutex);
    handler = rt.closedHandler;
  }
  if (handler) handler();
}

void AcceptLoop(int listener) {
  Runtime& rt = State();
  for (;;) {
    int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // the endpoint was closed
    }
    ucred peer{};
    socklen_t length = sizeof peer;
    if (!PeerIsSameUser(fd) || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
      ::close(fd);
      continue;
    }
    std::lock_guard lock(rt.mutex);
    std::erase_if(rt.incoming, [](const auto& c) { return c.second.expired(); });
    // A process needs one connection; a few more are allowed for connections that cross. The
    // user's processes together are held to a cap of their own.
    if (static_cast<long>(rt.incoming.size()) >= rt.incomingCap ||
        std::count_if(rt.incoming.begin(), rt.incoming.end(), [&](const auto& c) { return c.first == peer.pid; }) >=
            kMaxConnectionsPerPeer) {
      RefuseConnection(fd, kTooManyConnectionsRefusal);
      continue;
    }
    rt.incoming.emplace_back(peer.pid, Connection::Start(fd, rt.pool, true, ConnectionClosed));
  }
}

HRESULT ActivateLocalServer(REFCLSID clsid, DWORD, REFIID riid, void** ppv);

// The class factory of a class object in another process; owns the reference through its channel.
class RemoteClassFactory final : public ComObject<IClassFactory> {
 public:
  RemoteClassFactory(REFCLSID clsid, std::shared_ptr<RemoteObjectChannel> channel)
      : clsid_(clsid), channel_(std::move(channel)) {}

  // A server whose last object has just gone may quit between handing out its class object and
  // this call (the call then fails as disconnected, or the server answers that it is stopping);
  // as COM retries a stopping server, the class is then activated again (a new server is started
  // when none is left) and asked once more. So is a server that has stopped answering.
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    HRESULT hr = E_FAIL;
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::shared_ptr<RemoteObjectChannel> channel;
      {
        std::lock_guard lock(mutex_);
        channel = channel_;
      }
      hr = CreateOn(*channel, riid, ppv);
      if (hr != RPC_E_DISCONNECTED && hr != RPC_E_SERVER_DIED && hr != CO_E_SERVER_STOPPING && hr != RPC_E_TIMEOUT)
        return hr;
      ComPtr<IUnknown> fresh;
      if (FAILED(ActivateLocalServer(clsid_, CLSCTX_LOCAL_SERVER, IID_IUnknown, fresh.ReleaseAndGetVoidAddress())))
        return hr;
      std::lock_guard lock(mutex_);
      channel_ = static_cast<RemoteClassFactory*>(fresh.Get())->channel_;
    }
    return hr;
  }

  HRESULT LockServer(BOOL lock) override {
    std::shared_ptr<RemoteObjectChannel> channel;
    {
      std::lock_guard guard(mutex_);
      channel = channel_;
    }
    WireWriter request;
    request.U64(channel->id());
    request.U8(lock ? 1 : 0);
    return channel->connection().Call(Op::kLockServer, request,
                                      [](HRESULT hr, WireReader& in) { return in.AtEnd() ? hr : RPC_E_INVALID_DATA; });
  }

 private:
  static HRESULT CreateOn(RemoteObjectChannel& channel, REFIID riid, void** ppv) {
    WireWriter request;
    request.U64(channel.id());
    request.Guid(riid);
    Connection& connection = channel.connection();
    return connection.Call(Op::kCreateInstance, request, [&](HRESULT hr, WireReader& in) -> HRESULT {
      HRESULT made = connection.ReadReplyObject(in, riid, ppv);
      return FAILED(made) ? made : hr;
    });
  }

  const CLSID clsid_;
  std::mutex mutex_;  // guards channel_
  std::shared_ptr<RemoteObjectChannel> channel_;
};

// How long activation waits for a running process to answer whether it serves a class.
constexpr DWORD kActivationAnswerLimitMs = 5000;

// Asks the process at the other end for its class object of clsid, as riid; a process that does
// not answer within the activation limit (or the call limit, when shorter) is passed by.
HRESULT GetClassObjectFrom(const std::shared_ptr<Connection>& connection, REFCLSID clsid, REFIID riid, void** ppv) {
  WireWriter request;
  request.Guid(clsid);
  std::shared_ptr<RemoteObjectChannel> channel;
  const DWORD limit = std::min(kActivationAnswerLimitMs, CallTimeLimit());
  HRESULT hr = connection->Call(
      Op::kGetClassObject, request,
      [&](HRESULT answer, WireReader& in) -> HRESULT {
        uint8_t tag = 0;
        uint64_t id = 0;
        GUID hint{};
        if (!in.U8(&tag) || tag != static_cast<uint8_t>(RefTag::kSenderObject) || !in.U64(&id) || !in.Guid(&hint) ||
            !in.AtEnd() || id == 0) {
          return RPC_E_INVALID_DATA;
        }
        channel = std::make_shared<RemoteObjectChannel>(connection, id, hint);
        return answer;
      },
      limit);
  if (FAILED(hr)) return hr;
  if (IsEqualIID(riid, IID_IClassFactory) || IsEqualIID(riid, IID_IUnknown)) {
    ComPtr<RemoteClassFactory> factory = MakeObject<RemoteClassFactory>(clsid, std::move(channel));
    return factory->QueryInterface(riid, ppv);
  }
  return ProxyManager::Create(std::move(channel), riid, ppv);
}

// The LocalServer32 command of clsid; empty when the class has none.
std::string LocalServerCommand(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  std::u16string path = u"CLSID\\" + std::u16string(text) + u"\\LocalServer32";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::u16string value;
  DWORD type = 0, bytes = 0;
  if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && bytes < (1u << 16)) {
    value.assign(bytes / 2 + 1, u'\0');
    DWORD size = static_cast<DWORD>(value.size() * 2);
    if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value.data()), &size) != ERROR_SUCCESS)
      value.clear();
    while (!value.empty() && value.back() == 0) value.pop_back();
  }
  RegCloseKey(key);
  return Utf16ToUtf8(value);
}

HRESULT ActivateLocalServer(REFCLSID clsid, DWORD, REFIID riid, void** ppv) {
  std::string command = LocalServerCommand(clsid);
  if (command.empty()) return REGDB_E_CLASSNOTREG;
  Runtime& rt = State();
  std::string folder;
  {
    std::lock_guard lock(rt.mutex);
    folder = rt.folder;
  }
  // A running server of the class. Each process is given a bounded time to answer; one that does
  // not (stopped, hung) is passed by, and not asked again by this activation.
  std::set<pid_t> silent{::getpid()};
  auto askRunning = [&] {
    for (pid_t pid : ListEndpoints(folder)) {
      if (silent.count(pid)) continue;
      HRESULT error = S_OK;
      std::shared_ptr<Connection> connection = ConnectToProcess(pid, &error);
      if (!connection) continue;
      HRESULT hr = GetClassObjectFrom(connection, clsid, riid, ppv);
      if (SUCCEEDED(hr)) return true;
      if (hr == RPC_E_TIMEOUT) silent.insert(pid);
    }
    return false;
  };
  if (askRunning()) return S_OK;
  // One start of a class at a time among the user's processes, so that clients arriving together
  // find the server the first one starts instead of each starting their own; under the lock the
  // processes are asked again, as one of them may be a server another client has just started.
  // A silent process holds the lock for no longer than the bounded wait for its answer. The lock
  // is waited for no longer than a start may take: a client that holds it longer (stopped, hung)
  // has lost it, and this one goes on to find or start a server itself. At worst two servers of
  // the class then run, which clients tell apart as they do servers of different users' sessions;
  // every client is served and none waits on another process without end.
  OLECHAR clsidText[39];
  StringFromGUID2(clsid, clsidText, 39);
  // While it waits, the client keeps looking for a server: the holder's start may be done.
  const std::chrono::milliseconds startLimit(rt.startTimeoutMs.load());
  bool found = false;
  FileLock serialized(folder + "/c" + Utf16ToUtf8(clsidText) + ".lock", startLimit,
                      [&] { return found = askRunning(); });
  if (found || askRunning()) return S_OK;
  // A new one, started as COM starts servers, given time to register its class.
  std::vector<std::string> argv;
  if (!ParseServerCommandLine(command, &argv)) return CO_E_SERVER_EXEC_FAILURE;
  argv.push_back("-Embedding");
  auto deadline = std::chrono::steady_clock::now() + startLimit;
  // A server may end before it serves this client (it found itself unneeded and stopped, as
  // servers do when their last client leaves): another is started, a few times at most.
  for (int start = 0; start < 3 && std::chrono::steady_clock::now() < deadline; ++start) {
    pid_t child = StartServerProcess(argv);
    if (child < 0) return CO_E_SERVER_EXEC_FAILURE;
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();  // reaps it whenever it ends
    while (std::chrono::steady_clock::now() < deadline) {
      if (!ProcessExists(child)) break;
      HRESULT error = S_OK;
      if (std::shared_ptr<Connection> connection = ConnectToProcess(child, &error)) {
        if (SUCCEEDED(GetClassObjectFrom(connection, clsid, riid, ppv))) return S_OK;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return CO_E_SERVER_EXEC_FAILURE;
}

}  // namespace

CallPool& IncomingCallPool() { return State().pool; }

std::shared_ptr<Connection> ConnectToProcess(pid_t pid, HRESULT* error) {
  Runtime& rt = State();
  std::string path;
  {
    std::lock_guard lock(rt.mutex);
    auto found = rt.outgoing.find(pid);
    if (found != rt.outgoing.end()) {
      if (found->second->Alive()) return found->second;
      rt.outgoing.erase(found);
    }
    if (!rt.started) {
      *error = CO_E_NOTINITIALIZED;
      return nullptr;
    }
    path = EndpointPath(rt.folder, pid);
  }
  int fd = ConnectEndpoint(path, error);
  if (fd < 0) {
    if (*error == RPC_E_SERVER_DIED_DNE && !ProcessExists(pid)) ::unlink(path.c_str());
    return nullptr;
  }
  std::shared_ptr<Connection> connection = Connection::Start(fd, rt.pool, false, ConnectionClosed);
  std::lock_guard lock(rt.mutex);
  auto [it, added] = rt.outgoing.emplace(pid, connection);
  if (!added) {
    if (it->second->Alive()) {
      connection->Close();  // another thread connected meanwhile
      return it->second;
    }
    it->second = connection;
  }
  return connection;
}

}  // namespace zr::rpc

using namespace zr::rpc;

HRESULT zr::InitializeLocalServers() {
  Runtime& rt = State();
  std::lock_guard lock(rt.mutex);
  if (rt.started) return S_OK;
  HRESULT hr = OpenRuntimeFolder(&rt.folder);
  if (FAILED(hr)) return hr;
  rt.endpoint = EndpointPath(rt.folder, ::getpid());
  rt.listener = ListenEndpoint(rt.endpoint);
  if (rt.listener < 0) return RPC_E_OUT_OF_RESOURCES;
  std::thread(AcceptLoop, rt.listener).detach();
  SetRemoteActivator(ActivateLocalServer);
  rt.started = true;
  return S_OK;
}

void zr::ShutdownLocalServers() {
  Runtime& rt = State();
  std::vector<std::shared_ptr<Connection>> connections;
  {
    std::lock_guard lock(rt.mutex);
    if (!rt.started) return;
    rt.started = false;
    ::shutdown(rt.listener, SHUT_RDWR);
    ::close(rt.listener);
    rt.listener = -1;
    ::unlink(rt.endpoint.c_str());
    for (auto& [pid, c] : rt.outgoing) connections.push_back(c);
    rt.outgoing.clear();
    for (auto& [pid, weak] : rt.incoming)
      if (auto c = weak.lock()) connections.push_back(c);
    rt.incoming.clear();
  }
  SetRemoteActivator({});
  for (auto& c : connections) c->Close();
  connections.clear();
  // Closed connections give back their peers' objects on their reading threads; the process may
  // exit right after this, so they finish first (a peer that went away a moment ago included).
  Connection::WaitForReaders(5000);
}

void zr::SetConnectionClosedHandler(std::function<void()> handler) {
  Runtime& rt = State();
  std::lock_guard lock(rt.mutex);
  rt.closedHandler = std::move(handler);
}

void zr::SetLocalServerStartTimeout(DWORD milliseconds) { State().startTimeoutMs.store(milliseconds); }

void zr::SetIncomingConnectionCap(long connections) {
  Runtime& rt = State();
  std::lock_guard lock(rt.mutex);
  rt.incomingCap = connections;
}

void zr::SetCallTimeout(DWORD milliseconds) { SetCallTimeLimit(milliseconds); }
