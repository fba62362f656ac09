// The registry key watcher and its thread.
#include "client/registry_key_watcher.h"

#include "client/pref_files.h"
#include "platform/com/com_error.h"

#include "platform/com/hresult.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"

// Watches a registry key on a separate thread and passes each change signal to a notifier. Start
// fills a state block with the key, the events and the thread; the thread reads it through a raw
// pointer, so Stop must signal and join the thread before the block is freed. The helper on top
// switches such a watcher on and off, records changes in an atomic mark and wakes its owner, which
// collects the mark later.
struct RegistryKeyWatcher::WatchState {
  Notifier* notifier = nullptr;
  HKEY key = nullptr;
  bool subtree = false;
  DWORD filter = 0;
  HANDLE thread = nullptr;
  HANDLE changed = nullptr;
  HANDLE stop = nullptr;

  ~WatchState() {
    if (key) RegCloseKey(key);
    for (HANDLE handle : {thread, changed, stop})
      if (handle) CloseHandle(handle);
  }
};

RegistryKeyWatcher::RegistryKeyWatcher(Notifier* notifier, HKEY root, const std::string& subkey, bool subtree,
                                       DWORD filter) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) throw zr::ComError(E_FAIL);
  Start(notifier, key, subtree, filter);
}

RegistryKeyWatcher::RegistryKeyWatcher() = default;

RegistryKeyWatcher::~RegistryKeyWatcher() { Stop(); }

RegistryKeyWatcher& RegistryKeyWatcher::operator=(const RegistryKeyWatcher& other) {
  if (this == &other) return *this;
  Stop();
  if (!other.state_) return *this;
  HKEY key = nullptr;
  // A null subkey opens a second handle to the same key, so each watcher closes its own. On
  // failure this object stays without a watch, because Stop has already run.
  if (RegOpenKeyExA(other.state_->key, nullptr, 0, KEY_READ, &key) != ERROR_SUCCESS) throw zr::ComError(E_FAIL);
  Start(other.state_->notifier, key, other.state_->subtree, other.state_->filter);
  return *this;
}

void RegistryKeyWatcher::Start(Notifier* notifier, HKEY key, bool subtree, DWORD filter) {
  auto state = std::make_unique<WatchState>();
  state->notifier = notifier;
  // From here the state owns the key, so the throw below closes it together with the events.
  state->key = key;
  state->subtree = subtree;
  state->filter = filter;
  state->changed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  state->stop = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // The first request is made before the constructor returns, so that no change made after it
  // is missed while the thread starts.
  if (state->changed && state->stop &&
      RegNotifyChangeKeyValue(key, subtree ? TRUE : FALSE, filter, state->changed, TRUE) == ERROR_SUCCESS)
    state->thread = CreateThread(nullptr, 0, &RegistryKeyWatcher::WatchThread, state.get(), 0, nullptr);
  if (!state->thread) throw zr::ComError(E_FAIL);
  state_ = std::move(state);
}

void RegistryKeyWatcher::Stop() {
  if (!state_) return;
  SetEvent(state_->stop);
  // The thread may be inside the notifier at this moment, so a notifier that waits for the thread
  // calling Stop would block both.
  WaitForSingleObject(state_->thread, INFINITE);
  state_.reset();
}

DWORD RegistryKeyWatcher::WatchThread(void* parameter) {
  WatchState& state = *static_cast<WatchState*>(parameter);
  const HANDLE handles[] = {state.changed, state.stop};
  for (;;) {
    // With two handles, result 0 is a change, 1 is the stop event and 2 means a message is queued;
    // the messages are removed unread.
    DWORD result = MsgWaitForMultipleObjects(2, handles, FALSE, kWakeUpMilliseconds, QS_ALLINPUT);
    if (result == WAIT_OBJECT_0) {
      state.notifier->OnRegistryKeyChanged();
    } else if (result == WAIT_OBJECT_0 + 2) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      }
    } else if (result != WAIT_TIMEOUT) {
      return 0;  // the stop event, or a failed wait
    }
    ResetEvent(state.changed);
    // A request signals its event only once, so a new one is made after a change, a message or a
    // timeout alike.
    RegNotifyChangeKeyValue(state.key, state.subtree ? TRUE : FALSE, state.filter, state.changed, TRUE);
  }
}

void RegistryKeyWatcherHelper::SetWatchEnabled(bool on) {
  if (on == watching_) return;
  try {
    // Assigning null destroys the watcher, which waits for its thread to end.
    watcher_ = on ? MakeWatcher() : nullptr;
    watching_ = on;
  } catch (...) {
    watcher_ = nullptr;
    watching_ = false;
  }
}

void RegistryKeyWatcherHelper::OnRegistryKeyChanged() {
  // The mark is set before the owner is woken, so the pass it asks for finds it. Several changes
  // before that pass merge into one mark.
  changed_ = true;
  if (wakeOwner_) wakeOwner_();
}

std::unique_ptr<RegistryKeyWatcher> SharedEngineOptionsRegistryKeyWatcher::MakeWatcher() {
  // The key is made when missing: a fresh profile gets its first settings later.
  ZRPrefsFile_TranslationEnginePrefs{};
  return std::make_unique<RegistryKeyWatcher>(this, HKEY_CURRENT_USER,
                                              "Software\\Zorvander\\CommonPreferences\\Translation Engine", true,
                                              REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
}
