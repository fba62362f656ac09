// The Dictionaries pane's window-free half: its seven columns and their texts in the three
// interface languages, the rows built from the open-dictionary records with single selection and
// sorting, its context menu 4102 with the rules that enable each item, and the test a drop of
// entries must pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictworkbench/base/open_dictionaries.h"
#include "dictworkbench/base/workbench_menus.h"

inline constexpr int kDictSummaryFirstColumn = 0;
inline constexpr int kDictSummaryLastColumn = 6;
inline constexpr int kDictSummaryUsedColumn = 0;
inline constexpr int kDictSummaryEntriesColumn = 5;
inline constexpr int kDictSummarySizeColumn = 6;
// Column 0 is 18 pixels wide on a fresh profile; the others take the header's default.
inline constexpr int kDictSummaryUsedColumnWidth = 18;

// The commands of menu 4102 that are not the main window's own.
inline constexpr int kCmdBrowseDictionary = 5038;
// Bitmap 203: the tick drawn in the "Used in Search" cell.
inline constexpr int kUsedInSearchBitmap = 203;

// The column's key (its English title); empty outside 0 to 6.
std::string DictSummaryColumnKey(int column);
// The header title in `language` (0 English, 1 Japanese, any other Spanish), UTF-8.
std::string DictSummaryColumnTitle(int column, int language);
std::string DictSummaryPaneTitle(int language);
// The "Used in Search" cell: whether the dictionary is searched, in words.
std::u16string UsedInSearchText(bool used, int language);
// The number with "," before every group of three digits from the right ("-" before a negative).
std::u16string GroupedNumber(int64_t number);
// The cell text of a column for one dictionary.
std::u16string DictSummaryCellText(const OpenDictionaryInfo& info, int column, int language);

struct DictionaryRow {
  bool selected = false;
  OpenDictionaryInfo info;
  std::vector<std::u16string> cells;  // one per shown column, in header order
};

// The rows: rebuilt from scratch with each list of records, one selected at most.
class DictSummaryRows {
 public:
  DictSummaryRows() { rows_.reserve(40); }
  // One row per record in the records' order, with the texts of `columns` (header order).
  void SetDictionaries(const std::vector<OpenDictionaryInfo>& records, const std::vector<int>& columns, int language);
  void ClearRows();
  size_t RowCount() const { return rows_.size(); }
  const DictionaryRow& Row(size_t index) const { return rows_[index]; }
  int SelectedCount() const { return selectedCount_; }
  std::vector<DictionaryRow> GetSelectedRows() const;
  void SelectAllRows(bool select);
  void SetRowSelected(size_t row, bool select);
  // A click: the row alone selected and the caret on it; -1 deselects every row.
  void SelectOnly(int row);
  int Caret() const { return caret_; }
  void SetCaret(int row) { caret_ = row; }
  // Sorts ascending by the cell at header position `position`, showing column `column`: the
  // entry count and file size by the number their digits make, other columns ignoring case.
  void SortByCell(size_t position, int column);

 private:
  std::vector<DictionaryRow> rows_;
  int selectedCount_ = 0;
  int caret_ = -1;
};

// The digits of the text, in order, read as one decimal number ("1,000KB" is 1000).
uint64_t DigitsValue(const std::u16string& text);

// What the items of menu 4102 look at when it opens.
struct DictSummaryMenuState {
  int selectedRows = 0;
  bool selectedModifiable = false;
  bool canOpenAndClose = false;  // the program's own window, which opens and closes dictionaries
  int openDictionaries = 0;
  bool clipboardHasEntries = false;
  bool customSearchEnabled = false;
};
// Menu 4102: one pop-up in `language`, headed by the empty item 7777.
MenuItem DictSummaryContextMenu(int language);
// Whether the item `command` of menu 4102 is enabled in `state`.
bool DictSummaryCommandEnabled(int command, const DictSummaryMenuState& state);

// Whether entries may be dropped on the row: a modifiable user dictionary.
bool AcceptsEntryDrop(const OpenDictionaryInfo& info);
