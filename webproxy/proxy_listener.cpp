// The listener and its connection threads.
#include "webproxy/proxy_listener.h"

#include "webproxy/proxy_connection.h"
#include "webproxy/proxy_state.h"

bool ThreadManager::StartThread(std::unique_ptr<HTTPConnectionThread> connection) {
  HTTPConnectionThread* raw = connection.get();
  {
    ScopedLock lock(ProcessLock());
    if (stopping_ || (slotHolders_.size() >= maxConnections_ && !EvictOldestIdle())) return false;
    if (live_.empty()) allEnded_.ResetEvent();
    live_.insert(raw);
    slotHolders_.push_back(raw);
  }
  connection.release();
  try {
    std::thread([this, raw] {
      raw->HandleConnection();
      Finished(raw);
    }).detach();
  } catch (...) {
    Finished(raw);
    return false;
  }
  return true;
}

bool ThreadManager::EvictOldestIdle() {
  for (auto it = slotHolders_.begin(); it != slotHolders_.end(); ++it) {
    if ((*it)->EvictIfWaiting()) {
      // It ends soon; until then it runs without a slot.
      slotHolders_.erase(it);
      return true;
    }
  }
  return false;
}

void ThreadManager::Finished(HTTPConnectionThread* connection) {
  {
    // Unregistered first, so that no stop request reaches it while it is deleted.
    ScopedLock lock(ProcessLock());
    live_.erase(connection);
    slotHolders_.remove(connection);
    if (live_.empty()) allEnded_.SetEvent();
  }
  delete connection;
}

void ThreadManager::StopAllThreadsAndWait() {
  {
    ScopedLock lock(ProcessLock());
    stopping_ = true;
    for (HTTPConnectionThread* connection : live_) connection->RequestStop();
  }
  // No connection starts once stopping: the set only shrinks.
  for (;;) {
    ScopedLock wait(allEnded_, false);
    if (wait.Lock(1000)) return;
  }
}

size_t ThreadManager::LiveCount() {
  ScopedLock lock(ProcessLock());
  return live_.size();
}

ProxyListener::ProxyListener(uint16_t firstPort, ConnectionLimits limits)
    : limits_(limits), manager_(limits.maxConnections) {
  thread_ = std::thread([this, firstPort] {
    Serve(firstPort);
    served_.SetEvent();
  });
}

ProxyListener::~ProxyListener() {
  Stop();
  SetServerPort(-1);
}

void ProxyListener::Serve(uint16_t firstPort) {
  bool ok = listener_.Bind(firstPort, kPortAttempts, kBacklog);
  if (ok) SetServerPort(listener_.Port());
  bindState_ = ok ? 1 : -1;
  bound_.SetEvent();
  if (!ok) return;
  for (;;) {
    zr::net::TcpStream stream = listener_.Accept();
    if (!stream.IsOpen()) return;
    // A connection that finds every slot busy serving a request is closed at once.
    manager_.StartThread(
        std::make_unique<HTTPConnectionThread>(std::move(stream), listener_.Port(), limits_.headDeadlineMs));
  }
}

int ProxyListener::WaitForPort(unsigned timeoutMs) {
  ScopedLock wait(bound_, false);
  wait.Lock(timeoutMs);
  return bindState_ == 1 ? listener_.Port() : -1;
}

void ProxyListener::Stop() {
  if (stopped_) return;
  stopped_ = true;
  listener_.Stop();
  if (thread_.joinable()) {
    // The accepting thread ends as soon as its socket is closed; the wait serves meanwhile.
    { ScopedLock ended(served_); }
    thread_.join();
  }
  manager_.StopAllThreadsAndWait();
}
