// What the main window and its panes know of each other: the panel face commands go to, the
// main window's face the panes call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dictworkbench/base/open_dictionaries.h"
#include "dictworkbench/base/cached_entry_ref.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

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
  // The Delete command, as the Delete key of a pane gives it; a failure is told to the user.
  virtual void OnEditClear() = 0;
  virtual void SetActivePanel(MainWindowPanel* panel) = 0;
  virtual std::vector<OpenDictionaryInfo> GetDictionaries() = 0;
};
