// Deleting the Details pane's selected user-dictionary entries after the question of dialog 2439,
// and resetting their learning weights.
#pragma once

#include <vector>

#include "dictworkbench/panes/details_row_model.h"
#include "dictworkbench/base/workbench_preferences.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

// What deleting and resetting need of the workbench besides the rows' host.
class DetailsPaneHost : public DetailsRowHost {
 public:
  // The main window's browsing object; null when no engine is open.
  virtual zr::ComPtr<IDispatch> BrowsingObject() = 0;
  // The records were deleted from their dictionaries: the entry list drops them too.
  virtual void EntriesDeleted(const std::vector<CachedEntryRef>& records) = 0;
  // The selected records' learning counts changed: the entry editor reads them again.
  virtual void NotifyLearningCountsChanged() = 0;
};

// The question asked before deleting (dialog 2439 on screen).
class DeleteQuestion {
 public:
  virtual ~DeleteQuestion() = default;
  // True when the user chose Delete. `alwaysCheck` is the state of the dialog's check box then.
  virtual bool Ask(bool& alwaysCheck) = 0;
};

// "CheckBeforeDeletingEntry", as the pane reads it: any value but 0 asks (asks when absent).
bool ChecksBeforeDeleting(LexiscopePrefFile& prefs);
// The dialog's answer: Delete with the box unchecked writes 0; nothing ever writes 1.
void NoteDeleteAnswer(LexiscopePrefFile& prefs, bool deleteChosen, bool alwaysCheck);

// Deletes the selected rows' entries from their user dictionaries, from the bottom up, when the
// selection may be changed and (if the preference asks) the user agrees. The editor is emptied
// first. The rows of the entries deleted are removed and the host told of exactly those, also
// when a deletion fails; the failure (a zr::ComError, E_NOINTERFACE without an editing browsing
// object) is then thrown.
void DeleteSelectedEntries(DetailsRowModel& rows, DetailsPaneHost& host, LexiscopePrefFile& prefs,
                           DeleteQuestion& question);

// Puts the learning counts of every selected record that has learning data back to the engine's
// defaults; answers the rows reset. The editor is told afterwards.
std::vector<size_t> ResetSelectedWeights(DetailsRowModel& rows, DetailsPaneHost& host);
