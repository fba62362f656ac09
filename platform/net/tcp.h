// TCP for the programs of one machine: a listener on 127.0.0.1, byte streams with send-all,
// receive and time limits, and connecting with a time limit. Errors are errno values.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace zr::net {

// One connected TCP socket; closes it when it goes. Not copyable; movable.
class TcpStream {
 public:
  TcpStream() = default;
  explicit TcpStream(int fd) : fd_(fd) {}
  TcpStream(TcpStream&& other) noexcept : fd_(other.fd_.exchange(-1)) {}
  TcpStream& operator=(TcpStream&& other) noexcept;
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;
  ~TcpStream() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // Time limits of each single send and receive, in milliseconds (0: none).
  bool SetTimeouts(unsigned receiveMs, unsigned sendMs);
  // Sends every byte (a send interrupted by a signal is repeated); false with errno set when the
  // peer has gone, a time limit ran out or the stream was shut down.
  bool SendAll(const void* bytes, size_t length);
  bool SendAll(const std::string& bytes) { return SendAll(bytes.data(), bytes.size()); }
  // Up to length bytes: the count, 0 when the peer has closed, -1 with errno set on failure or
  // when the time limit ran out (EAGAIN).
  ssize_t Receive(void* buffer, size_t length);
  // Ends both directions; a thread blocked in Send/Receive on this stream returns at once. The
  // descriptor stays valid (so it cannot be reused under that thread) until Close.
  void Shutdown();
  // Ends sending only (the peer reads the end of the data).
  void ShutdownSend();
  void Close();

  // The addresses of the two ends; false when the descriptor is not a connected IPv4 socket.
  bool LocalAddress(sockaddr_in* address) const;
  bool PeerAddress(sockaddr_in* address) const;

 private:
  std::atomic<int> fd_{-1};
};

// A listening socket on 127.0.0.1.
class TcpListener {
 public:
  TcpListener() = default;
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;
  ~TcpListener();

  // Binds 127.0.0.1 at firstPort, or at the next port up while a port is taken (at most
  // `attempts` ports), and listens. Port 0 takes any free port. false with errno set otherwise.
  bool Bind(uint16_t firstPort, int attempts, int backlog);
  uint16_t Port() const { return port_; }
  // The next connection; a closed stream once Stop was called or on a failure other than an
  // interrupted or aborted accept.
  TcpStream Accept();
  // Wakes a blocked Accept (the socket is shut down, not closed, so its number is not reused
  // while another thread is in accept); later Accepts return at once.
  void Stop();
  bool IsStopped() const { return stopped_; }

 private:
  std::mutex mutex_;  // guards fd_ against Stop from another thread
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopped_{false};
};

// 127.0.0.1.
in_addr LoopbackAddress();
// Resolves host (a dotted IPv4 address or a name, IPv4 only) into address; false when it cannot.
bool ResolveIPv4(const std::string& host, in_addr* address);
// Whether an address is a loopback address (127.0.0.0/8) or 0.0.0.0, which also reaches this
// machine.
bool IsLoopbackOrAny(const in_addr& address);
// Connects to address:port within timeoutMs; a closed stream with errno set on failure
// (ETIMEDOUT when the time ran out).
TcpStream ConnectTcp(const in_addr& address, uint16_t port, unsigned timeoutMs);

}  // namespace zr::net
