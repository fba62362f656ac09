// The Details pane's rows without a window: one row per shown record with its cell texts, the
// caret and the selection as clicks, keys and commands change them, sorting, removal, and what
// the entry editor is told of the selection.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "dictworkbench/base/cached_entry_ref.h"

struct DetailsRow {
  bool selected = false;
  CachedEntryRef entry;
  std::vector<std::u16string> cells;  // one per column shown in the header, in header order
};

// What the rows tell the workbench around them.
class DetailsRowHost {
 public:
  virtual ~DetailsRowHost() = default;
  // True while the entry editor holds a new entry that was never saved.
  virtual bool EditorHoldsNewEntry() = 0;
  // The records the entry editor is to show: none, one, or the first two of a larger selection
  // (enough for the editor to know that more than one is selected).
  virtual void ShowEntriesInEditor(const std::vector<CachedEntryRef>& records) = 0;
};

// The cell texts of one record for the columns shown.
using DetailsCellMaker = std::function<std::vector<std::u16string>(const CachedEntryRef&)>;

// The modifier bits of a click or key.
inline constexpr int kDetailsShift = 4;
inline constexpr int kDetailsControl = 8;

class DetailsRowModel {
 public:
  explicit DetailsRowModel(DetailsRowHost& host);

  // Shows a new list of records. With records and no unsaved new entry in the editor, row 0 is
  // clicked (the editor shows it); otherwise the caret and the selection are cleared first and
  // the rows come unselected.
  void SetEntries(const std::vector<CachedEntryRef>& entries, const DetailsCellMaker& cells);
  // Rebuilds every row from the records last given, unselected, after the columns changed.
  void RebuildRows(const DetailsCellMaker& cells);
  // Computes again the cells of the rows that hold `record`; answers those rows.
  std::vector<size_t> RefreshEntry(const CachedEntryRef& record, const DetailsCellMaker& cells);

  size_t RowCount() const { return rows_.size(); }
  const DetailsRow& Row(size_t row) const { return rows_[row]; }
  const std::vector<CachedEntryRef>& ShownEntries() const { return shownEntries_; }
  int SelectedCount() const { return selectedCount_; }
  int Caret() const { return caret_; }
  int LastRow() const { return static_cast<int>(rows_.size()) - 1; }
  // Moves the caret alone (-1: none; a row beyond the last is ignored).
  void SetCaret(int row);

  // A click on `row` (-1: none) with the modifier bits: the caret moves there; Ctrl toggles the
  // row, Shift selects from the anchor to it, a plain click selects it alone. A plain click on a
  // row already selected while a mouse button is still down may start a drag: the selection stays
  // until EndPress decides. The editor is told of the selection.
  void ClickRow(int row, int previousCaret, int flags, bool buttonDown);
  // The button went up after such a press: without a drag and within the click time only the
  // pressed row stays selected; otherwise the selection is kept.
  void EndPress(bool dragged, bool withinClickTime);
  bool PressPending() const { return pendingRow_ >= 0; }

  void SelectAll(bool select);
  // Sorts all rows by the text of one cell, ascending, without regard to case; the selection
  // travels with the rows, the caret keeps its position. The order of equal texts is not kept.
  void SortByCell(size_t cellIndex);
  // Drops the rows that hold any of `records`; the caret goes to -1.
  void RemoveRecords(const std::vector<CachedEntryRef>& records);

  std::vector<CachedEntryRef> SelectedEntries() const;
  // True when something is selected and every selected record (every record with `testAllRows`)
  // lies in a dictionary that may be changed.
  bool SelectionIsModifiable(bool testAllRows) const;

  // Navigation: a plain click on the first, previous, next or last row.
  void GoToFirst();
  void GoToPrevious();
  void GoToNext();
  void GoToLast();
  bool CanGoToFirst() const { return caret_ != 0 && !rows_.empty(); }
  bool IsAtFirst() const { return caret_ == 0; }
  bool CanGoToPrevious() const { return caret_ != 0 && caret_ != -1; }
  bool CanGoToNext() const { return caret_ != LastRow() && caret_ != -1; }
  bool CanGoToLast() const { return caret_ != LastRow(); }
  bool IsAtLast() const { return caret_ == LastRow() && !rows_.empty(); }

  // Return and Execute (with Shift or Ctrl only), Up and Down, as Windows key codes; false for
  // other keys.
  bool KeyDown(int key, int flags);

 private:
  void MakeRows(const DetailsCellMaker& cells);
  void SetSelected(size_t row, bool selected);
  void DeselectAll();
  void TellEditor();

  DetailsRowHost& host_;
  std::vector<CachedEntryRef> shownEntries_;
  std::vector<DetailsRow> rows_;
  int selectedCount_ = 0;
  int caret_ = -1;
  int pendingRow_ = -1;
};
