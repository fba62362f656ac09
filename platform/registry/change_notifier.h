// Change notification of registry keys: one polling thread per process compares change counters.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/registry/key_handle.h"

namespace zr {

// Pending notifications of every key handle of the process. A notification fires once: when the
// watched counters of its key differ from the handle's baseline, when the key is gone, or when
// its handle is closed. A thread started with the first notification compares the counters
// every 50 ms and whenever a write of this process pokes it; hives whose change stamp has not
// moved since the last round are not read again.
class ChangeNotifier {
 public:
  ChangeNotifier() = default;
  ~ChangeNotifier();
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;

  // Asks for one notification of the handle's key: hEvent is set (SetEvent of platform/kernel)
  // when it fires, or, when event is null, the call waits until it fires. A change since the
  // handle's previous notification fires at once. A new request of the same handle with the same
  // event replaces the pending one, so a caller that renews its request on a timer holds one
  // pending notification, not one more each time.
  LONG Watch(const std::shared_ptr<KeyHandle>& handle, bool subtree, DWORD filter, HANDLE event);
  // Fires the pending notifications of a handle that is being closed.
  void HandleClosed(const KeyHandle* handle);
  // Tells the polling thread that this process has just written.
  void Poke();
  // The number of notifications pending now.
  size_t PendingCount();
  // Ends the polling thread and releases every waiting caller; pending events are not set.
  void Stop();

 private:
  // A caller of a synchronous notification, woken when it fires.
  struct Waiter {
    std::mutex mutex;
    std::condition_variable fired;
    bool done = false;
  };
  struct PendingWatch {
    uint64_t id = 0;
    std::shared_ptr<KeyHandle> handle;
    bool subtree = false;
    DWORD filter = 0;
    HANDLE event = nullptr;          // set when it fires, or
    std::shared_ptr<Waiter> waiter;  // woken when it fires
    bool checked = false;            // the counters were read at the hive stamp seenStamp
    uint64_t seenStamp = 0;
  };

  void Run();
  void Fire(std::vector<PendingWatch>& fired);

  std::mutex mutex_;  // guards everything below and every KeyHandle::baseline
  std::condition_variable wake_;
  std::vector<PendingWatch> watches_;
  uint64_t nextId_ = 1;
  bool poked_ = false;
  bool stopping_ = false;
  std::atomic<bool> active_{false};  // a watch is pending
  std::thread thread_;
};

}  // namespace zr
