// Calls over one socket: framing, waiting, serving, and the tables of lent objects.
#include "platform/rpc/connection.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/com/error_info.h"
#include "platform/com/marshal.h"
#include "platform/com/marshal_by_value.h"
#include "platform/com/message_filter.h"
#include "platform/kernel/idle_input.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unique_handle.h"
#include "platform/rpc/call_pool.h"
#include "platform/rpc/frame_budget.h"
#include "platform/rpc/running_object_table.h"

namespace zr::rpc {

namespace {

std::atomic<int64_t> g_fakePeerUid{-1};

// The connection whose frames the calling thread is reading, if any.
thread_local const Connection* t_reading = nullptr;
// The connection whose reading thread the calling thread is (not a caller that reads for a while).
thread_local const Connection* t_readLoop = nullptr;
// Whether incoming calls of the multi-threaded apartment run on the reading thread.
std::atomic<bool> g_serveOnReadingThread{false};
// The connection whose peer's call the calling thread is serving, if any.
thread_local const Connection* t_serving = nullptr;
// The connection whose call the calling thread, of a single-threaded apartment, ran last.
thread_local std::weak_ptr<Connection> t_lastCaller;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Waits until fd has bytes (or its end) to read, at most limitMs; false when the time ran out.
bool WaitReadable(int fd, int64_t limitMs) {
  const int64_t until = NowMs() + limitMs;
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(std::clamp<int64_t>(until - NowMs(), 0, 60000)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // the read that follows reports the failure
    if (ready == 0 && NowMs() >= until) return false;
  }
}

// Reads size bytes; with stallLimitMs > 0, each wait for more bytes lasts at most that long.
// Bytes that are there already are taken without a wait (most frames arrive whole).
bool ReadAll(int fd, void* buffer, size_t size, int64_t stallLimitMs = 0) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    ssize_t n = ::recv(fd, p, size, stallLimitMs > 0 ? MSG_DONTWAIT : 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && stallLimitMs > 0) {
      if (!WaitReadable(fd, stallLimitMs)) return false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// A socket read through a buffer of its own: a read takes whatever has arrived, up to the
// buffer's size, so that the frames that came together (a release and a reply, a few requests)
// are taken with one system call. Reads of at least the buffer's size go straight to the caller's
// memory; with no buffer every read does.
class SocketReader {
 public:
  SocketReader(int fd, size_t capacity) : fd_(fd), buffer_(capacity) {}

  // Bytes read ahead and not yet taken.
  bool Buffered() const { return begin_ != end_; }

  // Reads whatever has arrived into the buffer's free room, without waiting; false when the
  // socket has ended or failed.
  bool ReadArrived() {
    if (begin_ != 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ == buffer_.size()) return true;  // a frame larger than the buffer: the reading thread's
    ssize_t n;
    do {
      n = ::recv(fd_, buffer_.data() + end_, buffer_.size() - end_, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (n == 0) return false;
    end_ += static_cast<size_t>(n);
    return true;
  }

  // Whether the next frame has wholly arrived, so that reading it never waits (*reply: it is a
  // reply); a malformed header counts, as reading it fails at once.
  bool WholeFrameBuffered(bool* reply) const {
    *reply = false;
    if (end_ - begin_ < kFrameHeaderSize) return false;
    FrameHeader header;
    if (!DecodeHeader(buffer_.data() + begin_, &header)) return true;
    *reply = header.kind == FrameKind::kReply;
    return end_ - begin_ - kFrameHeaderSize >= header.bodyLength;
  }

  // Reads size bytes, waiting as ReadAll does.
  bool Read(void* out, size_t size, int64_t stallLimitMs = 0) {
    auto* p = static_cast<uint8_t*>(out);
    while (size > 0) {
      if (begin_ == end_) {
        if (size >= buffer_.size()) return ReadAll(fd_, p, size, stallLimitMs);
        ssize_t n = ::recv(fd_, buffer_.data(), buffer_.size(), stallLimitMs > 0 ? MSG_DONTWAIT : 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && stallLimitMs > 0) {
          if (!WaitReadable(fd_, stallLimitMs)) return false;
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        begin_ = 0;
        end_ = static_cast<size_t>(n);
      }
      const size_t take = std::min(size, end_ - begin_);
      std::memcpy(p, buffer_.data() + begin_, take);
      begin_ += take;
      p += take;
      size -= take;
    }
    return true;
  }

 private:
  int fd_;
  std::vector<uint8_t> buffer_;
  size_t begin_ = 0, end_ = 0;  // the bytes read ahead and not yet taken
};

namespace {

// The bytes a connection's reading thread reads ahead.
constexpr size_t kReadAheadBytes = 64u << 10;

bool ReadBody(SocketReader& in, uint32_t length, std::vector<uint8_t>* body, int64_t stallLimitMs) {
  // The first megabyte is read straight into the buffer, which grows with the bytes that came, so
  // a header announcing a large body commits no memory the peer has not sent. The rest comes in
  // chunks of their own, joined once all have come: the buffer is then made once at its final
  // size and each chunk freed as it is copied, where a buffer doubling as it grew held up to
  // three times the body at once.
  constexpr size_t kStep = 64u << 10;
  constexpr size_t kChunk = 1u << 20;
  body->clear();
  const size_t first = std::min<size_t>(length, kChunk);
  while (body->size() < first) {
    size_t at = body->size();
    size_t step = std::min<size_t>(kStep, first - at);
    body->resize(at + step);
    if (!in.Read(body->data() + at, step, stallLimitMs)) return false;
  }
  if (first == length) return true;
  std::vector<std::unique_ptr<uint8_t[]>> chunks;
  for (size_t at = first; at < length; at += kChunk) {
    const size_t n = std::min<size_t>(kChunk, length - at);
    chunks.emplace_back(new uint8_t[n]);  // pages are committed as the bytes arrive
    if (!in.Read(chunks.back().get(), n, stallLimitMs)) return false;
  }
  body->reserve(length);
  for (size_t k = 0; k < chunks.size(); ++k) {
    const size_t n = std::min<size_t>(kChunk, length - body->size());
    body->insert(body->end(), chunks[k].get(), chunks[k].get() + n);
    chunks[k].reset();
  }
  return true;
}

bool SkipBody(SocketReader& in, uint32_t length, int64_t stallLimitMs) {
  uint8_t scratch[64u << 10];
  while (length > 0) {
    const uint32_t step = std::min<uint32_t>(sizeof scratch, length);
    if (!in.Read(scratch, step, stallLimitMs)) return false;
    length -= step;
  }
  return true;
}

}  // namespace

bool ReadFrameBody(int fd, uint32_t length, std::vector<uint8_t>* body, int64_t stallLimitMs) {
  SocketReader unbuffered(fd, 0);
  return ReadBody(unbuffered, length, body, stallLimitMs);
}

bool SkipFrameBody(int fd, uint32_t length, int64_t stallLimitMs) {
  SocketReader unbuffered(fd, 0);
  return SkipBody(unbuffered, length, stallLimitMs);
}

namespace {

// The parameter that rgvarg[k] fills, when the method is known.
const ParamInfo* ParamOf(const MethodInfo* m, UINT k, const DISPPARAMS& params) {
  if (!m) return nullptr;
  const bool hasRetval = m->paramCount > 0 && (m->params[m->paramCount - 1].flags & kParamRetval);
  const UINT visible = hasRetval ? m->paramCount - 1u : m->paramCount;
  UINT index;
  if (k < params.cNamedArgs) {
    DISPID id = params.rgdispidNamedArgs[k];
    if (id == DISPID_PROPERTYPUT && visible > 0) id = static_cast<DISPID>(visible - 1);
    if (id < 0) return nullptr;
    index = static_cast<UINT>(id);
  } else {
    index = params.cArgs - 1 - k;
  }
  return index < visible ? &m->params[index] : nullptr;
}

// Bytes of a by-reference target of type vt (not VT_VARIANT).
size_t TargetSize(VARTYPE vt) {
  size_t n = ScalarSize(vt);
  return n ? n : sizeof(void*);
}

bool IsByrefTargetType(VARTYPE vt) {
  return vt == VT_VARIANT || ScalarSize(vt) != 0 || vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH ||
         ((vt & VT_ARRAY) && !(vt & ~(VT_ARRAY | VT_TYPEMASK)));
}

void WriteException(WireWriter& out, const EXCEPINFO& e) {
  out.U8(1);
  out.U16(e.wCode);
  out.String(e.bstrSource, SysStringByteLen(e.bstrSource), e.bstrSource == nullptr);
  out.String(e.bstrDescription, SysStringByteLen(e.bstrDescription), e.bstrDescription == nullptr);
  out.String(e.bstrHelpFile, SysStringByteLen(e.bstrHelpFile), e.bstrHelpFile == nullptr);
  out.U32(e.dwHelpContext);
  out.I32(e.scode);
}

bool ReadText(WireReader& in, BSTR* out) {
  const uint8_t* data = nullptr;
  uint32_t bytes = 0;
  bool isNull = false;
  *out = nullptr;
  if (!in.String(&data, &bytes, &isNull)) return false;
  if (isNull) return true;
  *out = SysAllocStringByteLen(reinterpret_cast<const char*>(data), bytes);
  return *out != nullptr;
}

// Reads an exception into e; on failure e holds whatever was read, which it frees.
bool ReadException(WireReader& in, ExcepInfo& e) {
  e.Clear();
  uint8_t present = 0;
  if (!in.U8(&present) || present > 1) return false;
  if (!present) return true;
  EXCEPINFO* v = e.Get();
  return in.U16(&v->wCode) && ReadText(in, &v->bstrSource) && ReadText(in, &v->bstrDescription) &&
         ReadText(in, &v->bstrHelpFile) && in.U32(&v->dwHelpContext) && in.I32(&v->scode);
}

void WriteErrorInfo(WireWriter& out, IErrorInfo* info) {
  if (!info) {
    out.U8(0);
    return;
  }
  GUID guid{};
  Bstr source, description, help;
  DWORD context = 0;
  info->GetGUID(&guid);
  info->GetSource(source.ReleaseAndGetAddressOf());
  info->GetDescription(description.ReleaseAndGetAddressOf());
  info->GetHelpFile(help.ReleaseAndGetAddressOf());
  info->GetHelpContext(&context);
  out.U8(1);
  out.Guid(guid);
  for (const Bstr* text : {&source, &description, &help})
    out.String(text->Get(), SysStringByteLen(text->Get()), text->Get() == nullptr);
  out.U32(context);
}

// Reads an error object into *out (null when none was sent).
bool ReadErrorInfo(WireReader& in, ComPtr<IErrorInfo>* out) {
  uint8_t present = 0;
  if (!in.U8(&present) || present > 1) return false;
  if (!present) return true;
  GUID guid{};
  Bstr source, description, help;
  DWORD context = 0;
  bool ok = in.Guid(&guid) && ReadText(in, source.ReleaseAndGetAddressOf()) &&
            ReadText(in, description.ReleaseAndGetAddressOf()) && ReadText(in, help.ReleaseAndGetAddressOf()) &&
            in.U32(&context);
  ComPtr<ICreateErrorInfo> made;
  if (ok && SUCCEEDED(CreateErrorInfo(made.ReleaseAndGetAddressOf()))) {
    made->SetGUID(guid);
    made->SetSource(source.Get());
    made->SetDescription(description.Get());
    made->SetHelpFile(help.Get());
    made->SetHelpContext(context);
    made.As(out);
  }
  return ok;
}

}  // namespace

struct Connection::PendingCall {
  std::atomic<uint32_t> done{0};
  HANDLE event = nullptr;  // set for single-threaded callers, which wait on it and their queue
  const ReplyDecoder* decode = nullptr;
  HRESULT result = S_OK;
  std::u16string refusal;  // why the peer refused the call unread, when it said
  int64_t sentMs = 0;      // when the request went out (steady clock)
  int64_t limitMs = 0;     // how long the peer may stay silent
};

namespace {

// Marks a call done; the caller holds the connection's mutex, so the waiting thread may free
// the record only after the signaller has let go of it.
void Signal(std::atomic<uint32_t>& done, HANDLE event) {
  done.store(1, std::memory_order_release);
  done.notify_all();
  if (event) SetEvent(event);
}

}  // namespace

namespace {

std::atomic<DWORD> g_callLimitMs{120000};
// How long a connection this process accepted may stay without its first frame.
constexpr int64_t kFirstFrameLimitMs = 10000;
// How long a peer may pause in the middle of a frame (unless the call time limit is shorter).
constexpr int64_t kFrameStallLimitMs = 10000;

// Watches every connection for calls whose peer has gone silent, from a thread of its own that
// lives as long as the process; it holds the connections weakly.
class SilenceWatch {
 public:
  static SilenceWatch& Get() {
    static SilenceWatch* watch = new SilenceWatch;
    return *watch;
  }

  void Add(const std::shared_ptr<Connection>& connection) {
    std::lock_guard lock(mutex_);
    watched_.push_back(connection);
    if (!started_) {
      started_ = true;
      std::thread([this] { Run(); }).detach();
    }
  }

 private:
  void Run() {
    for (;;) {
      // A quarter of the limit between looks, so a silent peer is found within 1.25 limits.
      int64_t tick = std::clamp<int64_t>(g_callLimitMs.load() / 4, 10, 250);
      std::this_thread::sleep_for(std::chrono::milliseconds(tick));
      std::vector<std::shared_ptr<Connection>> live;
      {
        std::lock_guard lock(mutex_);
        std::erase_if(watched_, [&](const std::weak_ptr<Connection>& weak) {
          std::shared_ptr<Connection> connection = weak.lock();
          if (!connection || !connection->Alive()) return true;
          live.push_back(std::move(connection));
          return false;
        });
      }
      for (const auto& connection : live) {
        connection->CloseIfSilent();
        connection->KeepPeerWaiting();
        connection->SendHeldReleases();
      }
    }
  }

  std::mutex mutex_;  // guards the members below
  std::vector<std::weak_ptr<Connection>> watched_;
  bool started_ = false;
};

}  // namespace

void SetCallTimeLimit(DWORD milliseconds) { g_callLimitMs.store(milliseconds); }
DWORD CallTimeLimit() { return g_callLimitMs.load(); }

int64_t KeepAliveIntervalMs() { return std::clamp<int64_t>(g_callLimitMs.load() / 4, 10, 3000); }

int64_t FrameStallLimitMs() { return std::min<int64_t>(kFrameStallLimitMs, g_callLimitMs.load()); }

void RefuseConnection(int fd, HRESULT why) {
  WireWriter frame;
  frame.I32(why);
  frame.Finish(FrameKind::kRefusal, Op::kInvoke, 0);
  // A frame this small fits the socket's buffer: the accepting thread never waits here.
  ::send(fd, frame.Bytes().data(), frame.Bytes().size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

void SetPeerUidForTesting(int64_t uid) { g_fakePeerUid.store(uid); }

void ServeCallsOnReadingThread(bool onReadingThread) { g_serveOnReadingThread.store(onReadingThread); }

bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return false;
  int64_t uid = g_fakePeerUid.load();
  if (uid < 0) uid = cred.uid;
  return uid == static_cast<int64_t>(::geteuid());
}

namespace {

// The reading threads that run, and whether this thread is one.
struct ReaderCount {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};
ReaderCount& Readers() {
  static ReaderCount* readers = new ReaderCount;  // reading threads may outlive static objects
  return *readers;
}
thread_local bool t_isReader = false;

}  // namespace

namespace {

// The idle input of single-threaded apartments: the connection whose call the thread ran last.
class ApartmentIdleInput final : public IdleInput {
 public:
  int Begin() override {
    if (leading_ || CurrentApartmentKind() != ApartmentKind::kSingleThreaded) return -1;
    std::shared_ptr<Connection> connection = t_lastCaller.lock();
    if (!connection) return -1;
    if (!connection->Alive()) {
      t_lastCaller.reset();  // nothing keeps a dead connection for the apartment
      return -1;
    }
    const int fd = connection->LeadWhileIdle();
    if (fd >= 0) leading_ = std::move(connection);
    return fd;
  }
  bool Take() override { return leading_->ReadWhileIdle(); }
  void Finish() override {
    leading_->StopLeadingWhileIdle();
    leading_.reset();
  }

 private:
  static thread_local std::shared_ptr<Connection> leading_;  // while the thread holds its role
};
thread_local std::shared_ptr<Connection> ApartmentIdleInput::leading_;

}  // namespace

bool Connection::WaitForReaders(DWORD milliseconds) {
  ReaderCount& readers = Readers();
  std::unique_lock lock(readers.mutex);
  const int own = t_isReader ? 1 : 0;
  return readers.ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return readers.running <= own; });
}

std::shared_ptr<Connection> Connection::Start(int fd, CallPool& pool, bool accepted, std::function<void()> onClosed) {
  std::shared_ptr<Connection> connection(new Connection(fd, pool));
  connection->onClosed_ = std::move(onClosed);
  connection->lastHeardMs_.store(NowMs());
  if (accepted) connection->speakByMs_ = NowMs() + kFirstFrameLimitMs;
  SilenceWatch::Get().Add(connection);
  [[maybe_unused]] static const bool idleInputSet = [] {
    SetIdleInput(new ApartmentIdleInput);  // lives as long as the process
    return true;
  }();
  // A thread of its own reads the connection, so that idle connections hold no call threads.
  {
    std::lock_guard lock(Readers().mutex);
    ++Readers().running;
  }
  std::thread([connection]() mutable {
    t_isReader = true;
    HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    connection->ReadLoop();
    connection.reset();  // the connection's own teardown belongs to the reading thread's work
    if (SUCCEEDED(init)) CoUninitialize();
    ReaderCount& readers = Readers();
    std::lock_guard lock(readers.mutex);
    --readers.running;
    readers.ended.notify_all();
  }).detach();
  return connection;
}

Connection::Connection(int fd, CallPool& pool)
    : fd_(fd),
      pool_(pool),
      gone_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      socket_(std::make_unique<SocketReader>(fd, kReadAheadBytes)),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Connection::~Connection() {
  ::close(fd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool Connection::SendFrame(const std::vector<uint8_t>& frame) {
  std::lock_guard lock(sendMutex_);
  return SendWithHeldReleases(frame.data(), frame.size());
}

bool Connection::SendWithHeldReleases(const uint8_t* data, size_t size) {
  // The releases held back go first, in the same system call.
  iovec parts[2] = {{heldReleases_.data(), heldReleases_.size()}, {const_cast<uint8_t*>(data), size}};
  iovec* part = heldReleases_.empty() ? &parts[1] : &parts[0];
  iovec* const end = size == 0 ? &parts[1] : &parts[2];
  bool sent = true;
  while (part != end) {
    msghdr message{};
    message.msg_iov = part;
    message.msg_iovlen = static_cast<size_t>(end - part);
    ssize_t n = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sent = false;
      break;
    }
    for (auto left = static_cast<size_t>(n); left > 0 && part != end;) {
      const size_t take = std::min(left, part->iov_len);
      part->iov_base = static_cast<uint8_t*>(part->iov_base) + take;
      part->iov_len -= take;
      left -= take;
      if (part->iov_len == 0) ++part;
    }
  }
  heldReleases_.clear();
  return sent;
}

void Connection::SendHeldReleases() {
  // The silence watch's thread: it never waits for the socket, nor behind a frame being sent.
  std::unique_lock lock(sendMutex_, std::try_to_lock);
  if (!lock.owns_lock() || heldReleases_.empty()) return;
  ssize_t n = ::send(fd_, heldReleases_.data(), heldReleases_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n <= 0) return;  // no room: the next frame or look takes them
  heldReleases_.erase(heldReleases_.begin(), heldReleases_.begin() + n);
  // Part of a frame went: the rest must follow, or the peer would read the next frame askew.
  if (!heldReleases_.empty() && !SendWithHeldReleases(nullptr, 0)) {
    lock.unlock();
    Close();
  }
}

void Connection::Close() { ::shutdown(fd_, SHUT_RDWR); }

int64_t Connection::SilentForMs() const { return NowMs() - lastHeardMs_.load(); }

size_t Connection::ExportCount() {
  std::lock_guard lock(mutex_);
  return exports_.size();
}

void Connection::CloseIfSilent() {
  {
    std::lock_guard lock(mutex_);
    const int64_t now = NowMs(), heard = lastHeardMs_.load();
    // A peer that connected and never sent a frame is dropped.
    bool overdue = speakByMs_ != 0 && !heardAny_.load() && now > speakByMs_;
    for (const auto& [id, call] : pending_) overdue = overdue || now - std::max(heard, call->sentMs) > call->limitMs;
    if (!overdue) return;
    silent_ = true;
  }
  Close();
}

void Connection::KeepPeerWaiting() {
  const int64_t now = NowMs();
  if (serving_.load() == 0 || now - keptWaitingMs_ < KeepAliveIntervalMs()) return;
  // A frame being sent tells the peer as much; this thread never waits behind it.
  std::unique_lock lock(sendMutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  keptWaitingMs_ = now;
  WireWriter frame;
  frame.Finish(FrameKind::kKeepAlive, Op::kInvoke, 0);
  const std::vector<uint8_t>& bytes = frame.Bytes();
  ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n <= 0 || static_cast<size_t>(n) == bytes.size()) return;  // sent, or no room: the peer reads nothing
  // Part of the header went: the rest must follow, or the peer would read the next frame askew.
  for (size_t sent = static_cast<size_t>(n); sent < bytes.size();) {
    n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      lock.unlock();
      Close();
      return;
    }
    sent += static_cast<size_t>(n);
  }
}

HRESULT Connection::Call(Op op, WireWriter& request, const ReplyDecoder& decode, DWORD limitMs) {
  // The reading thread decodes replies; a call from it would wait for itself.
  if (t_reading == this) return RPC_E_CANTCALLOUT_INEXTERNALCALL;
  PendingCall call;
  call.decode = &decode;
  call.limitMs = limitMs != 0 ? limitMs : g_callLimitMs.load();
  call.sentMs = NowMs();
  UniqueHandle event;
  if (CurrentApartmentKind() == ApartmentKind::kSingleThreaded) {
    event.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return E_OUTOFMEMORY;
    call.event = event.Get();
  }
  uint64_t id = 0;
  HRESULT early = S_OK;
  {
    std::lock_guard lock(mutex_);
    if (dead_.load()) {
      early = FAILED(refusal_.load()) ? refusal_.load() : RPC_E_DISCONNECTED;
    } else {
      id = nextCallId_++;
      if (request.Finish(FrameKind::kRequest, op, id)) {
        pending_[id] = &call;
        // Counted from now on, so that the reading thread leaves the reply to this caller.
        if (!event) {
          ++leaders_;
          leadersCame_ = true;
        }
      } else
        early = RPC_E_CLIENT_CANTMARSHAL_DATA;
    }
  }
  if (FAILED(early)) return early;
  if (!SendFrame(request.Bytes())) Close();  // the reader then fails the call
  if (event) {
    if (!WaitServingApartmentOrCancel(event.Get())) {
      // Given up by the caller's filter: unless the answer is being read already, it is dropped
      // when it comes, and the connection stays.
      std::lock_guard lock(mutex_);
      if (pending_.erase(id)) {
        givenUp_.insert(id);
        return RPC_E_CALL_CANCELED;
      }
    }
    WaitServingApartment(event.Get());
  } else {
    LeadUntilAnswered(call);
  }
  { std::lock_guard lock(mutex_); }  // the signalling thread has let go of `call`
  if (!call.refusal.empty()) {
    ComPtr<ICreateErrorInfo> made;
    if (SUCCEEDED(CreateErrorInfo(made.GetAddressOf()))) {
      made->SetDescription(call.refusal.data());
      ComPtr<IErrorInfo> info;
      if (SUCCEEDED(made->QueryInterface(IID_IErrorInfo, info.ReleaseAndGetVoidAddress()))) SetErrorInfo(0, info.Get());
    }
  }
  return call.result;
}

void Connection::SendRelease(uint64_t id, uint32_t count) {
  if (dead_.load()) return;
  WireWriter frame;
  frame.U64(id);
  frame.U32(count);
  frame.Finish(FrameKind::kRelease, Op::kInvoke, 0);
  if (t_serving == this) {
    // Made while serving the peer's call (a callback dropping what it was handed before): it goes
    // with the reply, or with any frame sent before it, so that it still comes before whatever
    // this process sends next; a call that runs long has it sent by the silence watch's next look.
    std::lock_guard lock(sendMutex_);
    heldReleases_.insert(heldReleases_.end(), frame.Bytes().begin(), frame.Bytes().end());
    return;
  }
  if (!SendFrame(frame.Bytes())) Close();
}

// One thread at a time holds the reading role. The connection's own thread holds it whenever no
// caller waits to read its reply itself; a caller that does asks for it through wakeFd_ while the
// reading thread waits for bytes. After a caller has had its reply the reading thread waits a
// moment before it reads again: a thread that calls again at once (a stream of callbacks) then
// finds the role free, and neither thread is woken.
namespace {
constexpr int64_t kReaderPauseMs = 2;
// How often the reading thread looks whether an idle apartment that held the role has let it go
// and not come back for it (it is busy).
constexpr int64_t kIdleHolderLookMs = 20;
}  // namespace

void Connection::ReadLoop() {
  std::shared_ptr<Connection> self = shared_from_this();
  t_reading = this;
  t_readLoop = this;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Bytes read ahead, or callers of single-threaded apartments (which never read), want a
    // reader at once.
    auto mayRead = [&] {
      return readFailed_ || (!roleHeld_ && leaders_ == 0 &&
                             (socket_->Buffered() || !pending_.empty() || NowMs() - leaderLeftMs_ >= kReaderPauseMs));
    };
    while (!mayRead()) {
      // An idle apartment's thread may hold the role for long, taking it again and again: it says
      // when what it leaves needs the reading thread at once, else this thread looks now and then.
      readerTurn_.wait_for(lock, std::chrono::milliseconds(idleHolds_ ? kIdleHolderLookMs : kReaderPauseMs));
    }
    if (readFailed_) break;
    roleHeld_ = true;
    // Until a caller has read here, the thread simply waits in its read (one system call less
    // per frame); a first such caller then waits for the next frame to be read for it.
    if (!socket_->Buffered() && leadersCame_) {
      readerWaiting_ = true;
      lock.unlock();
      const bool bytes = WaitForBytesOrCaller();
      lock.lock();
      readerWaiting_ = false;
      if (!bytes) {
        roleHeld_ = false;
        roleFree_.notify_all();
        continue;
      }
    }
    lock.unlock();
    const bool read = ReadFrame(self);
    lock.lock();
    roleHeld_ = false;
    if (!read) {
      readFailed_ = true;
      break;
    }
    if (leaders_ > 0) roleFree_.notify_all();
    if (servedHere_) {
      // The role is free while the call runs: a call it makes to the peer reads its own reply.
      std::function<void()> serve = std::move(servedHere_);
      servedHere_ = nullptr;
      lock.unlock();
      t_reading = nullptr;
      t_readLoop = nullptr;
      serve();
      serve = nullptr;
      t_reading = this;
      t_readLoop = this;
      lock.lock();
    }
  }
  lock.unlock();
  t_reading = nullptr;
  t_readLoop = nullptr;
  Teardown();
}

bool Connection::WaitForBytesOrCaller() {
  for (;;) {
    pollfd waits[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = ::poll(waits, wakeFd_ >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return true;  // the read that follows reports the failure
    if (waits[1].revents & POLLIN) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
      std::lock_guard lock(mutex_);
      woken_ = false;
      return false;
    }
    if (waits[0].revents) return true;
  }
}

int Connection::LeadWhileIdle() {
  std::lock_guard lock(mutex_);
  // Known from its first try on, so that the reading thread pauses after it posts the thread a
  // call and the thread, back in its wait, finds the role free.
  idleLeader_ = GetCurrentThreadId();
  // Bytes read ahead are part of a frame the apartment left: the reading thread's to finish. A
  // reply awaited is the reading thread's (or its caller's) to read as well.
  if (roleHeld_ || readFailed_ || leaders_ > 0 || socket_->Buffered() || !pending_.empty()) return -1;
  roleHeld_ = true;
  idleHolds_ = true;
  return fd_;
}

bool Connection::ReadWhileIdle() {
  std::shared_ptr<Connection> self = shared_from_this();
  const Connection* reading = t_reading;
  t_reading = this;  // decoders and the calls handed on see a reading thread, as on the reader's own
  bool read = socket_->ReadArrived();
  // A reply is left to the reading thread or its caller: decoded on this thread, an object of the
  // apartment named in it would reach the caller as itself, not as a proxy.
  bool reply = false;
  while (read && socket_->WholeFrameBuffered(&reply) && !reply) read = ReadFrame(self);
  t_reading = reading;
  if (read) return !socket_->Buffered();
  std::lock_guard lock(mutex_);
  readFailed_ = true;  // the reading thread tears down once the role is back
  return false;
}

void Connection::StopLeadingWhileIdle() {
  std::lock_guard lock(mutex_);
  roleHeld_ = false;
  idleHolds_ = false;
  leaderLeftMs_ = NowMs();  // the apartment comes back for the role once it has run what it read
  // A frame left unread (a reply, or part of a frame), a failure, or a reply another thread waits
  // for wants the reading thread at once.
  if (readFailed_ || socket_->Buffered() || !pending_.empty()) readerTurn_.notify_all();
  if (leaders_ > 0) roleFree_.notify_all();
}

void Connection::LeadUntilAnswered(PendingCall& call) {
  std::shared_ptr<Connection> self = shared_from_this();
  std::unique_lock lock(mutex_);
  while (!call.done.load(std::memory_order_acquire)) {
    if (roleHeld_ || readFailed_) {
      if (readerWaiting_ && !woken_ && wakeFd_ >= 0) {
        woken_ = true;
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
      }
      roleFree_.wait(lock);
      continue;
    }
    roleHeld_ = true;
    lock.unlock();
    const Connection* reading = t_reading;
    t_reading = this;  // decoders and the calls handed on see a reading thread, as on the reader's own
    const bool read = ReadFrame(self);
    t_reading = reading;
    lock.lock();
    roleHeld_ = false;
    if (!read) {
      readFailed_ = true;  // the reading thread tears down and fails the waiting calls, this one too
      readerTurn_.notify_all();
    }
    if (leaders_ > 1) roleFree_.notify_all();
  }
  --leaders_;
  leaderLeftMs_ = NowMs();
  if (leaders_ == 0 && (socket_->Buffered() || !pending_.empty())) readerTurn_.notify_all();
}

bool Connection::ReadFrame(const std::shared_ptr<Connection>& self) {
  uint8_t raw[kFrameHeaderSize];
  FrameHeader header;
  // Between frames the peer may stay silent; once a frame has begun, it must keep coming.
  const int64_t stallLimit = FrameStallLimitMs();
  if (!socket_->Read(raw, 1) || !socket_->Read(raw + 1, sizeof raw - 1, stallLimit) || !DecodeHeader(raw, &header))
    return false;
  lastHeardMs_.store(NowMs());
  heardAny_.store(true);
  // A request is charged against the connection's and the process's frame budgets before its
  // body is kept; past either, its body is read and dropped and the call refused.
  std::shared_ptr<FrameAllowance> allowance;
  if (header.kind == FrameKind::kRequest) {
    allowance = FrameAllowance::Take(heldFrameBytes_, header.bodyLength);
    if (!allowance) {
      if (!SkipBody(*socket_, header.bodyLength, stallLimit)) return false;
      lastHeardMs_.store(NowMs());
      pool_.Submit([self, op = header.op, callId = header.callId, why = FrameRefusalText(header.bodyLength)] {
        self->RefuseRequest(op, callId, E_OUTOFMEMORY, why);
      });
      return true;
    }
  }
  // A request's body goes to whoever serves it; every other frame is done with here, and its
  // body is read into the reading role's own buffer, kept from frame to frame.
  std::vector<uint8_t> requestBody;
  std::vector<uint8_t>& body = header.kind == FrameKind::kRequest ? requestBody : frameBody_;
  if (frameBody_.capacity() > kReadAheadBytes) std::vector<uint8_t>().swap(frameBody_);
  if (!ReadBody(*socket_, header.bodyLength, &body, stallLimit)) return false;
  lastHeardMs_.store(NowMs());
  if (header.kind == FrameKind::kRefusal) {
    WireReader in(body.data(), body.size());
    int32_t why = 0;
    if (in.I32(&why) && in.AtEnd() && why < 0) refusal_.store(why);
    return false;
  }
  if (header.kind == FrameKind::kReply) {
    PendingCall* call = nullptr;
    {
      std::lock_guard lock(mutex_);
      auto found = pending_.find(header.callId);
      if (found != pending_.end()) {
        call = found->second;
        pending_.erase(found);
      }
    }
    if (!call) {
      std::lock_guard lock(mutex_);
      return givenUp_.erase(header.callId) > 0;  // a late answer to a call given up, or one nobody asked for
    }
    WireReader in(body.data(), body.size());
    int32_t hr = 0;
    uint8_t status = 0;
    HRESULT result = RPC_E_INVALID_DATA;
    if (in.I32(&hr) && in.U8(&status) && status <= 2) {
      if (status == 0) {
        result = in.AtEnd() ? hr : RPC_E_INVALID_DATA;
      } else if (status == 2) {
        // Refused unread, with the peer's reason, which the caller's thread is given.
        const uint8_t* text = nullptr;
        uint32_t bytes = 0;
        bool isNull = false;
        if (FAILED(hr) && in.String(&text, &bytes, &isNull) && !isNull && bytes % 2 == 0 && in.AtEnd()) {
          call->refusal.resize(bytes / 2);
          std::memcpy(call->refusal.data(), text, bytes);
          result = hr;
        }
      } else {
        result = (*call->decode)(hr, in);
      }
    }
    {
      std::lock_guard lock(mutex_);
      call->result = result;
      Signal(call->done, call->event);
      roleFree_.notify_all();
    }
    if (result == RPC_E_INVALID_DATA) return false;
  } else if (header.kind == FrameKind::kKeepAlive) {
    if (!body.empty()) return false;  // heard: that is all it says
  } else if (header.kind == FrameKind::kRequest) {
    if (ServeInApartment(header.op, header.callId, body, allowance)) return true;
    auto serve = [self, op = header.op, callId = header.callId, body = std::move(body), allowance]() mutable {
      const uint64_t size = body.size();
      {
        ServingCallScope serving(self->gone_.Get());
        self->Serve(op, callId, std::move(body), S_OK, allowance.get());
      }
      allowance.reset();
      ReleaseMemoryAfterLargeFrame(size);
    };
    if (t_readLoop == this && g_serveOnReadingThread.load(std::memory_order_relaxed))
      servedHere_ = std::move(serve);
    else
      pool_.Submit(std::move(serve));
  } else {
    WireReader in(body.data(), body.size());
    uint64_t id = 0;
    uint32_t count = 0;
    if (!in.U64(&id) || !in.U32(&count) || !in.AtEnd() || count == 0) return false;
    // The tables change before the next frame is read, so that a call the peer sent after its
    // release finds the object as the peer left it; the object itself is let go on the pool,
    // where whatever its release runs holds up no reading.
    Export dropped;
    if (!TakeBack(id, count, &dropped)) return false;  // the peer gives back what it never held
    if (dropped.callable || dropped.external || dropped.apartmentObject) DropOnPool(dropped);
  }
  return true;
}

namespace {
// How long a pool thread gathers the entries given back after the first one.
constexpr auto kDropGathering = std::chrono::milliseconds(2);
}  // namespace

void Connection::DropOnPool(const Export& entry) {
  bool schedule = false;
  {
    std::lock_guard lock(dropMutex_);
    dropped_.push_back(entry);
    schedule = !std::exchange(dropScheduled_, true);
  }
  if (!schedule) return;
  // Whatever an object's release runs never holds up reading: it runs on the pool.
  pool_.Submit([self = shared_from_this()] {
    std::this_thread::sleep_for(kDropGathering);
    self->DropGathered();
  });
}

void Connection::DropGathered(bool waitForOthers) {
  std::vector<Export> batch;
  {
    std::lock_guard lock(dropMutex_);
    batch.swap(dropped_);
    // From here on the next entry schedules a task of its own, so that a release that blocks
    // holds up only its own batch.
    dropScheduled_ = false;
    ++droppingBatches_;
  }
  for (Export& entry : batch) Drop(entry);
  std::unique_lock lock(dropMutex_);
  if (--droppingBatches_ == 0) dropsDone_.notify_all();
  if (waitForOthers) dropsDone_.wait(lock, [this] { return droppingBatches_ == 0; });
}

void Connection::Teardown() {
  std::unordered_map<uint64_t, Export> dropped;
  std::unordered_map<uint64_t, ServerLock> locks;
  {
    std::lock_guard lock(mutex_);
    locks.swap(serverLocks_);
    dead_.store(true);
    for (auto& [id, call] : pending_) {
      call->result = silent_ ? RPC_E_TIMEOUT : FAILED(refusal_.load()) ? refusal_.load() : RPC_E_SERVER_DIED;
      Signal(call->done, call->event);
    }
    pending_.clear();
    roleFree_.notify_all();
    dropped.swap(exports_);
    exportIds_.clear();
  }
  // Calls still being served for the peer, and callers waiting on PeerLostEvent, learn that it
  // has gone; only now, so that whoever wakes finds the connection dead and does not reuse it.
  if (gone_) SetEvent(gone_.Get());
  ::shutdown(fd_, SHUT_RDWR);
  // The server locks the peer took and never gave back.
  for (auto& [id, held] : locks) {
    for (uint32_t i = 0; i < held.count; ++i) held.factory->LockServer(FALSE);
  }
  for (auto& [id, entry] : dropped) Drop(entry);
  // Those given back before the end go before onClosed_ says so: the ones still gathering now,
  // and a batch a pool thread is letting go of is waited for.
  DropGathered(true);
  if (onClosed_) onClosed_();
}

void Connection::Drop(Export& entry) {
  // The object hears that this connection let go while it is still held, so that it can drop
  // references that lead back to itself before the last one of the connection goes.
  if (entry.external) {
    entry.external->ReleaseConnection(EXTCONN_STRONG, 0, TRUE);
    entry.external->Release();
  }
  if (entry.callable) entry.callable->Release();
  if (entry.apartmentObject) ReleaseInApartment(entry.owner, entry.apartmentObject);
}

bool Connection::TakeBack(uint64_t id, uint32_t count, Export* dropped) {
  std::lock_guard lock(mutex_);
  auto found = exports_.find(id);
  if (found == exports_.end() || found->second.refs < count) return false;
  found->second.refs -= count;
  if (found->second.refs > 0) return true;
  *dropped = found->second;
  exports_.erase(found);
  for (auto it = exportIds_.begin(); it != exportIds_.end(); ++it) {
    if (it->second == id) {
      exportIds_.erase(it);
      break;
    }
  }
  return true;
}

IUnknown* Connection::Resolve(uint64_t id) {
  std::lock_guard lock(mutex_);
  auto found = exports_.find(id);
  if (found == exports_.end()) return nullptr;
  Export& entry = found->second;
  if (entry.apartmentObject && entry.owner == GetCurrentThreadId()) {
    entry.apartmentObject->AddRef();
    return entry.apartmentObject;
  }
  // First use of an object of a single-threaded apartment from another thread: from here on that
  // thread and others reach it through a proxy whose calls run on its owner thread.
  if (!entry.callable && FAILED(MakeApartmentProxy(entry.apartmentObject, entry.owner, IID_IUnknown,
                                                   reinterpret_cast<void**>(&entry.callable))))
    return nullptr;
  entry.callable->AddRef();
  return entry.callable;
}

bool Connection::ServeInApartment(Op op, uint64_t callId, std::vector<uint8_t>& body,
                                  const std::shared_ptr<FrameAllowance>& allowance) {
  // What the apartment's message filter is told of the call, read from the request's head; a
  // malformed head goes the common way, which closes the connection.
  WireReader in(body.data(), body.size());
  uint64_t id = 0;
  GUID iid = IID_IUnknown;
  int32_t method = 0;
  if (op == Op::kInvoke) {
    if (!in.U64(&id) || !in.Guid(&iid) || !in.I32(&method)) return false;
  } else if (op == Op::kQueryInterface || op == Op::kGetIDsOfNames) {
    if (!in.U64(&id)) return false;
    if (op == Op::kGetIDsOfNames) {
      iid = IID_IDispatch;
      method = 5;
    }
  } else {
    return false;
  }
  ComPtr<IUnknown> object;
  DWORD owner = 0;
  {
    std::lock_guard lock(mutex_);
    auto found = exports_.find(id);
    if (found == exports_.end() || !found->second.apartmentObject) return false;
    object = ComPtr<IUnknown>(found->second.apartmentObject);
    owner = found->second.owner;
  }
  // The peer hears keep-alives while the call waits for its turn, as while it runs.
  ++serving_;
  std::shared_ptr<Connection> self = shared_from_this();
  auto serve = [self, op, callId, body = std::move(body), allowance = allowance](HRESULT admitted) mutable {
    struct Served {
      std::atomic<int>& count;
      ~Served() { --count; }
    } served{self->serving_};
    // An apartment that has gone is answered from the pool: its leaving thread (or this reader)
    // must not wait on the socket or on objects the arguments release.
    if (admitted == RPC_E_DISCONNECTED) {
      self->pool_.Submit([self, op, callId, body = std::move(body), allowance]() mutable {
        ServingCallScope serving(self->gone_.Get());
        self->Serve(op, callId, std::move(body), RPC_E_DISCONNECTED, allowance.get());
      });
      return;
    }
    const uint64_t size = body.size();
    // Idle again, the apartment reads this connection itself (ApartmentIdleInput).
    t_lastCaller = self;
    self->Serve(op, callId, std::move(body), admitted, allowance.get());
    allowance.reset();
    ReleaseMemoryAfterLargeFrame(size);
  };
  PostCallFromOtherProcess(owner, object.Get(), iid, static_cast<WORD>(method), std::move(serve));
  if (owner != GetCurrentThreadId()) {
    // The apartment comes back for the role once it has run the call: the reading thread leaves
    // the socket to it for its pause.
    std::lock_guard lock(mutex_);
    if (owner == idleLeader_) leaderLeftMs_ = NowMs();
  }
  return true;
}

namespace {

// Values sent with objects carry no interfaces: a ref met inside one is refused.
class NoObjects final : public ObjectMarshaller {
 public:
  HRESULT WriteObject(WireWriter&, IUnknown*, REFIID) override { return DISP_E_BADVARTYPE; }
  bool ReadObject(WireReader&, REFIID, IUnknown** out) override {
    *out = nullptr;
    return false;
  }
};

// The stand-in class and the encoded value of an object of this process that offers one; false
// when it offers none (or its value cannot travel), and it is sent as a plain reference.
bool EncodeMarshalValue(IUnknown* identity, CLSID& standInClass, WireWriter& encoded) {
  ComPtr<IMarshalByValue> byValue;
  if (FAILED(identity->QueryInterface(IID_IMarshalByValue, byValue.ReleaseAndGetVoidAddress())) || !byValue)
    return false;
  Variant value;
  NoObjects none;
  return SUCCEEDED(byValue->GetMarshalValue(&standInClass, value.ReleaseAndGetAddressOf())) &&
         SUCCEEDED(WriteVariant(encoded, *value.Get(), none));
}

}  // namespace

HRESULT Connection::WriteObject(WireWriter& out, IUnknown* unk, REFIID hint) {
  return WriteReference(out, unk, hint, true);
}

HRESULT Connection::WriteReference(WireWriter& out, IUnknown* unk, REFIID hint, bool byValue) {
  if (!unk) {
    out.U8(static_cast<uint8_t>(RefTag::kNull));
    return S_OK;
  }
  ComPtr<IUnknown> identity;
  if (FAILED(unk->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddress())) || !identity) return E_NOINTERFACE;
  if (RemoteObjectChannel* channel = RemoteChannelOf(identity.Get()); channel && &channel->connection() == this) {
    out.U8(static_cast<uint8_t>(RefTag::kReceiverObject));
    out.U64(channel->id());
    return S_OK;
  }
  const bool apartmentBound = CurrentApartmentKind() == ApartmentKind::kSingleThreaded && !IsProxy(identity.Get());
  // Only an object of this process that any thread may call hears of the connections that hold
  // it (Drop runs on the pool); asked before the tables are locked.
  ComPtr<IExternalConnection> external;
  if (!apartmentBound && !IsProxy(identity.Get())) identity.As(&external);
  uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    // Once the connection has closed, nothing would ever give back an entry made now (a reply
    // being made for a peer that has just gone).
    if (dead_.load()) return RPC_E_DISCONNECTED;
    auto known = exportIds_.find(identity.Get());
    if (known != exportIds_.end()) {
      id = known->second;
      ++exports_[id].refs;
    } else {
      Export entry;
      entry.refs = 1;
      // An object of this single-threaded apartment is called on this thread only: requests for
      // it go to its loop (ServeInApartment), other threads reach it through a proxy.
      if (apartmentBound) {
        entry.apartmentObject = identity.Get();
        entry.owner = GetCurrentThreadId();
      } else {
        entry.callable = identity.Get();
      }
      identity->AddRef();
      entry.external = external.Detach();
      if (entry.external) entry.external->AddConnection(EXTCONN_STRONG, 0);
      id = nextExportId_++;
      exports_.emplace(id, entry);
      exportIds_.emplace(identity.Get(), id);
    }
  }
  CLSID standInClass{};
  WireWriter value;
  if (byValue && !IsProxy(identity.Get()) && EncodeMarshalValue(identity.Get(), standInClass, value)) {
    out.U8(static_cast<uint8_t>(RefTag::kSenderValue));
    out.U64(id);
    out.Guid(hint);
    out.Guid(standInClass);
    out.Raw(value.Bytes().data() + kFrameHeaderSize, value.BodySize());
    return S_OK;
  }
  out.U8(static_cast<uint8_t>(RefTag::kSenderObject));
  out.U64(id);
  out.Guid(hint);
  return S_OK;
}

bool Connection::ReadObject(WireReader& in, REFIID want, IUnknown** out) {
  *out = nullptr;
  uint8_t tag = 0;
  uint64_t id = 0;
  if (!in.U8(&tag)) return false;
  switch (static_cast<RefTag>(tag)) {
    case RefTag::kNull: return true;
    case RefTag::kReceiverObject: {
      if (!in.U64(&id)) return false;
      ComPtr<IUnknown> object = ComPtr<IUnknown>::Adopt(Resolve(id));
      if (!object) return false;
      return SUCCEEDED(object->QueryInterface(want, reinterpret_cast<void**>(out)));
    }
    case RefTag::kSenderObject:
    case RefTag::kSenderValue: {
      GUID hint{};
      if (!in.U64(&id) || !in.Guid(&hint) || id == 0) return false;
      CLSID standInClass{};
      Variant value;
      NoObjects none;
      if (tag == static_cast<uint8_t>(RefTag::kSenderValue) &&
          (!in.Guid(&standInClass) || !ReadVariant(in, value.Get(), none)))
        return false;
      // A dispatch value says the object answers IDispatch; taking it as the hint keeps the
      // decoding free of calls.
      ComPtr<IUnknown> proxy;
      if (FAILED(Import(id, IsEqualIID(want, IID_IDispatch) && IsEqualIID(hint, GUID_NULL) ? IID_IDispatch : hint, want,
                        proxy.ReleaseAndGetVoidAddress())))
        return false;
      ComPtr<IUnknown> standIn;
      if (StandInMaker make =
              tag == static_cast<uint8_t>(RefTag::kSenderValue) ? FindStandInMaker(standInClass) : nullptr;
          make && SUCCEEDED(make(*value.Get(), proxy.Get(), standIn.ReleaseAndGetAddressOf())) && standIn &&
          SUCCEEDED(standIn->QueryInterface(want, reinterpret_cast<void**>(out))))
        return true;
      *out = proxy.Detach();
      return true;
    }
  }
  return false;
}

HRESULT Connection::Import(uint64_t id, REFIID hint, REFIID want, void** out) {
  if (IsEqualIID(want, IID_IDispatch) && !IsEqualIID(hint, IID_IDispatch)) {
    // A dispatch value must name a dispatch-based interface, so that IDispatch counts as
    // answered without asking the peer (see RemoteObjectChannel::QueryInterface).
    const InterfaceInfo* info = FindInterfaceInfo(hint);
    if (!info || !(info->flags & kInterfaceDispatch)) {
      SendRelease(id, 1);
      return E_NOINTERFACE;
    }
  }
  ComPtr<IUnknown> manager;
  {
    std::lock_guard lock(mutex_);
    auto found = imports_.find(id);
    if (found != imports_.end() && found->second.manager->TryAddRef()) {
      manager = ComPtr<IUnknown>::Adopt(found->second.manager);
      found->second.channel->AddReference(hint);
    }
  }
  if (!manager) {
    auto channel = std::make_shared<RemoteObjectChannel>(shared_from_this(), id, hint);
    RemoteObjectChannel* made = channel.get();
    HRESULT hr = ProxyManager::Create(std::move(channel), IID_IUnknown, manager.ReleaseAndGetVoidAddress());
    if (FAILED(hr)) return hr;
    std::lock_guard lock(mutex_);
    // Made twice at once, the later one is found from now on; both stay correct proxies.
    imports_[id] = Imported{static_cast<ProxyManager*>(manager.Get()), made};
  }
  return manager->QueryInterface(want, out);
}

void Connection::ForgetImport(uint64_t id, const RemoteObjectChannel* channel) {
  std::lock_guard lock(mutex_);
  auto found = imports_.find(id);
  if (found != imports_.end() && found->second.channel == channel) imports_.erase(found);
}

HRESULT Connection::ReadReplyObject(WireReader& in, REFIID riid, void** ppv) {
  *ppv = nullptr;
  uint8_t tag = 0;
  uint64_t id = 0;
  GUID hint{};
  if (!in.U8(&tag)) return RPC_E_INVALID_DATA;
  if (tag == static_cast<uint8_t>(RefTag::kSenderObject)) {
    if (!in.U64(&id) || !in.Guid(&hint) || !in.AtEnd() || id == 0) return RPC_E_INVALID_DATA;
    return Import(id, hint, riid, ppv);
  }
  if (tag == static_cast<uint8_t>(RefTag::kReceiverObject)) {
    if (!in.U64(&id) || !in.AtEnd()) return RPC_E_INVALID_DATA;
    ComPtr<IUnknown> object = ComPtr<IUnknown>::Adopt(Resolve(id));
    if (!object) return RPC_E_INVALID_DATA;
    return object->QueryInterface(riid, ppv);
  }
  return RPC_E_INVALID_DATA;
}

// ---- Calling the peer -------------------------------------------------------------------------

namespace {

bool IsRefusal(HRESULT hr) { return hr == RPC_E_CALL_REJECTED || hr == RPC_E_SERVERCALL_RETRYLATER; }

// Sends a call with `send` and again while the peer's apartment refuses it as its filter says
// and this thread's filter asks for another try (pausing while its own apartment is served). A
// thread serving a call from another process passes the refusal back as it is: the caller there
// decides.
HRESULT SendRefusable(const std::function<HRESULT()>& send) {
  if (CallerGoneEvent()) return send();
  return SendRetryingRefusals(0, send, PauseServingApartment);
}

}  // namespace

HRESULT Connection::RemoteInvoke(uint64_t id, REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params,
                                 VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  if (!params || (params->cArgs && !params->rgvarg) || (params->cNamedArgs && !params->rgdispidNamedArgs) ||
      params->cNamedArgs > params->cArgs || params->cArgs > kMaxArguments) {
    return E_INVALIDARG;
  }
  const InterfaceInfo* info = IsEqualIID(iid, IID_IDispatch) ? nullptr : FindInterfaceInfo(iid);
  const MethodInfo* method = nullptr;
  if (info) {
    constexpr WORD kPuts = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
    method = FindMember(*info, dispid, (flags & kPuts) ? (flags & kPuts) : flags);
  }
  ComPtr<IErrorInfo> errorInfo;
  // Each send writes the request anew: the peer counted a reference for every object it received
  // and gave them back with its refusal.
  HRESULT hr = SendRefusable([&]() -> HRESULT {
    errorInfo = nullptr;
    const UINT count = params->cArgs;
    WireWriter request;
    request.U64(id);
    request.Guid(iid);
    request.I32(dispid);
    request.U16(flags);
    request.U32(count);
    request.U32(params->cNamedArgs);
    for (UINT k = 0; k < params->cNamedArgs; ++k) request.I32(params->rgdispidNamedArgs[k]);
    std::vector<uint8_t> outOnly(count, 0);
    UINT byrefCount = 0;
    for (UINT k = 0; k < count; ++k) {
      const VARIANT& arg = params->rgvarg[k];
      const ParamInfo* p = ParamOf(method, k, *params);
      HRESULT hr = S_OK;
      if (arg.vt & VT_BYREF) {
        VARTYPE base = static_cast<VARTYPE>(arg.vt & ~VT_BYREF);
        if (!arg.byref || !IsByrefTargetType(base)) {
          if (argErr) *argErr = k;
          return DISP_E_TYPEMISMATCH;
        }
        ++byrefCount;
        outOnly[k] = p && (p->flags & kParamOut) && !(p->flags & kParamIn);
        request.U8(1);
        request.U16(arg.vt);
        request.U8(outOnly[k] ? 0 : 1);
        if (!outOnly[k]) {
          if (base == VT_VARIANT) {
            hr = WriteVariant(request, *arg.pvarVal, *this);
          } else {
            VARIANT value;
            value.vt = base;
            value.llVal = 0;
            std::memcpy(&value.llVal, arg.byref, TargetSize(base));
            hr = WriteVariant(request, value, *this);
          }
        }
      } else {
        request.U8(0);
        if (p && p->iid && (arg.vt == VT_UNKNOWN || arg.vt == VT_DISPATCH)) {
          request.U16(arg.vt);
          hr = WriteObject(request, arg.punkVal, *p->iid);
        } else {
          hr = WriteVariant(request, arg, *this);
        }
      }
      if (FAILED(hr)) {
        if (argErr) *argErr = k;
        return hr == DISP_E_BADVARTYPE ? DISP_E_BADVARTYPE : RPC_E_CLIENT_CANTMARSHAL_DATA;
      }
    }
    request.U8(result ? 1 : 0);

    // The whole reply is read into owners before any output is given to the caller, so that a
    // malformed reply leaves the caller's result, exception and by-reference arguments untouched.
    ReplyDecoder decode = [&](HRESULT hr, WireReader& in) -> HRESULT {
      uint32_t failedArg = 0;
      ExcepInfo excep;
      uint8_t hasResult = 0;
      uint32_t outputs = 0;
      if (!in.U32(&failedArg) || !ReadException(in, excep) || !ReadErrorInfo(in, &errorInfo) || !in.U8(&hasResult) ||
          hasResult > 1) {
        return RPC_E_INVALID_DATA;
      }
      Variant value;
      if (hasResult && !ReadVariant(in, value.Get(), *this)) return RPC_E_INVALID_DATA;
      if (!in.U32(&outputs) || outputs != byrefCount) return RPC_E_INVALID_DATA;
      std::vector<Variant> received(count);
      for (UINT k = 0; k < count; ++k) {
        const VARIANT& arg = params->rgvarg[k];
        if (!(arg.vt & VT_BYREF)) continue;
        const VARIANT* out = received[k].Get();
        if (!ReadVariant(in, received[k].Get(), *this)) return RPC_E_INVALID_DATA;
        VARTYPE base = static_cast<VARTYPE>(arg.vt & ~VT_BYREF);
        bool interfaceTarget = base == VT_UNKNOWN || base == VT_DISPATCH;
        if (base != VT_VARIANT && out->vt != base && !(interfaceTarget && out->vt == VT_EMPTY))
          return RPC_E_INVALID_DATA;
      }
      if (!in.AtEnd()) return RPC_E_INVALID_DATA;
      // A refused call never ran: the caller's values stay as they are for the next send.
      if (IsRefusal(hr)) return hr;

      if (result && hasResult) *result = value.Detach();
      if (excepInfo) *excepInfo = excep.Detach();
      if (argErr) *argErr = failedArg;
      for (UINT k = 0; k < count; ++k) {
        VARIANT& arg = params->rgvarg[k];
        if (!(arg.vt & VT_BYREF)) continue;
        VARIANT out = received[k].Detach();
        VARTYPE base = static_cast<VARTYPE>(arg.vt & ~VT_BYREF);
        if (base == VT_VARIANT) {
          VariantClear(arg.pvarVal);
          *arg.pvarVal = out;
          continue;
        }
        if (!outOnly[k]) {
          VARIANT old;
          old.vt = base;
          old.llVal = 0;
          std::memcpy(&old.llVal, arg.byref, TargetSize(base));
          VariantClear(&old);
        }
        std::memcpy(arg.byref, &out.llVal, TargetSize(base));
      }
      return hr;
    };
    return Call(Op::kInvoke, request, decode);
  });
  if (errorInfo) SetErrorInfo(0, errorInfo.Get());
  return hr;
}

HRESULT Connection::RemoteQueryInterface(uint64_t id, REFIID iid) {
  WireWriter request;
  request.U64(id);
  request.Guid(iid);
  return SendRefusable([&] {
    return Call(Op::kQueryInterface, request,
                [](HRESULT hr, WireReader& in) { return in.AtEnd() ? hr : RPC_E_INVALID_DATA; });
  });
}

HRESULT Connection::RemoteGetIDsOfNames(uint64_t id, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids || count == 0 || count > kMaxNames) return E_INVALIDARG;
  WireWriter request;
  request.U64(id);
  request.U32(count);
  for (UINT i = 0; i < count; ++i) {
    if (!names[i]) return E_INVALIDARG;
    uint32_t units = 0;
    while (names[i][units]) ++units;
    request.String(names[i], units * 2, false);
  }
  return SendRefusable([&] {
    return Call(Op::kGetIDsOfNames, request, [&](HRESULT hr, WireReader& in) -> HRESULT {
      uint32_t n = 0;
      if (!in.U32(&n) || n != count) return RPC_E_INVALID_DATA;
      for (UINT i = 0; i < count; ++i)
        if (!in.I32(&ids[i])) return RPC_E_INVALID_DATA;
      return in.AtEnd() ? hr : RPC_E_INVALID_DATA;
    });
  });
}

// ---- Serving the peer -------------------------------------------------------------------------

void Connection::RefuseRequest(Op op, uint64_t callId, HRESULT why, const std::u16string& reason) {
  WireWriter out;
  out.I32(why);
  if (reason.empty()) {
    out.U8(0);
  } else {
    out.U8(2);
    out.String(reason.data(), static_cast<uint32_t>(reason.size() * 2), false);
  }
  out.Finish(FrameKind::kReply, op, callId);
  if (!SendFrame(out.Bytes())) Close();
}

void Connection::Serve(Op op, uint64_t callId, std::vector<uint8_t> body, HRESULT refusal, FrameAllowance* budget) {
  ++serving_;
  struct Served {
    std::atomic<int>& count;
    const Connection* outer = t_serving;
    ~Served() {
      --count;
      t_serving = outer;
    }
  } served{serving_};
  t_serving = this;
  WireReader in(body.data(), body.size());
  in.ChargeTo(budget);
  WireWriter out;
  bool wellFormed = true;
  switch (op) {
    case Op::kInvoke: wellFormed = ServeInvoke(in, out, body, refusal); break;
    case Op::kQueryInterface: wellFormed = ServeQueryInterface(in, out, refusal); break;
    case Op::kGetIDsOfNames: wellFormed = ServeGetIDsOfNames(in, out, refusal); break;
    case Op::kGetClassObject: wellFormed = ServeGetClassObject(in, out); break;
    case Op::kCreateInstance: wellFormed = ServeCreateInstance(in, out); break;
    case Op::kLockServer: wellFormed = ServeLockServer(in, out); break;
    case Op::kGetRunningObject: wellFormed = ServeGetRunningObject(in, out); break;
    default: out.I32(RPC_E_INVALIDMETHOD); out.U8(0);
  }
  if (!wellFormed) {
    Close();
    return;
  }
  if (!out.Finish(FrameKind::kReply, op, callId)) {
    WireWriter tooLarge;
    tooLarge.I32(RPC_E_SERVER_CANTMARSHAL_DATA);
    tooLarge.U8(0);
    tooLarge.Finish(FrameKind::kReply, op, callId);
    out = std::move(tooLarge);
  }
  if (!SendFrame(out.Bytes())) Close();
}

bool Connection::ServeInvoke(WireReader& in, WireWriter& out, std::vector<uint8_t>& body, HRESULT refusal) {
  uint64_t id = 0;
  GUID iid{};
  int32_t dispid = 0;
  uint16_t flags = 0;
  uint32_t count = 0, named = 0;
  if (!in.U64(&id) || !in.Guid(&iid) || !in.I32(&dispid) || !in.U16(&flags) || !in.U32(&count) || !in.U32(&named))
    return false;
  if (count > kMaxArguments || named > count || count > in.Remaining()) return false;
  std::vector<DISPID> namedIds(named);
  for (auto& n : namedIds)
    if (!in.I32(&n)) return false;
  std::vector<VARIANT> args(count), cells(count);
  for (UINT k = 0; k < count; ++k) {
    VariantInit(&args[k]);
    VariantInit(&cells[k]);
  }
  auto clearAll = [&] {
    for (UINT k = 0; k < count; ++k) {
      VariantClear(&cells[k]);
      if (!(args[k].vt & VT_BYREF)) VariantClear(&args[k]);
    }
  };
  std::vector<UINT> byrefs;
  bool ok = true;
  for (UINT k = 0; k < count && ok; ++k) {
    uint8_t byref = 0;
    if (!in.U8(&byref) || byref > 1) {
      ok = false;
    } else if (!byref) {
      ok = ReadVariant(in, &args[k], *this);
    } else {
      uint16_t vt = 0;
      uint8_t hasValue = 0;
      ok = in.U16(&vt) && in.U8(&hasValue) && hasValue <= 1 && (vt & VT_BYREF);
      VARTYPE base = static_cast<VARTYPE>(vt & ~VT_BYREF);
      ok = ok && IsByrefTargetType(base);
      if (ok && hasValue) {
        ok = ReadVariant(in, &cells[k], *this) && (base == VT_VARIANT || cells[k].vt == base);
      } else if (ok && base != VT_VARIANT) {
        cells[k].vt = base;
        cells[k].llVal = 0;
      }
      if (ok) {
        args[k].vt = vt;
        if (base == VT_VARIANT)
          args[k].pvarVal = &cells[k];
        else
          args[k].byref = &cells[k].llVal;
        byrefs.push_back(k);
      }
    }
  }
  uint8_t wantResult = 0;
  ok = ok && in.U8(&wantResult) && wantResult <= 1 && in.AtEnd();
  ComPtr<IUnknown> object;
  if (ok) object = ComPtr<IUnknown>::Adopt(Resolve(id));
  if (!ok || !object) {
    clearAll();
    if (!in.OverBudget()) return false;
    // Well formed, but its values would take more memory than the process holds for requests:
    // refused, with what was made of them freed.
    const std::u16string why = DecodeRefusalText();
    out.I32(E_OUTOFMEMORY);
    out.U8(2);
    out.String(why.data(), static_cast<uint32_t>(why.size() * 2), false);
    return true;
  }
  // Everything is decoded: the body's memory goes back before the call runs.
  std::vector<uint8_t>().swap(body);

  SetErrorInfo(0, nullptr);
  DISPPARAMS params{count ? args.data() : nullptr, named ? namedIds.data() : nullptr, count, named};
  VARIANT result;
  VariantInit(&result);
  ExcepInfo excep;
  UINT argErr = 0;
  HRESULT hr = FAILED(refusal) ? refusal
                               : InvokeInterface(object.Get(), iid, dispid, flags, &params,
                                                 wantResult ? &result : nullptr, excep.Get(), &argErr);
  ComPtr<IErrorInfo> errorInfo;
  if (FAILED(hr)) GetErrorInfo(0, errorInfo.ReleaseAndGetAddressOf());

  out.I32(hr);
  out.U8(1);
  out.U32(argErr);
  if (hr == DISP_E_EXCEPTION)
    WriteException(out, *excep);
  else
    out.U8(0);
  WriteErrorInfo(out, errorInfo.Get());
  HRESULT written = S_OK;
  if (wantResult && SUCCEEDED(hr)) {
    out.U8(1);
    written = WriteVariant(out, result, *this);
  } else {
    out.U8(0);
  }
  VariantClear(&result);
  out.U32(static_cast<uint32_t>(byrefs.size()));
  for (UINT k : byrefs) {
    if (SUCCEEDED(written)) written = WriteVariant(out, cells[k], *this);
  }
  clearAll();
  if (FAILED(written)) {
    out = WireWriter();
    out.I32(RPC_E_SERVER_CANTMARSHAL_DATA);
    out.U8(0);
  }
  return true;
}

bool Connection::ServeQueryInterface(WireReader& in, WireWriter& out, HRESULT refusal) {
  uint64_t id = 0;
  GUID iid{};
  if (!in.U64(&id) || !in.Guid(&iid) || !in.AtEnd()) return false;
  ComPtr<IUnknown> object = ComPtr<IUnknown>::Adopt(Resolve(id));
  if (!object) return false;
  ComPtr<IUnknown> asked;
  out.I32(FAILED(refusal) ? refusal : object->QueryInterface(iid, asked.ReleaseAndGetVoidAddress()));
  out.U8(0);
  return true;
}

bool Connection::ServeGetIDsOfNames(WireReader& in, WireWriter& out, HRESULT refusal) {
  uint64_t id = 0;
  uint32_t count = 0;
  if (!in.U64(&id) || !in.U32(&count) || count == 0 || count > kMaxNames || count > in.Remaining() / 4) return false;
  std::vector<std::u16string> names(count);
  for (auto& name : names) {
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;
    bool isNull = false;
    if (!in.String(&data, &bytes, &isNull) || isNull || bytes % 2) return false;
    name.resize(bytes / 2);
    std::memcpy(name.data(), data, bytes);
  }
  if (!in.AtEnd()) return false;
  ComPtr<IUnknown> object = ComPtr<IUnknown>::Adopt(Resolve(id));
  if (!object) return false;
  std::vector<LPOLESTR> pointers(count);
  for (UINT i = 0; i < count; ++i) pointers[i] = names[i].data();
  std::vector<DISPID> ids(count, DISPID_UNKNOWN);
  ComPtr<IDispatch> dispatch;
  HRESULT hr = FAILED(refusal) ? refusal : object.As(&dispatch);
  if (SUCCEEDED(hr)) hr = dispatch->GetIDsOfNames(IID_NULL, pointers.data(), count, 0, ids.data());
  out.I32(hr);
  out.U8(1);
  out.U32(count);
  for (DISPID d : ids) out.I32(d);
  return true;
}

bool Connection::ServeGetClassObject(WireReader& in, WireWriter& out) {
  GUID clsid{};
  if (!in.Guid(&clsid) || !in.AtEnd()) return false;
  ComPtr<IUnknown> object;
  HRESULT hr = TakeClassObjectForOutsideCaller(clsid, object.ReleaseAndGetAddressOf());
  AnswerWithObject(out, hr, object.Get(), IID_IClassFactory);
  return true;
}

bool Connection::ServeCreateInstance(WireReader& in, WireWriter& out) {
  uint64_t id = 0;
  GUID iid{};
  if (!in.U64(&id) || !in.Guid(&iid) || !in.AtEnd()) return false;
  ComPtr<IUnknown> object = ComPtr<IUnknown>::Adopt(Resolve(id));
  if (!object) return false;
  ComPtr<IClassFactory> factory;
  ComPtr<IUnknown> made;
  HRESULT hr = object.As(&factory);
  if (SUCCEEDED(hr)) hr = factory->CreateInstance(nullptr, iid, made.ReleaseAndGetVoidAddress());
  AnswerWithObject(out, hr, made.Get(), iid);
  return true;
}

bool Connection::ServeLockServer(WireReader& in, WireWriter& out) {
  uint64_t id = 0;
  uint8_t lock = 0;
  if (!in.U64(&id) || !in.U8(&lock) || lock > 1 || !in.AtEnd()) return false;
  ComPtr<IUnknown> object = ComPtr<IUnknown>::Adopt(Resolve(id));
  if (!object) return false;
  ComPtr<IClassFactory> factory;
  HRESULT hr = object.As(&factory);
  // Locks are counted per connection: a peer gives back only the locks it took (an unlock beyond
  // them is answered S_OK and dropped), and those it still holds when it goes are given back for
  // it (Teardown), so that one client can neither end a server under another nor keep it forever.
  if (SUCCEEDED(hr) && lock) {
    hr = factory->LockServer(TRUE);
    if (SUCCEEDED(hr)) {
      std::lock_guard guard(mutex_);
      ServerLock& held = serverLocks_[id];
      held.factory = factory;
      ++held.count;
    }
  } else if (SUCCEEDED(hr)) {
    bool held = false;
    {
      std::lock_guard guard(mutex_);
      auto found = serverLocks_.find(id);
      if (found != serverLocks_.end()) {
        held = true;
        if (--found->second.count == 0) serverLocks_.erase(found);
      }
    }
    if (held) hr = factory->LockServer(FALSE);
  }
  out.I32(hr);
  out.U8(0);
  return true;
}

bool Connection::ServeGetRunningObject(WireReader& in, WireWriter& out) {
  uint32_t cookie = 0;
  if (!in.U32(&cookie) || !in.AtEnd()) return false;
  ComPtr<IUnknown> object;
  HRESULT hr = FindLocalRunningObject(cookie, object.ReleaseAndGetAddressOf());
  AnswerWithObject(out, hr, object.Get(), GUID_NULL);
  return true;
}

void Connection::AnswerWithObject(WireWriter& out, HRESULT hr, IUnknown* object, REFIID hint) {
  WireWriter ref;
  // Activation and the running object table hand out plain references.
  if (SUCCEEDED(hr)) hr = WriteReference(ref, object, hint, false);
  out.I32(hr);
  out.U8(SUCCEEDED(hr) ? 1 : 0);
  if (SUCCEEDED(hr)) out.Raw(ref.Bytes().data() + kFrameHeaderSize, ref.BodySize());
}

// ---- Proxies ----------------------------------------------------------------------------------

namespace {

bool NamesDispatch(REFIID hint) {
  const InterfaceInfo* info = FindInterfaceInfo(hint);
  return IsEqualIID(hint, IID_IDispatch) || (info && (info->flags & kInterfaceDispatch));
}

}  // namespace

RemoteObjectChannel::RemoteObjectChannel(std::shared_ptr<Connection> connection, uint64_t id, REFIID hint)
    : connection_(std::move(connection)), id_(id), hints_{hint}, dispatch_(NamesDispatch(hint)) {}

RemoteObjectChannel::~RemoteObjectChannel() {
  connection_->ForgetImport(id_, this);
  connection_->SendRelease(id_, references_);
}

void RemoteObjectChannel::AddReference(REFIID hint) {
  std::lock_guard lock(mutex_);
  if (references_ == UINT32_MAX)
    connection_->SendRelease(id_, 1);  // the count is kept within its field
  else
    ++references_;
  if (std::find(hints_.begin(), hints_.end(), hint) == hints_.end()) hints_.push_back(hint);
  dispatch_ = dispatch_ || NamesDispatch(hint);
}

bool RemoteObjectChannel::Announced(REFIID iid) {
  std::lock_guard lock(mutex_);
  if (IsEqualIID(iid, IID_IDispatch) && dispatch_) return true;
  for (const IID& hint : hints_) {
    if (IsEqualIID(iid, hint)) return true;
    for (const InterfaceInfo* info = FindInterfaceInfo(hint); info; info = info->base)
      if (IsEqualIID(*info->iid, iid)) return true;
  }
  return false;
}

HRESULT RemoteObjectChannel::Invoke(REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                    EXCEPINFO* excepInfo, UINT* argErr) {
  return connection_->RemoteInvoke(id_, iid, dispid, flags, params, result, excepInfo, argErr);
}

HRESULT RemoteObjectChannel::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
  return connection_->RemoteGetIDsOfNames(id_, names, count, ids);
}

HRESULT RemoteObjectChannel::QueryInterface(REFIID iid) {
  // What the peer said the object answers is taken without asking again.
  if (IsEqualIID(iid, IID_IUnknown) || Announced(iid)) return S_OK;
  return connection_->RemoteQueryInterface(id_, iid);
}

RemoteObjectChannel* RemoteChannelOf(IUnknown* unk) {
  if (!unk) return nullptr;
  ProxyManager* manager = nullptr;
  if (FAILED(unk->QueryInterface(ProxyManager::iid, reinterpret_cast<void**>(&manager))) || !manager) return nullptr;
  auto* channel = dynamic_cast<RemoteObjectChannel*>(&manager->Channel());
  manager->Release();
  return channel;
}

}  // namespace zr::rpc

namespace zr {

HANDLE PeerLostEvent(IUnknown* proxy) {
  rpc::RemoteObjectChannel* channel = rpc::RemoteChannelOf(proxy);
  return channel ? channel->connection().GoneEvent() : nullptr;
}

HRESULT WaitForPeerCallbacks(DWORD count, const HANDLE* handles, IUnknown* proxy, DWORD* signalled) {
  if (count == 0 || count >= MAXIMUM_WAIT_OBJECTS || !handles || !signalled) return E_INVALIDARG;
  rpc::RemoteObjectChannel* channel = rpc::RemoteChannelOf(proxy);
  std::vector<HANDLE> waited(handles, handles + count);
  if (channel) waited.push_back(channel->connection().GoneEvent());
  for (;;) {
    DWORD timeout = INFINITE;
    if (channel) {
      const int64_t limit = rpc::CallTimeLimit(), silent = channel->connection().SilentForMs();
      if (silent >= limit) {
        channel->connection().Close();
        return RPC_E_TIMEOUT;
      }
      timeout = static_cast<DWORD>(limit - silent);
    }
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(waited.size()), waited.data(), FALSE, timeout);
    if (result == WAIT_TIMEOUT) continue;
    if (result >= WAIT_OBJECT_0 + count) return result == WAIT_OBJECT_0 + count ? RPC_E_SERVER_DIED : E_FAIL;
    *signalled = result - WAIT_OBJECT_0;
    return S_OK;
  }
}

}  // namespace zr
