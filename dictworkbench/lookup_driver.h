// The workbench's look-up driver: the browsing objects that look-ups and the change watcher talk
// to, the callback that receives results one at a time, the watcher that notes changes of shown
// dictionaries, and the idle step that finishes what those events started. Everything runs on
// the interface thread; the engine's calls arrive there too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictworkbench/base/main_window_faces.h"
#include "dictworkbench/schema_cache.h"
#include "idl/browsing.idl.h"
#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

// A request to edit an entry, or to start a new one when the look-up finds none to edit.
struct EditOrAddRequest {
  bool pending = false;
  bool createIfAbsent = false;
  bool keepEntry = false;
  std::u16string sourceDictionary;  // mangled names
  std::u16string targetDictionary;
  CachedEntryRef templateRecord;
};

// A dictionary a look-up could not search (missing, cut short, damaged), as the engine named it.
struct LookupFailure {
  std::u16string dictionary;
  HRESULT code = S_OK;
  std::u16string description;
};

// What the driver asks of the main window and its panes.
class LookupWindow {
 public:
  virtual ~LookupWindow() = default;
  virtual void SetSearching(bool searching) = 0;
  virtual int RowCount() = 0;
  // The entry list decides whether and where the record shows.
  virtual void AddRecord(const CachedEntryRef& record, const EditOrAddRequest& request) = 0;
  virtual void SelectFirstRow() = 0;
  virtual std::vector<CachedEntryRef> SelectedRecords() = 0;
  virtual void DeselectAll() = 0;
  virtual void ShowDetails(const std::vector<CachedEntryRef>& records) = 0;
  // The editor panel edits the records; `edit` is its edit flag.
  virtual void EditRecords(const std::vector<CachedEntryRef>& records, bool edit, const std::u16string& dictionary) = 0;
  // Mangled names of the dictionaries the search pane searches now.
  virtual std::vector<std::u16string> SearchedDictionaries() = 0;
  // The search pane runs its current look-up again.
  virtual void RerunLookup() = 0;
  // The open-dictionary records are rebuilt (when `rebuild`) and the Dictionaries pane redrawn.
  virtual void RefreshDictionaries(bool rebuild) = 0;
  virtual void ShowErrorLog() = 0;
  // Tells the user of a dictionary the look-up that has just ended could not search.
  virtual void ShowLookupFailure(const LookupFailure& failure) = 0;
  // Asks for an idle step soon.
  virtual void KickIdle() = 0;
  // The editor is storing an entry: the engine's notices of the change it makes arrive while it
  // waits for the engine, and the look-up they run again waits until the entry is stored.
  virtual bool EditorBusy() = 0;
  // Fills the record's cached fields from its entry; failures are thrown.
  virtual void FillCachedEntry(const CachedEntryRef& record) = 0;
  // The cached schema of the current engine.
  virtual SchemaLists& Schema() = 0;
};

class LookupDriver;

// Receives one look-up's results: each is held until the next one (or the end) arrives, then
// handed to the entry list. Once cancelled it answers E_ABORT without looking at the item or its
// owner, so it may outlive the driver while the engine still holds it.
class LexiscopeLookupResultCallback : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  explicit LexiscopeLookupResultCallback(LookupDriver* owner);
  HRESULT LookupResult(IDispatch* nextItem) override;

  bool Cancelled() const { return cancelled_; }
  bool Finished() const { return finished_; }
  void Cancel() { cancelled_ = true; }
  size_t HeldCount() const { return held_.size(); }

 private:
  void Flush();

  bool cancelled_ = false;
  bool finished_ = false;
  std::vector<CachedEntryRef> held_;
  LookupDriver* owner_;
};

// Told of every change in a dictionary of the current browsing object.
class DictionaryChangeWatcher : public zr::ComObject<zr::DualImpl<IDictionaryChangeWatcher>> {
 public:
  explicit DictionaryChangeWatcher(LookupDriver* owner) : owner_(owner) {}
  HRESULT DictionaryChangeEvent(BSTR name, IDispatch* oldEntry, IDispatch* newEntry) override;
  // The owner is going: later events are dropped.
  void Detach() { owner_ = nullptr; }

 private:
  LookupDriver* owner_;
};

// Rewrites the "Dictionary_" list of the preferences to `names`: each key written only where it
// differs (a read failure counting as different), the key after the last name emptied when it
// is not empty already, later keys left alone. Failing writes are thrown.
void WriteDictionaryList(IUnknown* preferences, const std::vector<std::u16string>& names);

class LookupDriver {
 public:
  explicit LookupDriver(LookupWindow& window);
  ~LookupDriver();
  LookupDriver(const LookupDriver&) = delete;
  LookupDriver& operator=(const LookupDriver&) = delete;

  // Starts an asynchronous look-up over the current browsing object; nothing without one or
  // without its look-up facet. A failing `Lookup` is thrown (the look-up stays running until a
  // cancel).
  void StartLookup(const std::u16string& text, const std::u16string& lookupOn, const std::u16string& mode,
                   const std::u16string& partOfSpeech);
  // Ends the running look-up at once; the engine meets E_ABORT at its next result.
  void CancelLookup();
  bool LookupRunning() const { return runningLookup_ != nullptr; }
  // Watches a running look-up at tick `now` (milliseconds): once no result has come for a second
  // the engine is asked a cheap question; an engine that cannot answer has stopped, one that sent
  // nothing for `silenceLimit` milliseconds is taken for hung. Either way the look-up is cancelled
  // (the list keeps what came) and the failure returned for the person; S_OK otherwise.
  HRESULT WatchLookup(uint32_t now, uint32_t silenceLimit);

  // The idle step: ends a finished look-up and shows the dictionaries it could not search, shows
  // the selection, completes an edit-or-add request, refreshes after a change. True when it wants
  // more idle time.
  bool DoIdleWork();

  // Moves the change watcher to `browsing` and makes it current (null: none).
  void SetBrowsingObject(zr::ComPtr<IDispatch> browsing);
  // Asks the finder for a browsing object over the preferences and installs it as both the
  // finder's object and the current one. Failures are thrown and change nothing.
  void SetBrowsingSource(IDictionaryBrowsingFinder* finder, zr::ComPtr<IDispatch> preferences);
  // A browsing object over just `names`, from the finder, with `preferences` (a copy the caller
  // made for the purpose) rewritten to name them.
  static zr::ComPtr<IDispatch> MakeBrowsingObjectFor(const std::vector<std::u16string>& names,
                                                     IDictionaryBrowsingFinder* finder, IDispatch* preferences);
  // Installs a browsing object over just `names` as the current one.
  void BrowseDictionaries(const std::vector<std::u16string>& names, IDictionaryBrowsingFinder* finder,
                          IDispatch* preferences);

  void NoteSelectionChanged();
  void NoteDictionaryChanged(const std::u16string& mangledName);
  // While raised, change events are ignored (the editor's own writes).
  void RaiseNotificationSuppression() { ++notificationSuppression_; }
  void LowerNotificationSuppression() { --notificationSuppression_; }
  // Set when an import finished well: the error log shows when the next look-up ends.
  void SetShowErrorLogAfterLookup(bool show) { showErrorLogAfterLookup_ = show; }

  EditOrAddRequest& Request() { return request_; }
  SchemaCache& Schema() { return schema_; }
  IDispatch* CurrentBrowsingObject() const { return current_.Get(); }
  IDispatch* FinderBrowsingObject() const { return finderObject_.Get(); }
  IDispatch* CurrentPreferences() const { return preferences_.Get(); }
  const std::u16string& RequestedLookupText() const { return requestedLookupText_; }
  void SetRequestedLookupText(const std::u16string& text) { requestedLookupText_ = text; }
  // Reset when a look-up ends, so that the final count shows at once.
  uint32_t CountsPaneTick() const { return countsPaneTick_; }
  void SetCountsPaneTick(uint32_t tick) { countsPaneTick_ = tick; }

 private:
  friend class LexiscopeLookupResultCallback;
  void PrepareTemplate(const CachedEntryRef& record);

  LookupWindow& window_;
  zr::ComPtr<IDispatch> current_;
  zr::ComPtr<IDispatch> finderObject_;
  zr::ComPtr<IDispatch> preferences_;
  zr::ComPtr<LexiscopeLookupResultCallback> runningLookup_;
  zr::ComPtr<DictionaryChangeWatcher> changeWatcher_;
  SchemaCache schema_;
  EditOrAddRequest request_;
  std::u16string requestedLookupText_;
  int32_t notificationSuppression_ = 0;
  bool refreshPending_ = false;
  bool selectionChanged_ = false;
  bool showErrorLogAfterLookup_ = false;
  uint32_t countsPaneTick_ = 0;
  std::vector<LookupFailure> failures_;  // of the running look-up, shown when it has ended
  // When the running look-up last heard from the engine (started, or a result came), and whether
  // that tick is known yet (WatchLookup stamps a look-up it sees first).
  uint32_t lastHeard_ = 0;
  bool heardKnown_ = false;
};
