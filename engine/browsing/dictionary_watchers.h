// The change watchers of every browsing object of the process, and the change notification that
// reaches each watcher whose browsing object lists the changed dictionary.
//
// Each browsing object owns one WatcherList; the process keeps weak references to all of them.
// A notification takes its copies (the lists, then each list's watchers with references) under
// the locks and calls every watcher outside all locks, so a watcher in another process that is
// slow, calls back, or makes and drops browsing objects holds up nobody. A watcher whose process
// has gone (the call fails as disconnected) is dropped from its list.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

class WatcherList {
 public:
  // `dictionaryNames` gives the mangled names of the object's dictionaries when a notification
  // asks; it may throw, which ends that notification with the failure.
  static std::shared_ptr<WatcherList> Create(std::function<std::vector<std::u16string>()> dictionaryNames);
  ~WatcherList();

  // A pointer is kept at most once (null ones too, which notifications pass over).
  void Add(IDispatch* watcher);
  // Removes the first element equal to `watcher`; others stay.
  void Remove(IDispatch* watcher);
  std::vector<zr::ComPtr<IDispatch>> Snapshot() const;
  bool Lists(std::u16string_view dictionaryName) const;

 private:
  explicit WatcherList(std::function<std::vector<std::u16string>()> dictionaryNames);

  std::function<std::vector<std::u16string>()> dictionaryNames_;
  mutable std::mutex lock_;
  std::vector<zr::ComPtr<IDispatch>> watchers_;
};

// Tells every watcher of every browsing object whose preferences list `dictionaryName` that it
// changed: IDictionaryChangeWatcher::DictionaryChangeEvent(name, oldEntry, newEntry), in the order
// the objects were made and their watchers added. A failing watcher does not stop the others;
// a failure to read an object's dictionary names is thrown after the watchers before it were told.
void NotifyDictionaryChanged(std::u16string_view dictionaryName, IDispatch* oldEntry, IDispatch* newEntry);
