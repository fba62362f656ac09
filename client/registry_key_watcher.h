// Watches one registry key (optionally its subtree) on a thread of its own and tells a notifier
// each time it changes, including changes made by other processes.
#pragma once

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

// A notifier that makes its own watcher when watching starts.
class RegistryKeyWatcherHelper : public RegistryKeyWatcher::Notifier {
 public:
  virtual void CreateWatcher() = 0;
};
