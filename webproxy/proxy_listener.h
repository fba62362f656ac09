// The proxy's listener: a socket on 127.0.0.1 from port 8080 up, a thread that accepts browser
// connections, and one thread per connection, registered with a thread manager through which
// a stop reaches them all.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/net/tcp.h"

class HTTPConnectionThread;

// The live connection threads of a listener.
class ThreadManager {
 public:
  // At most this many connections are served at once; further ones are closed at once.
  static constexpr size_t kMaxConnections = 64;

  // Registers the connection and starts its thread, which unregisters and deletes it when done;
  // false (and nothing started) when kMaxConnections run already or a stop has begun.
  bool StartThread(std::unique_ptr<HTTPConnectionThread> connection);
  // Asks every live connection to stop and waits until all have ended.
  void StopAllThreadsAndWait();
  size_t LiveCount();

 private:
  void Finished(HTTPConnectionThread* connection);

  std::mutex mutex_;  // guards the fields below
  std::condition_variable allEnded_;
  std::set<HTTPConnectionThread*> live_;
  bool stopping_ = false;
};

class ProxyListener {
 public:
  static constexpr uint16_t kFirstPort = 8080;
  static constexpr int kPortAttempts = 100;
  // Connections waiting to be accepted. (Five, the old Windows Sockets limit, makes browsers
  // that open many connections at once wait for resent connection requests.)
  static constexpr int kBacklog = static_cast<int>(ThreadManager::kMaxConnections);

  // Starts the listener thread, which binds (setting the process-wide server port) and accepts.
  explicit ProxyListener(uint16_t firstPort = kFirstPort);
  // Stops when still running; the server port reads -1 afterwards.
  ~ProxyListener();

  // Waits up to timeoutMs for the bind: the port, or -1 when binding failed or the time ran out.
  int WaitForPort(unsigned timeoutMs);
  // Closes the listening socket, stops every connection and waits for all threads.
  void Stop();

 private:
  void Serve(uint16_t firstPort);

  zr::net::TcpListener listener_;
  ThreadManager manager_;
  std::mutex mutex_;  // guards bindState_
  std::condition_variable bound_;
  int bindState_ = 0;  // 0 binding, 1 bound, -1 failed
  std::thread thread_;
  bool stopped_ = false;
};
