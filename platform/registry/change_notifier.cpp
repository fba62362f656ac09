// Change notification of registry keys: one polling thread per process compares change counters.
#include "platform/registry/change_notifier.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/kernel/synchronization.h"

namespace zr {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

// Compares only the counters the filter asks for, those of the whole tree when subtree is set,
// else the key's own. If just the name counter went from 5 to 6, a watch for
// REG_NOTIFY_CHANGE_LAST_SET alone sees no difference.
bool Differs(const KeySerials& now, const KeySerials& before, bool subtree, DWORD filter) {
  if ((filter & REG_NOTIFY_CHANGE_NAME) != 0 && (subtree ? now.treeName != before.treeName : now.name != before.name)) {
    return true;
  }
  if ((filter & REG_NOTIFY_CHANGE_LAST_SET) != 0 &&
      (subtree ? now.treeValue != before.treeValue : now.value != before.value)) {
    return true;
  }
  return false;
}

}  // namespace

ChangeNotifier::~ChangeNotifier() { Stop(); }

LONG ChangeNotifier::Watch(const std::shared_ptr<KeyHandle>& handle, bool subtree, DWORD filter, HANDLE event) {
  KeySerials now;
  // Read before mutex_ is taken; a key that cannot be read fails here, before anything is queued.
  LONG result = handle->hive->Serials(handle->key, &now);
  if (result != ERROR_SUCCESS) return result;

  PendingWatch watch;
  watch.handle = handle;
  watch.subtree = subtree;
  watch.filter = filter;
  watch.event = event;
  // A call without an event is synchronous: it blocks at the end of this method until Fire marks
  // its waiter done.
  if (event == nullptr) watch.waiter = std::make_shared<Waiter>();
  {
    std::unique_lock lock(mutex_);
    if (stopping_) return ERROR_INVALID_HANDLE;
    if (event != nullptr) {
      // Asking again with the same handle and event replaces the pending watch, so one change does
      // not signal that event twice.
      std::erase_if(watches_,
                    [&](const PendingWatch& pending) { return pending.handle == handle && pending.event == event; });
    }
    // Catches a change made between two calls. With a baseline value counter of 3 and 4 now, the
    // watch fires at once and is not queued. The first call on a handle has no baseline and so
    // always waits.
    bool changed = handle->baseline && Differs(now, *handle->baseline, subtree, filter);
    handle->baseline = now;
    if (!changed) {
      watch.id = nextId_++;
      watches_.push_back(watch);
      active_ = true;
      // The polling thread starts with the first queued watch, and again after a Stop, which
      // leaves thread_ joined.
      if (!thread_.joinable()) thread_ = std::thread(&ChangeNotifier::Run, this);
    } else {
      lock.unlock();
      std::vector<PendingWatch> fired{watch};
      Fire(fired);
    }
  }
  if (watch.waiter) {
    std::unique_lock lock(watch.waiter->mutex);
    // The done flag makes this return at once when Fire ran before the wait began, as it does
    // after an immediate change.
    watch.waiter->fired.wait(lock, [&] { return watch.waiter->done; });
  }
  return ERROR_SUCCESS;
}

// Closing a handle completes its watches: their events are set and their blocked callers return.
// They are moved out under the lock and fired after it is released.
void ChangeNotifier::HandleClosed(const KeyHandle* handle) {
  std::vector<PendingWatch> fired;
  {
    std::lock_guard lock(mutex_);
    for (auto it = watches_.begin(); it != watches_.end();) {
      if (it->handle.get() == handle) {
        fired.push_back(std::move(*it));
        it = watches_.erase(it);
      } else {
        ++it;
      }
    }
    active_ = !watches_.empty();
  }
  Fire(fired);
}

size_t ChangeNotifier::PendingCount() {
  std::lock_guard lock(mutex_);
  return watches_.size();
}

void ChangeNotifier::Poke() {
  // Spares callers the lock while nothing is watched.
  if (!active_) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the wake-up cannot fall between Run's test of the flag and its
    // sleep.
    poked_ = true;
  }
  wake_.notify_one();
}

void ChangeNotifier::Stop() {
  std::vector<PendingWatch> pending;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending.swap(watches_);
    active_ = false;
  }
  wake_.notify_one();
  // Joined without holding mutex_, which Run needs to take again before it can see stopping_ and
  // leave.
  if (thread_.joinable()) thread_.join();
  // Stopping releases blocked callers but signals no events, so the event handles are cleared
  // before Fire.
  for (auto& watch : pending) watch.event = nullptr;
  Fire(pending);
  std::lock_guard lock(mutex_);
  // Lets a later Watch queue again and start a new thread.
  stopping_ = false;
}

void ChangeNotifier::Fire(std::vector<PendingWatch>& fired) {
  for (auto& watch : fired) {
    if (watch.waiter) {
      std::lock_guard lock(watch.waiter->mutex);
      watch.waiter->done = true;
      watch.waiter->fired.notify_all();
    } else if (watch.event != nullptr) {
      SetEvent(watch.event);
    }
  }
}

void ChangeNotifier::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kPollInterval, [this] { return stopping_ || poked_; });
    if (stopping_) break;
    poked_ = false;
    // The hives are read from a copy with the mutex released, so Watch, HandleClosed and Poke are
    // not held up by those reads.
    std::vector<PendingWatch> watches = watches_;
    lock.unlock();

    // Read the counters of each watched key whose hive has changed since it was last read.
    std::map<Hive*, uint64_t> stamps;
    struct Reading {
      uint64_t id;
      uint64_t stamp;
      std::optional<KeySerials> serials;  // none: the key is gone
    };
    std::vector<Reading> readings;
    for (const auto& watch : watches) {
      Hive* hive = watch.handle->hive;
      auto stamp = stamps.find(hive);
      if (stamp == stamps.end()) {
        uint64_t value;
        if (hive->ChangeStamp(&value) != ERROR_SUCCESS) continue;
        stamp = stamps.emplace(hive, value).first;
      }
      // The stamp is taken before the counters. A change landing between the two gives a different
      // stamp in the next round, and the counters are read again.
      if (watch.checked && watch.seenStamp == stamp->second) continue;
      KeySerials now;
      LONG result = hive->Serials(watch.handle->key, &now);
      // On any other error no reading is kept, so the watch stays pending and is tried again in
      // the next round.
      if (result == ERROR_SUCCESS) {
        readings.push_back({watch.id, stamp->second, now});
      } else if (result == ERROR_KEY_DELETED) {
        readings.push_back({watch.id, stamp->second, std::nullopt});
      }
    }

    lock.lock();
    std::vector<PendingWatch> fired;
    // Every notification of a handle is judged against the baseline it was asked with: a handle's
    // new baseline is kept only after the round, so that its first firing does not hide the
    // change from its others.
    std::map<KeyHandle*, KeySerials> newBaselines;
    for (const auto& reading : readings) {
      auto it = std::find_if(watches_.begin(), watches_.end(),
                             [&](const PendingWatch& watch) { return watch.id == reading.id; });
      // The watch may have been closed, replaced or stopped while the lock was released; its id
      // tells whether it is still pending.
      if (it == watches_.end()) continue;
      KeyHandle& handle = *it->handle;
      // A deleted key fires whatever the filter is, as there are no counters left to compare.
      if (!reading.serials || !handle.baseline ||
          Differs(*reading.serials, *handle.baseline, it->subtree, it->filter)) {
        if (reading.serials) newBaselines[&handle] = *reading.serials;
        fired.push_back(std::move(*it));
        watches_.erase(it);
      } else {
        it->checked = true;
        it->seenStamp = reading.stamp;
      }
    }
    // The raw handle pointers are still valid here, because the watches moved into fired hold
    // shared ownership of their handles.
    for (auto& [handle, serials] : newBaselines) handle->baseline = serials;
    active_ = !watches_.empty();
    lock.unlock();
    Fire(fired);
    lock.lock();
  }
}

}  // namespace zr
