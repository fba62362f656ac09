// The Details pane's rows without a window.
#include "dictworkbench/panes/details_row_model.h"

#include <algorithm>
#include <cwctype>

namespace {

// Keeps the rows made from a list of shown records in step with a caret, a selection count and a
// pending press. Clicks, navigation and the arrow keys go through ClickRow, which moves the caret,
// changes row flags through SetSelected and then reports to the host through TellEditor. A press
// on a row already selected is left open until EndPress settles it. Row numbers are positions in
// rows_, so rebuilding or removing rows drops the pending press.
constexpr int kKeyReturn = 0x0D;
constexpr int kKeyExecute = 0x2B;
constexpr int kKeyUp = 0x26;
constexpr int kKeyDown = 0x28;

char32_t Folded(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c;
  return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

// Gives std::sort the strict ordering it needs: the first differing folded unit decides, and a
// text that is a prefix of the other comes first. "Cat" precedes "catalog", while "CAT" and "cat"
// count as equal.
bool LessIgnoringCase(const std::u16string& a, const std::u16string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char32_t x = Folded(a[i]), y = Folded(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

DetailsRowModel::DetailsRowModel(DetailsRowHost& host) : host_(host) { rows_.reserve(1000); }

void DetailsRowModel::SetEntries(const std::vector<CachedEntryRef>& entries, const DetailsCellMaker& cells) {
  const bool showFirst = !entries.empty() && !host_.EditorHoldsNewEntry();
  // Clearing works on the old rows, before they are replaced; the click on row 0 has to wait until
  // MakeRows has created that row.
  if (!showFirst) ClickRow(-1, caret_, 0, false);
  shownEntries_ = entries;
  MakeRows(cells);
  if (showFirst) ClickRow(0, caret_, 0, false);
}

void DetailsRowModel::RebuildRows(const DetailsCellMaker& cells) { MakeRows(cells); }

// Rows come back in the order of shownEntries_, so an earlier SortByCell order is lost. The caret
// is clamped to the new rows: 7 becomes 2 with three rows and -1 with none.
void DetailsRowModel::MakeRows(const DetailsCellMaker& cells) {
  rows_.clear();
  selectedCount_ = 0;
  pendingRow_ = -1;
  for (const CachedEntryRef& record : shownEntries_) rows_.push_back(DetailsRow{false, record, cells(record)});
  caret_ = std::min(caret_, LastRow());
}

std::vector<size_t> DetailsRowModel::RefreshEntry(const CachedEntryRef& record, const DetailsCellMaker& cells) {
  std::vector<size_t> changed;
  // The same record may fill several rows, so the search goes on after a match; selection and row
  // positions stay as they are.
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!(rows_[i].entry == record)) continue;
    rows_[i].cells = cells(record);
    changed.push_back(i);
  }
  return changed;
}

void DetailsRowModel::SetCaret(int row) {
  if (row >= -1 && row <= LastRow()) caret_ = row;
}

// The early return keeps selectedCount_ equal to the number of set flags when a row is given the
// state it already has. The row must be a valid index.
void DetailsRowModel::SetSelected(size_t row, bool selected) {
  if (rows_[row].selected == selected) return;
  rows_[row].selected = selected;
  selectedCount_ += selected ? 1 : -1;
}

void DetailsRowModel::DeselectAll() {
  for (size_t i = 0; i < rows_.size(); ++i) SetSelected(i, false);
}

void DetailsRowModel::ClickRow(int row, int previousCaret, int flags, bool buttonDown) {
  if (row >= static_cast<int>(rows_.size())) return;
  caret_ = row;
  pendingRow_ = -1;
  if (flags & kDetailsControl) {
    if (row >= 0) SetSelected(row, !rows_[row].selected);
  } else if (flags & kDetailsShift) {
    if (row >= 0) {
      int anchor = previousCaret >= 0 && previousCaret < static_cast<int>(rows_.size()) ? previousCaret : row;
      // An existing selection outranks the previous caret as anchor. With rows 2 to 4 selected, a
      // Shift click on 6 gives 2 to 6 and one on 3 gives 2 to 3; row 0 lies above the first
      // selected row, so the last one, 4, becomes the anchor and 0 to 4 is selected.
      if (selectedCount_ != 0) {
        const auto first = std::find_if(rows_.begin(), rows_.end(), [](const DetailsRow& r) { return r.selected; });
        anchor = static_cast<int>(first - rows_.begin());
        if (row < anchor) {
          const auto last = std::find_if(rows_.rbegin(), rows_.rend(), [](const DetailsRow& r) { return r.selected; });
          anchor = static_cast<int>(rows_.rend() - last) - 1;
        }
      }
      DeselectAll();
      for (int i = std::min(anchor, row); i <= std::max(anchor, row); ++i) SetSelected(i, true);
    }
  } else if (row >= 0 && rows_[row].selected && buttonDown) {
    pendingRow_ = row;  // perhaps the start of a drag: EndPress decides
  } else {
    DeselectAll();
    if (row >= 0) SetSelected(row, true);
  }
  TellEditor();
}

void DetailsRowModel::EndPress(bool dragged, bool withinClickTime) {
  const int row = pendingRow_;
  pendingRow_ = -1;
  if (row < 0 || dragged || !withinClickTime || row >= static_cast<int>(rows_.size())) return;
  DeselectAll();
  SetSelected(row, true);
  TellEditor();
}

void DetailsRowModel::TellEditor() {
  std::vector<CachedEntryRef> shown;
  for (const DetailsRow& row : rows_) {
    if (!row.selected) continue;
    shown.push_back(row.entry);
    if (shown.size() == 2) break;
  }
  // An empty selection must not replace an unsaved new entry in the editor; a selection with rows
  // in it is still reported.
  if (shown.empty() && host_.EditorHoldsNewEntry()) return;
  host_.ShowEntriesInEditor(shown);
}

void DetailsRowModel::SelectAll(bool select) {
  for (size_t i = 0; i < rows_.size(); ++i) SetSelected(i, select);
}

void DetailsRowModel::SortByCell(size_t cellIndex) {
  static const std::u16string kNone;
  auto text = [&](const DetailsRow& row) -> const std::u16string& {
    return cellIndex < row.cells.size() ? row.cells[cellIndex] : kNone;
  };
  std::sort(rows_.begin(), rows_.end(),
            [&](const DetailsRow& a, const DetailsRow& b) { return LessIgnoringCase(text(a), text(b)); });
}

void DetailsRowModel::RemoveRecords(const std::vector<CachedEntryRef>& records) {
  auto gone = [&](const DetailsRow& row) {
    return std::find(records.begin(), records.end(), row.entry) != records.end();
  };
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(), gone), rows_.end());
  // Both lists lose the records; otherwise the next RebuildRows would bring them back from
  // shownEntries_.
  shownEntries_.erase(std::remove_if(shownEntries_.begin(), shownEntries_.end(),
                                     [&](const CachedEntryRef& r) {
                                       return std::find(records.begin(), records.end(), r) != records.end();
                                     }),
                      shownEntries_.end());
  selectedCount_ =
      static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const DetailsRow& r) { return r.selected; }));
  caret_ = -1;
  pendingRow_ = -1;
}

std::vector<CachedEntryRef> DetailsRowModel::SelectedEntries() const {
  std::vector<CachedEntryRef> selected;
  for (const DetailsRow& row : rows_) {
    if (row.selected) selected.push_back(row.entry);
  }
  return selected;
}

bool DetailsRowModel::SelectionIsModifiable(bool testAllRows) const {
  if (selectedCount_ == 0) return false;
  return std::all_of(rows_.begin(), rows_.end(), [&](const DetailsRow& row) {
    return !(testAllRows || row.selected) || row.entry->dictionaryModifiable;
  });
}

void DetailsRowModel::GoToFirst() {
  if (!rows_.empty()) ClickRow(0, caret_, 0, false);
}

void DetailsRowModel::GoToPrevious() {
  if (CanGoToPrevious()) ClickRow(caret_ - 1, caret_, 0, false);
}

void DetailsRowModel::GoToNext() {
  if (CanGoToNext()) ClickRow(caret_ + 1, caret_, 0, false);
}

void DetailsRowModel::GoToLast() {
  if (!rows_.empty()) ClickRow(LastRow(), caret_, 0, false);
}

bool DetailsRowModel::KeyDown(int key, int flags) {
  flags &= kDetailsShift | kDetailsControl;
  switch (key) {
    case kKeyReturn:
    case kKeyExecute:
      // Return alone is consumed without effect; with Ctrl it toggles the caret row.
      if (flags != 0 && caret_ >= 0) ClickRow(caret_, caret_, flags, false);
      return true;
    case kKeyUp:
      if (caret_ > 0) ClickRow(caret_ - 1, caret_, flags, false);
      return true;
    case kKeyDown:
      // From caret -1 this reaches row 0. In an empty list LastRow() is -1 too, so nothing is
      // clicked.
      if (caret_ != LastRow()) ClickRow(caret_ + 1, caret_, flags, false);
      return true;
    default: return false;
  }
}
