// TCP listener, streams and connecting on IPv4.
#include "platform/net/tcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zr::net {

// Wraps IPv4 TCP sockets: a listener on the loopback address that hands out streams, an outgoing
// connect with a time limit, and address helpers. A stream holds its descriptor in fd_, with -1
// for none, and Close and move take it out by exchange so that only one caller gets to close it.
// Bind publishes the listening socket under mutex_, Accept blocks outside that lock, and Stop ends
// the blocking by shutting the socket down. Failures come back as false, a negative count or an
// empty stream.
TcpStream& TcpStream::operator=(TcpStream&& other) noexcept {
  // Without this check, a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    Close();
    fd_ = other.fd_.exchange(-1);
  }
  return *this;
}

bool TcpStream::SetTimeouts(unsigned receiveMs, unsigned sendMs) {
  // 1500 ms becomes 1 s and 500000 µs. Zero for both parts means no timeout.
  timeval receive{static_cast<time_t>(receiveMs / 1000), static_cast<suseconds_t>(receiveMs % 1000 * 1000)};
  timeval send{static_cast<time_t>(sendMs / 1000), static_cast<suseconds_t>(sendMs % 1000 * 1000)};
  return setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive) == 0 &&
         setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send) == 0;
}

bool TcpStream::SendAll(const void* bytes, size_t length) {
  const char* next = static_cast<const char*>(bytes);
  while (length > 0) {
    // The kernel may accept only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
    // peer into an error instead of SIGPIPE. After a failure, some bytes may already have been
    // sent.
    ssize_t sent = send(fd_, next, length, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

// Returns as soon as some data is there, possibly less than `length`; 0 means the peer has
// finished sending, and -1 an error or a timeout.
ssize_t TcpStream::Receive(void* buffer, size_t length) {
  for (;;) {
    ssize_t received = recv(fd_, buffer, length, 0);
    if (received < 0 && errno == EINTR) continue;
    return received;
  }
}

void TcpStream::Shutdown() {
  // The descriptor stays in fd_, so another thread blocked in Receive wakes up and Close is still
  // needed.
  int fd = fd_;
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

void TcpStream::ShutdownSend() {
  int fd = fd_;
  // The peer reads end of stream once it has taken the data sent, while this side can still
  // receive.
  if (fd >= 0) shutdown(fd, SHUT_WR);
}

void TcpStream::Close() {
  int fd = fd_.exchange(-1);
  if (fd >= 0) close(fd);
}

bool TcpStream::LocalAddress(sockaddr_in* address) const {
  socklen_t size = sizeof *address;
  return getsockname(fd_, reinterpret_cast<sockaddr*>(address), &size) == 0 && address->sin_family == AF_INET;
}

bool TcpStream::PeerAddress(sockaddr_in* address) const {
  socklen_t size = sizeof *address;
  return getpeername(fd_, reinterpret_cast<sockaddr*>(address), &size) == 0 && address->sin_family == AF_INET;
}

TcpListener::~TcpListener() {
  if (fd_ >= 0) close(fd_);
}

bool TcpListener::Bind(uint16_t firstPort, int attempts, int backlog) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < attempts; ++i) {
    // Port 0 lets the kernel choose on each attempt. Otherwise 8080 with three attempts tries
    // 8080, 8081 and 8082.
    unsigned port = firstPort == 0 ? 0u : firstPort + static_cast<unsigned>(i);
    if (port > 65535) break;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      if (listen(fd, backlog) != 0) break;
      socklen_t size = sizeof address;
      // Reads back the port actually bound, which differs from the one asked for when that was 0.
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
      std::lock_guard lock(mutex_);
      fd_ = fd;
      port_ = ntohs(address.sin_port);
      return true;
    }
    // Only a port already in use is a reason to try the next one.
    if (errno != EADDRINUSE) break;
  }
  // close may change errno, so the cause of the failure is saved across it.
  int error = errno;
  close(fd);
  errno = error;
  return false;
}

TcpStream TcpListener::Accept() {
  int fd;
  {
    // Copied so that the lock is not held during accept4, where it would keep Stop from getting
    // in.
    std::lock_guard lock(mutex_);
    fd = fd_;
  }
  while (!stopped_ && fd >= 0) {
    int accepted = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted >= 0) {
      // Drops a connection that arrived while Stop was being called.
      if (stopped_) {
        close(accepted);
        break;
      }
      return TcpStream(accepted);
    }
    // These two errors concern a single call or connection; others, including the one caused by
    // Stop, end the loop.
    if (errno != EINTR && errno != ECONNABORTED) break;
  }
  return TcpStream();
}

void TcpListener::Stop() {
  std::lock_guard lock(mutex_);
  // Set before the shutdown, so that an Accept woken by it sees the flag. The descriptor is closed
  // only in the destructor, because Accept may still be using its copy; the listener must
  // therefore outlive such calls.
  stopped_ = true;
  if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

in_addr LoopbackAddress() {
  in_addr address{};
  address.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

bool ResolveIPv4(const std::string& host, in_addr* address) {
  if (host.empty()) return false;
  // Numeric addresses are settled here without a name lookup, which may block.
  if (inet_pton(AF_INET, host.c_str(), address) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  *address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

bool IsLoopbackOrAny(const in_addr& address) {
  uint32_t host = ntohl(address.s_addr);
  return (host >> 24) == 127 || host == 0;
}

TcpStream ConnectTcp(const in_addr& address, uint16_t port, unsigned timeoutMs) {
  // Non-blocking, so that connect returns at once and poll can limit the wait.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return TcpStream();
  TcpStream stream(fd);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_addr = address;
  target.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    if (errno != EINPROGRESS) return TcpStream();
    pollfd waiting{fd, POLLOUT, 0};
    int ready;
    do {
      ready = poll(&waiting, 1, static_cast<int>(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
      errno = ETIMEDOUT;
      return TcpStream();
    }
    // Being writable only says that the attempt has ended; SO_ERROR tells whether it succeeded or,
    // for example, was refused.
    int error = 0;
    socklen_t size = sizeof error;
    if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return TcpStream();
    if (error != 0) {
      errno = error;
      return TcpStream();
    }
  }
  // Back to blocking mode, which SendAll, Receive and the socket timeouts depend on.
  int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return stream;
}

}  // namespace zr::net
