// The proxy's listener: a socket on 127.0.0.1 from port 8080 up, a thread that accepts browser
// connections, and one thread per connection, registered with a thread manager through which
// a stop reaches them all.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <thread>

#include "platform/net/tcp.h"
#include "webproxy/wait_objects.h"

class HTTPConnectionThread;

// How many browser connections hold a slot at once, and how long one may take to send its whole
// request head.
struct ConnectionLimits {
  size_t maxConnections = 64;
  unsigned headDeadlineMs = 10000;
};

// The live connection threads of a listener. Each holds one of a fixed number of slots; a
// connection that still waits for its request head is idle, and when every slot is taken a new
// connection takes the slot of the oldest idle one (which is closed), so clients that send their
// heads slowly cannot keep others out. The thread sets are guarded by the process lock.
class ThreadManager {
 public:
  explicit ThreadManager(size_t maxConnections) : maxConnections_(maxConnections) {}

  // Registers the connection and starts its thread, which unregisters and deletes it when done.
  // With every slot taken, the oldest idle connection is stopped and gives its slot up; false
  // (and nothing started) when no connection is idle then, or a stop has begun.
  bool StartThread(std::unique_ptr<HTTPConnectionThread> connection);
  // Asks every live connection to stop and waits until all have ended, in steps of a second,
  // serving the waiting thread's messages (the program's own thread stops the listener).
  void StopAllThreadsAndWait();
  size_t LiveCount();

 private:
  void Finished(HTTPConnectionThread* connection);
  // Stops the oldest idle connection holding a slot and frees its slot; false when none is idle.
  bool EvictOldestIdle();

  const size_t maxConnections_;
  WaitableEvent allEnded_{true, true};            // set while no connection runs
  std::set<HTTPConnectionThread*> live_;          // every running connection, evicted ones too
  std::list<HTTPConnectionThread*> slotHolders_;  // those holding a slot, oldest first
  bool stopping_ = false;
};

class ProxyListener {
 public:
  static constexpr uint16_t kFirstPort = 8080;
  static constexpr int kPortAttempts = 100;
  // Connections waiting to be accepted. (Five, the old Windows Sockets limit, makes browsers
  // that open many connections at once wait for resent connection requests.)
  static constexpr int kBacklog = 64;

  // Starts the listener thread, which binds (setting the process-wide server port) and accepts.
  explicit ProxyListener(uint16_t firstPort = kFirstPort, ConnectionLimits limits = {});
  // Stops when still running; the server port reads -1 afterwards.
  ~ProxyListener();

  // Waits up to timeoutMs for the bind, serving the waiting thread's messages: the port, or -1
  // when binding failed or the time ran out.
  int WaitForPort(unsigned timeoutMs);
  // Closes the listening socket, stops every connection and waits for all threads.
  void Stop();

 private:
  void Serve(uint16_t firstPort);

  const ConnectionLimits limits_;
  zr::net::TcpListener listener_;
  ThreadManager manager_;
  WaitableEvent bound_{false, true};   // set once the bind succeeded or failed
  std::atomic<int> bindState_{0};      // 0 binding, 1 bound, -1 failed
  WaitableEvent served_{false, true};  // set when the accepting thread has ended
  std::thread thread_;
  bool stopped_ = false;
};
