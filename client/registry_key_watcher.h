// Watches one registry key (optionally its subtree) on a thread of its own and tells a notifier
// each time it changes, including changes made by other processes.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/kernel/types.h"
#include "platform/registry/registry.h"

class RegistryKeyWatcher {
 public:
  // Called on the watch thread: it must only note the change (and post a message to its owner).
  class Notifier {
   public:
    virtual ~Notifier() = default;
    virtual void OnRegistryKeyChanged() = 0;
  };

  // The interval after which the watch thread renews its request even when nothing changed.
  static constexpr DWORD kWakeUpMilliseconds = 2500;

  // A watcher without a watch.
  RegistryKeyWatcher();
  // Opens the subkey for reading and starts watching it with the filter (REG_NOTIFY_CHANGE_...);
  // throws E_FAIL (as an HRESULT) when the key cannot be opened or the thread cannot start. The
  // notifier is not owned.
  RegistryKeyWatcher(Notifier* notifier, HKEY root, const std::string& subkey, bool subtree, DWORD filter);
  // Stops the watch thread and waits for it to end.
  ~RegistryKeyWatcher();
  // Stops the current watch; then, when the other watcher has one, starts an equal one on a new
  // handle of its key.
  RegistryKeyWatcher& operator=(const RegistryKeyWatcher& other);
  RegistryKeyWatcher(const RegistryKeyWatcher&) = delete;

  bool Watching() const { return static_cast<bool>(state_); }

 private:
  struct WatchState;
  static DWORD WatchThread(void* state);
  void Start(Notifier* notifier, HKEY key, bool subtree, DWORD filter);
  void Stop();

  std::unique_ptr<WatchState> state_;
};

// A notifier with an on/off switch: switched on it makes its own watcher (MakeWatcher); each
// change marks it changed and wakes its owner, whose idle work takes the mark.
class RegistryKeyWatcherHelper : public RegistryKeyWatcher::Notifier {
 public:
  // `wakeOwner` runs on the watch thread: it must only ask for an idle pass.
  explicit RegistryKeyWatcherHelper(std::function<void()> wakeOwner) : wakeOwner_(std::move(wakeOwner)) {}
  // Starts or stops watching; nothing when the state is already that one. A failure to start is
  // swallowed and leaves the helper not watching.
  void SetWatchEnabled(bool on);
  bool IsWatching() const { return watching_; }
  // Whether a change came since the last call; clears the mark.
  bool TakeChanged() { return changed_.exchange(false); }
  void OnRegistryKeyChanged() override;

 protected:
  virtual std::unique_ptr<RegistryKeyWatcher> MakeWatcher() = 0;

 private:
  std::function<void()> wakeOwner_;
  std::atomic<bool> changed_{false};
  bool watching_ = false;
  // Last, so that the watch thread stops before the rest goes.
  std::unique_ptr<RegistryKeyWatcher> watcher_;
};

// Watches the shared engine settings (the key "Translation Engine" under the current user's
// Software\Zorvander\CommonPreferences) with its subtree, for names and values.
class SharedEngineOptionsRegistryKeyWatcher : public RegistryKeyWatcherHelper {
 public:
  using RegistryKeyWatcherHelper::RegistryKeyWatcherHelper;

 protected:
  std::unique_ptr<RegistryKeyWatcher> MakeWatcher() override;
};
