// Watcher lists and the change notification.
#include "engine/browsing/dictionary_watchers.h"

#include <algorithm>

#include "idl/browsing.idl.h"
#include "platform/com/com_values.h"

namespace {

// Delivers dictionary changes through one process-wide registry of weak references to watcher
// lists. Create registers a list and its destructor sweeps out expired entries. A notification
// pins the live lists, asks each whether it has the name, then calls a snapshot of its watchers.
// The registry lock and a list's own lock are never held together.
struct Registry {
  std::mutex lock;
  std::vector<std::weak_ptr<WatcherList>> lists;
};

Registry& ProcessRegistry() {
  static Registry* registry = new Registry;  // outlives every browsing object at exit
  return *registry;
}

bool ProcessGone(HRESULT hr) { return hr == RPC_E_SERVER_DIED || hr == RPC_E_DISCONNECTED; }

}  // namespace

std::shared_ptr<WatcherList> WatcherList::Create(std::function<std::vector<std::u16string>()> dictionaryNames) {
  std::shared_ptr<WatcherList> list(new WatcherList(std::move(dictionaryNames)));
  Registry& registry = ProcessRegistry();
  std::lock_guard hold(registry.lock);
  registry.lists.push_back(list);
  return list;
}

WatcherList::WatcherList(std::function<std::vector<std::u16string>()> dictionaryNames)
    : dictionaryNames_(std::move(dictionaryNames)) {}

WatcherList::~WatcherList() {
  Registry& registry = ProcessRegistry();
  std::lock_guard hold(registry.lock);
  // The last strong reference is already gone here, so this list's own entry counts as expired
  // too.
  std::erase_if(registry.lists, [](const std::weak_ptr<WatcherList>& w) { return w.expired(); });
}

void WatcherList::Add(IDispatch* watcher) {
  std::lock_guard hold(lock_);
  // Compares interface pointers as given, so one object added through two different pointers is
  // kept twice.
  for (const auto& w : watchers_)
    if (w.Get() == watcher) return;
  watchers_.emplace_back(watcher);
}

void WatcherList::Remove(IDispatch* watcher) {
  // Declared before the guard, so destroyed after it: a Release that calls back into this list
  // finds the lock free.
  zr::ComPtr<IDispatch> removed;  // released after the lock
  std::lock_guard hold(lock_);
  auto it = std::find_if(watchers_.begin(), watchers_.end(), [&](const auto& w) { return w.Get() == watcher; });
  if (it == watchers_.end()) return;
  removed = std::move(*it);
  watchers_.erase(it);
}

std::vector<zr::ComPtr<IDispatch>> WatcherList::Snapshot() const {
  std::lock_guard hold(lock_);
  return watchers_;
}

bool WatcherList::Lists(std::u16string_view dictionaryName) const {
  const std::vector<std::u16string> names = dictionaryNames_();
  return std::find(names.begin(), names.end(), dictionaryName) != names.end();
}

void NotifyDictionaryChanged(std::u16string_view dictionaryName, IDispatch* oldEntry, IDispatch* newEntry) {
  std::vector<std::shared_ptr<WatcherList>> lists;
  {
    Registry& registry = ProcessRegistry();
    std::lock_guard hold(registry.lock);
    // The strong references are dropped after this block, so a list that dies with them can take
    // the registry lock in its destructor.
    for (const auto& weak : registry.lists)
      if (auto list = weak.lock()) lists.push_back(std::move(list));
  }
  for (const auto& list : lists) {
    if (!list->Lists(dictionaryName)) continue;
    for (const zr::ComPtr<IDispatch>& watcher : list->Snapshot()) {
      if (!watcher) continue;
      zr::ComPtr<IDictionaryChangeWatcher> target;
      HRESULT hr =
          watcher->QueryInterface(IID_IDictionaryChangeWatcher, reinterpret_cast<void**>(target.GetAddressOf()));
      if (SUCCEEDED(hr)) {
        zr::Bstr name{dictionaryName};
        hr = target->DictionaryChangeEvent(name.Get(), oldEntry, newEntry);
      }
      // Covers a failed QueryInterface as well as a failed event; E_NOINTERFACE, for example,
      // keeps the watcher. Remove alters the list, not the snapshot being walked.
      if (ProcessGone(hr)) list->Remove(watcher.Get());
    }
  }
}
