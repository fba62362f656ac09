// What the main window and its panes know of each other: the panel face commands go to, the
// main window's face the panes call, and the cached record of one shown entry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dictworkbench/open_dictionaries.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

// One shown entry: the engine's result entry and the texts and counts the panes show of it.
struct CachedEntryRep {
  explicit CachedEntryRep(zr::ComPtr<IDispatch> entry) : entry(std::move(entry)) {}

  zr::ComPtr<IDispatch> entry;  // a look-up result or a user-dictionary entry object
  std::u16string title;
  std::u16string secondText;
  std::u16string sourceText;
  std::u16string sourceInflections;
  std::u16string sourcePartOfSpeech;
  std::u16string sourceSubPartOfSpeech;
  std::u16string sourceGender;
  std::u16string sourceDialect;
  std::u16string translationPartOfSpeech;
  std::u16string translationText;
  std::u16string translationInflections;
  std::u16string translationGender;
  std::u16string translationDialect;
  std::u16string dictionaryDisplayName;
  std::u16string semantics;
  std::map<std::u16string, float> learningCounts;
  std::map<std::u16string, float> defaultLearningCounts;
  bool dictionaryModifiable = false;
  int32_t preferredPartOfSpeech = 0;  // -1, 0 or 1
};

// A counted reference to a record; the last one gone releases the entry.
class CachedEntryRef {
 public:
  CachedEntryRef() = default;
  static CachedEntryRef Make(zr::ComPtr<IDispatch> entry) {
    CachedEntryRef ref;
    ref.rep_ = std::make_shared<CachedEntryRep>(std::move(entry));
    return ref;
  }
  CachedEntryRep* operator->() const { return rep_.get(); }
  CachedEntryRep& operator*() const { return *rep_; }
  explicit operator bool() const { return rep_ != nullptr; }
  bool operator==(const CachedEntryRef& other) const { return rep_ == other.rep_; }
  long UseCount() const { return rep_.use_count(); }

 private:
  std::shared_ptr<CachedEntryRep> rep_;
};

// The face of the pane that edit and navigation commands go to (the entry list or the Details
// pane).
class MainWindowPanel {
 public:
  virtual ~MainWindowPanel() = default;
  virtual void PanelActivated() = 0;
  virtual void PanelDeactivated() = 0;
  virtual void SelectAll(bool select) = 0;
  virtual void GoToFirst() = 0;
  virtual bool CanGoToFirst() = 0;
  virtual void GoToPrevious() = 0;
  virtual bool CanGoToPrevious() = 0;
  virtual void GoToNext() = 0;
  virtual bool CanGoToNext() = 0;
  virtual void GoToLast() = 0;
  virtual bool CanGoToLast() = 0;
  virtual void CopySelection() = 0;
  virtual bool HasFocus() = 0;
};

// The main window as its panes call it; panes never call each other.
class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;
  // Drops the shown results; `operation` names what asks, in the editor's save prompt (a cancel
  // there is thrown to the caller before anything changes).
  virtual void ClearResults(const std::string& operation) = 0;
  // Starts a look-up of `text` with the search pane's choices.
  virtual void StartLookup(const std::u16string& text, const std::u16string& lookupOn, const std::u16string& mode,
                           const std::u16string& partOfSpeech) = 0;
  // Shows the records in the entry editor.
  virtual void EditEntries(const std::vector<CachedEntryRef>& records) = 0;
  // Starts a new entry in a user dictionary.
  virtual void PrepareEditorForNewEntry() = 0;
  // The records were deleted from their dictionaries.
  virtual void RemoveEntries(const std::vector<CachedEntryRef>& records) = 0;
  // Opens the entry object in the editor for the dictionary of that mangled name (none: empty).
  virtual void EditEntryObject(IDispatch* entry, const std::u16string& dictionary) = 0;
  // The editor changed the record's entry: its cached fields are read again.
  virtual void RefreshEntry(const CachedEntryRef& record) = 0;
  virtual void NoteSelectionChanged() = 0;
  virtual void SetActivePanel(MainWindowPanel* panel) = 0;
  virtual std::vector<OpenDictionaryInfo> GetDictionaries() = 0;
};
