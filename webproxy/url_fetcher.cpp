// Upstream fetching on a thread per fetch, and the recent-fetch table.
#include "webproxy/url_fetcher.h"

#include "platform/kernel/code_pages.h"
#include "webproxy/page_cache.h"

#include <cstring>
#include <random>
#include <thread>

#include "webproxy/exclusion_list.h"
#include "webproxy/proxy_errors.h"
#include "webproxy/proxy_prefs.h"
#include "webproxy/proxy_state.h"
#include "webproxy/proxy_strings.h"
#include "webproxy/socket_writer.h"

bool UseOuterProxy(const std::string& host) {
  return proxy_prefs::GoThroughOuterProxy() && !IsInExclusionList(proxy_prefs::OuterProxyExclude(), host);
}

namespace {

// Recent responses are found by the page's real address, so the request that a plain page is
// redirected to ("TranslatePage|host/…") finds the response of the plain request.
std::string RecentFetchKey(const HTTPMessage& request) { return "http://" + request.RealHostPortPath(); }

}  // namespace

// One network fetch. Shared by the fetchers reading it, its own thread while it runs, and a
// recent-fetch table entry while it fills one. Lock order: the table's lock before the agent's.
class SimpleURLFetcher::Agent : public std::enable_shared_from_this<Agent> {
 public:
  Agent(const HTTPMessage& request, std::shared_ptr<RequestBodySource> body)
      : request_(request), body_(std::move(body)), key_(RecentFetchKey(request)) {
    request_.version = "HTTP/1.0";
  }

  void Start() {
    std::thread([self = shared_from_this()] { self->Run(); }).detach();
  }

  size_t Read(size_t position, char* buffer, size_t length) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (failure_) std::rethrow_exception(failure_);
      if (received_.size() > position) {
        size_t count = std::min(length, received_.size() - position);
        std::memcpy(buffer, received_.data() + position, count);
        return count;
      }
      if (done_) return 0;
      arrived_.wait(lock);
    }
  }

  size_t Available(size_t position) {
    std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
    return received_.size() > position ? received_.size() - position : 0;
  }

  void Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    stream_.Shutdown();
  }

  // Enters the fetch into the recent-fetch table (a complete response at once).
  void TakeRecentSlot() {
    RecentFetchTable& table = RecentFetchTable::Instance();
    std::lock_guard tableLock(table.mutex_);
    if (entry_ >= 0) return;
    for (RecentFetchTable::Entry& entry : table.entries_)
      if ((entry.hasData || entry.filling) && entry.key == key_) return;
    int chosen = -1;
    for (int i = 0; i < RecentFetchTable::kEntries && chosen < 0; ++i)
      if (!table.entries_[i].hasData && !table.entries_[i].filling) chosen = i;
    if (chosen < 0) {
      static std::minstd_rand random(std::random_device{}());
      chosen = static_cast<int>(random() % RecentFetchTable::kEntries);
    }
    RecentFetchTable::Entry& entry = table.entries_[chosen];
    if (entry.filling) entry.filling->entry_ = -1;
    entry.filling.reset();
    entry.hasData = false;
    entry.response.clear();
    entry.key = key_;
    std::lock_guard lock(mutex_);
    if (done_) {
      if (!failure_ && !cut_) {
        entry.response = received_;
        entry.hasData = true;
      }
      return;
    }
    entry.filling = shared_from_this();
    entry_ = chosen;
  }

 private:
  void Run() {
    try {
      ConnectAndSend();
    } catch (...) {
      Finish(std::current_exception());
      return;
    }
    ReceiveLoop();
    Finish(nullptr);
  }

  // Resolves and connects (through the outer proxy when the settings say so) and sends the
  // request. The command prefix of the host never goes upstream.
  void ConnectAndSend() {
    std::string realHost = request_.RealHost();
    in_addr address{};
    uint16_t port;
    bool throughProxy = UseOuterProxy(realHost);
    if (throughProxy) {
      std::string name = proxy_prefs::OuterProxyName();
      DWORD outerPort = proxy_prefs::OuterProxyPort();
      if (!zr::net::ResolveIPv4(name, &address)) throw FailedToConnectException(name);
      port = static_cast<uint16_t>(outerPort);
      // An outer proxy that is this proxy would make every request come back to it.
      if (zr::net::IsLoopbackOrAny(address) &&
          (port == (proxy_prefs::ProxyBasedTranslationPort() & 0xFFFF) || port == ServerPort()))
        throw FailedToConnectException(name);
    } else {
      if (!zr::net::ResolveIPv4(realHost, &address)) throw FailedToConnectException(realHost);
      // Pages never make the proxy reach services of this machine, itself included.
      if (zr::net::IsLoopbackOrAny(address)) throw RequestRefused("the proxy does not fetch from this machine");
      if (request_.port <= 0 || request_.port > 65535) throw FailedToConnectException(realHost);
      port = static_cast<uint16_t>(request_.port);
    }
    zr::net::TcpStream stream = zr::net::ConnectTcp(address, port, kConnectTimeoutMs);
    if (!stream.IsOpen()) throw FailedToConnectException(realHost, errno == ETIMEDOUT);
    stream.SetTimeouts(kIdleTimeoutMs, kIdleTimeoutMs);
    {
      std::lock_guard lock(mutex_);
      stream_ = std::move(stream);
      if (cancelled_) stream_.Shutdown();
    }
    std::string hostAndPort = realHost + (request_.port == 80 ? "" : ":" + std::to_string(request_.port));
    std::string line = request_.method + " " + (throughProxy ? "http://" + hostAndPort : std::string()) +
                       (request_.path.empty() ? "/" : request_.path) + " HTTP/1.0\r\n";
    if (line.size() > AbstractBufferedWriteSocketWrapper::kMaxHeaderLine) throw HeaderLineTooLong();
    BufferedWriteSocketWrapper writer(stream_);
    writer.Write(line);
    for (const auto& [name, values] : request_.Headers()) {
      if (name == "proxy-connection" || name == "connection" || name == "keep-alive" || name == "accept-encoding")
        continue;
      if (name == "host") {
        writer.WriteHeader(name, hostAndPort);
        continue;
      }
      for (const std::string& value : values) writer.WriteHeader(name, value);
    }
    writer.WriteHeader("Connection", "close");
    writer.Write("\r\n");
    // The body goes on as it arrives, never held whole; its first block goes with the head.
    char block[32768];
    size_t count = body_ ? body_->ReadBodyBlock(block, sizeof block) : 0;
    writer.Write(std::string_view(block, count));
    writer.Flush();
    while (count > 0 && (count = body_->ReadBodyBlock(block, sizeof block)) > 0)
      if (!stream_.SendAll(block, count)) throw SocketFailure();
    body_.reset();
  }

  void ReceiveLoop() {
    char block[32768];
    for (;;) {
      ssize_t received = stream_.Receive(block, sizeof block);
      if (received <= 0) return;
      std::lock_guard lock(mutex_);
      size_t room = kMaxResponseBytes - received_.size();
      received_.append(block, std::min(static_cast<size_t>(received), room));
      arrived_.notify_all();
      if (static_cast<size_t>(received) > room) {
        cut_ = true;
        return;
      }
    }
  }

  // Stores a complete response in the table entry it fills, gives the entry back and wakes the
  // readers.
  void Finish(std::exception_ptr failure) {
    RecentFetchTable& table = RecentFetchTable::Instance();
    std::lock_guard tableLock(table.mutex_);
    std::lock_guard lock(mutex_);
    stream_.Close();
    failure_ = failure;
    done_ = true;
    if (entry_ >= 0) {
      RecentFetchTable::Entry& entry = table.entries_[entry_];
      if (!failure && !cut_) {
        entry.response = received_;
        entry.hasData = true;
      }
      entry_ = -1;
      entry.filling.reset();
    }
    arrived_.notify_all();
  }

  friend class SimpleURLFetcher;
  friend class RecentFetchTable;

  std::mutex mutex_;  // guards the fields below it, except entry_ (the table's lock)
  std::condition_variable arrived_;
  HTTPMessage request_;
  std::shared_ptr<RequestBodySource> body_;
  std::string key_;
  zr::net::TcpStream stream_;
  std::string received_;
  bool done_ = false;
  bool cut_ = false;
  bool cancelled_ = false;
  std::exception_ptr failure_;
  int entry_ = -1;  // the table entry this fetch fills, -1 for none; guarded by the table's lock
};

SimpleURLFetcher::SimpleURLFetcher(const HTTPMessage& request, std::shared_ptr<RequestBodySource> body,
                                   bool mayUseRemembered) {
  std::u16string address = zr::ToUtf16(request.url, 1252);
  if (address.find(u"ZRPagewright") != std::u16string::npos) {
    // A page another program stored in the page cache: served from there, as UTF-8 HTML.
    std::u16string text, charset, url;
    if (!GetProxyPageCache().GetPage(PageCacheName(address), text, charset, url)) throw CLSIDNoLongerInCache();
    ownCopy_ = "HTTP/1.1 200 OK\r\nContent-type: text/html;charset=utf-8\r\n\r\n" + zr::Utf16ToUtf8(text);
    return;
  }
  if (mayUseRemembered) {
    RecentFetchTable& table = RecentFetchTable::Instance();
    std::string key = RecentFetchKey(request);
    std::lock_guard lock(table.mutex_);
    for (RecentFetchTable::Entry& entry : table.entries_) {
      if ((entry.hasData || entry.filling) && entry.key == key) {
        if (entry.filling)
          agent_ = entry.filling;
        else
          ownCopy_ = entry.response;
        return;
      }
    }
  }
  agent_ = std::make_shared<Agent>(request, std::move(body));
  agent_->Start();
}

SimpleURLFetcher::~SimpleURLFetcher() = default;

size_t SimpleURLFetcher::Read(char* buffer, size_t length) {
  size_t count;
  if (agent_) {
    count = agent_->Read(position_, buffer, length);
  } else {
    count = position_ < ownCopy_.size() ? std::min(length, ownCopy_.size() - position_) : 0;
    std::memcpy(buffer, ownCopy_.data() + position_, count);
  }
  position_ += count;
  return count;
}

size_t SimpleURLFetcher::Available() {
  if (agent_) return agent_->Available(position_);
  return position_ < ownCopy_.size() ? ownCopy_.size() - position_ : 0;
}

void SimpleURLFetcher::Remember(bool flag) {
  if (flag && agent_) agent_->TakeRecentSlot();
}

void SimpleURLFetcher::Cancel() {
  if (agent_) agent_->Cancel();
}

RecentFetchTable& RecentFetchTable::Instance() {
  static RecentFetchTable table;
  return table;
}

void RecentFetchTable::Clear() {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.filling) entry.filling->entry_ = -1;
    entry = Entry();
  }
}

int RecentFetchTable::EntriesWithData() {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const Entry& entry : entries_) count += entry.hasData ? 1 : 0;
  return count;
}
