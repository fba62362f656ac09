// The listener and its connection threads.
#include "webproxy/proxy_listener.h"

#include "webproxy/proxy_connection.h"
#include "webproxy/proxy_state.h"

bool ThreadManager::StartThread(std::unique_ptr<HTTPConnectionThread> connection) {
  HTTPConnectionThread* raw = connection.get();
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || (slotHolders_.size() >= maxConnections_ && !EvictOldestIdle())) return false;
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
    std::lock_guard lock(mutex_);
    live_.erase(connection);
    slotHolders_.remove(connection);
    if (live_.empty()) allEnded_.notify_all();
  }
  delete connection;
}

void ThreadManager::StopAllThreadsAndWait() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  for (HTTPConnectionThread* connection : live_) connection->RequestStop();
  allEnded_.wait(lock, [this] { return live_.empty(); });
}

size_t ThreadManager::LiveCount() {
  std::lock_guard lock(mutex_);
  return live_.size();
}

ProxyListener::ProxyListener(uint16_t firstPort, ConnectionLimits limits)
    : limits_(limits), manager_(limits.maxConnections) {
  thread_ = std::thread([this, firstPort] { Serve(firstPort); });
}

ProxyListener::~ProxyListener() {
  Stop();
  SetServerPort(-1);
}

void ProxyListener::Serve(uint16_t firstPort) {
  bool ok = listener_.Bind(firstPort, kPortAttempts, kBacklog);
  {
    std::lock_guard lock(mutex_);
    bindState_ = ok ? 1 : -1;
    if (ok) SetServerPort(listener_.Port());
  }
  bound_.notify_all();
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
  std::unique_lock lock(mutex_);
  bound_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return bindState_ != 0; });
  return bindState_ == 1 ? listener_.Port() : -1;
}

void ProxyListener::Stop() {
  if (stopped_) return;
  stopped_ = true;
  listener_.Stop();
  if (thread_.joinable()) thread_.join();
  manager_.StopAllThreadsAndWait();
}
