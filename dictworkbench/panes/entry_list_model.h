// The entry list's content without a window: look-up results grouped under one heading per
// display label, one line per distinct translation, with the three counters, the selection,
// expanding and collapsing, removal, type-ahead and the copied text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictworkbench/base/cached_entry_ref.h"

struct EntryListGroup;

// One row: a heading (it has a group, no records) or an entry line (records, no group). Rows
// move; a group is never copied.
struct EntryListRow {
  std::vector<CachedEntryRef> records;
  bool selected = false;
  std::unique_ptr<EntryListGroup> group;

  bool IsHeading() const { return group != nullptr; }
};

struct EntryListGroup {
  std::u16string label;
  bool expanded = true;
  std::vector<EntryListRow> children;  // the lines while the heading is collapsed
};

// A look-up run to find one entry again: the records that match it arrive selected.
struct LookupMatchObject {
  bool active = false;
  bool skipDetails = false;  // sub-part of speech, gender and dialect are not compared
  CachedEntryRef object;
};

// What the list asks of the main window and the search pane.
class EntryListHost {
 public:
  virtual ~EntryListHost() = default;
  // False while the search pane asks for one particular part of speech.
  virtual bool IsAnyPOSSelected() = 0;
  // The schema's source inflection names of a part of speech, base form first.
  virtual std::vector<std::u16string> SourceInflectionNames(const std::u16string& partOfSpeech) = 0;
  // The selection changed: the main window reads it back at its next idle pass.
  virtual void PostDeferredUpdate() = 0;
  // "LastExpandOrCollapseAll" of the preference file (true when absent), and writing it.
  virtual bool ReadExpandNewGroups() = 0;
  virtual void WriteExpandNewGroups(bool expand) = 0;
};

// The modifier bits of Select, as the mouse and key states give them.
inline constexpr int kSelectShift = 4;
inline constexpr int kSelectControl = 8;

class EntryListModel {
 public:
  explicit EntryListModel(EntryListHost& host);

  // Files one look-up result; false when it was dropped (a "Special" entry while a part of speech
  // is chosen, unless it matches the match object). Results are merged into the rows in one pass
  // when the rows are next looked at, so that a large look-up costs no more than sorting it.
  bool AddLookupResult(const CachedEntryRef& record, const LookupMatchObject& match);
  void ClearRows();
  void BeginLookup();
  void EndLookup();
  bool LookupRunning() const { return lookupRunning_; }

  std::vector<CachedEntryRef> GetSelectedEntries() const;
  // Drops the records (just deleted from their dictionaries) from the selected lines.
  void RemoveEntries(const std::vector<CachedEntryRef>& records);
  void ExpandOrCollapseAll(bool expand, bool onlySelected);
  // Expands or collapses one heading; the caret keeps its row.
  void ToggleGroup(size_t row);
  // Every record of that dictionary gets its default learning counts back, without the engine.
  void ResetCachedWeights(const std::u16string& dictionaryDisplayName);

  size_t GetLineCount() const {
    Rows();
    return lines_;
  }
  size_t GetRecordCount() const { return records_; }
  size_t GetSelectedRecordCount() const { return selectedRecords_; }
  size_t RowCount() const { return Rows().size(); }
  // Whether any row stands in the list yet, without filing the results that wait.
  bool AnyRowFiled() const { return !rows_.empty(); }
  const EntryListRow& Row(size_t row) const;
  // The text a row shows: the heading's label or the line's translation.
  const std::u16string& RowLabel(size_t row) const;

  bool IsRowSelected(size_t row) const { return Row(row).selected; }
  void SetRowSelected(size_t row, bool selected);
  void SelectAll(bool select);
  // Selects exactly the lines that hold one of `records` (their headings with them), the caret on
  // the first of them; every other line loses its selection.
  void SelectRecords(const std::vector<CachedEntryRef>& records);
  // Moves the caret to `row` and selects as a click or key with `modifiers` would; `anchor` is
  // where a Shift range starts when nothing is selected, `downward` picks the range's other end.
  void Select(size_t row, int anchor, int modifiers, bool downward);
  int Caret() const { return caret_; }
  void SetCaret(int row);

  // The navigation commands, and whether they are enabled and checked.
  void GoToFirst();
  void GoToPrevious();
  void GoToNext();
  void GoToLast();
  bool CanGoToFirst() const { return caret_ != 0 && lines_ != 0; }
  bool IsAtFirst() const { return caret_ == 0 && lines_ != 0; }
  bool CanGoToPrevious() const { return caret_ != 0 && caret_ != -1; }
  bool CanGoToNext() const { return caret_ != LastRow() && caret_ != -1; }
  bool CanGoToLast() const { return caret_ != LastRow(); }
  bool IsAtLast() const { return caret_ == LastRow() && lines_ != 0; }

  // A key of the pane (the Windows virtual-key codes), with the rows the pane shows whole for
  // Page Up and Page Down. Returns false for keys the list does not handle (Delete among them:
  // the pane sends the main window's Delete command).
  bool KeyDown(int key, int modifiers, int fullyVisibleRows);
  // Type-ahead: `now` in milliseconds; moves the caret to the first heading not below the text
  // typed within two seconds of each other key.
  void TypeCharacter(char16_t c, uint32_t now);
  const std::u16string& TypedText() const { return typedText_; }

  // The labels of the selected top-level rows, one blank between them; empty when none is.
  std::u16string CopyText() const;

 private:
  bool Matches(const CachedEntryRep& record, const LookupMatchObject& match);
  // A result waiting to be merged, with what was in force when it came.
  struct PendingRecord {
    CachedEntryRef record;
    bool selected;
    bool expand;
  };
  // The rows with every waiting result merged in.
  std::vector<EntryListRow>& Rows() const;
  // Files one waiting result under the heading at `heading`, the last group of `rows`; whether
  // it landed in a selected line.
  bool JoinHeading(std::vector<EntryListRow>& rows, size_t heading, const PendingRecord& pending) const;
  size_t HeadingOf(size_t line) const;
  size_t GroupEnd(size_t heading) const;  // the row after the heading's last top-level line
  void SetLineSelected(EntryListRow& line, bool selected);
  bool IsWholeSelection(size_t row) const;
  int LastRow() const { return static_cast<int>(Rows().size()) - 1; }
  void DeferredUpdate() { host_.PostDeferredUpdate(); }

  EntryListHost& host_;
  mutable std::vector<EntryListRow> rows_;
  mutable std::vector<PendingRecord> pending_;
  mutable size_t lines_ = 0;
  size_t records_ = 0;
  size_t selectedRecords_ = 0;
  int caret_ = -1;
  std::u16string typedText_;
  uint32_t lastKeyTime_ = 0;
  bool selectNewRecords_ = false;
  bool expandNewGroups_ = true;
  bool lookupRunning_ = false;
};
