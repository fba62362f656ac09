// The Dictionaries pane's columns, texts, rows, menu and drop test.
#include "dictworkbench/panes/dictionary_summary.h"

#include <algorithm>

#include "platform/kernel/code_pages.h"

namespace {

// Turns open-dictionary records into rows of display texts and answers what the menu and a drop
// may do with them. SetDictionaries passes each record through DictSummaryCellText once per shown
// column; SortByCell later works on those finished texts, so grouped numbers have to be read back
// by DigitsValue. The rows, the selection count and the caret are the shared state, and ClearRows
// resets all three. The menu's items come from a table, while their enabling is decided separately
// by command number.
struct Triple {
  const char* english;
  const char* japanese;
  const char* spanish;
  const char* Pick(int language) const { return language == 0 ? english : language == 1 ? japanese : spanish; }
};

// Indexed by column number. The English text doubles as the column's key, so rewording it changes
// the key as well.
constexpr Triple kColumnTitles[] = {
    {"Used in Search", "検索使用", "Utilizado en la búsqueda"},
    {"Name", "名前", "Nombre"},
    {"Location", "場所", "Ubicación"},
    {"Type", "タイプ", "Clase"},
    {"Modifiable", "変更可否", "Modificable"},
    {"# Entries", "エントリ数", "Núm. de entradas"},
    {"File Size", "ファイルサイズ", "Tamaño del archivo"},
};

// Indexed by the numeric value of info.kind, so the order must follow DictionaryKind; the blank
// last row also serves values outside 0 to 4.
constexpr Triple kKindNames[] = {
    {"System Dictionary", "システム辞書", "Diccionario del sistema"},
    {"User Dictionary", "ユーザ辞書", "Diccionario de usuario"},
    {"Technical Dictionary", "専門辞書", "Diccionario técnico"},
    {"TMA", "事例ファイル", "AMT"},
    {"", "", ""},
};

bool ValidColumn(int column) { return column >= kDictSummaryFirstColumn && column <= kDictSummaryLastColumn; }

std::u16string Wide(const char* text) { return zr::Utf8ToUtf16(text); }

// Folds A to Z alone: "É" and "é" stay different when sorting.
char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool LessIgnoringCase(const std::u16string& a, const std::u16string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

struct MenuRow {
  int command;
  Triple text;
};

const MenuRow kMenuRows[] = {
    {kCmdContextHead, {"", "", ""}},
    {kCmdOpen, {"&Open...", "開く(&O)...", "&Abrir..."}},
    {kCmdDelete, {"&Remove Dictionary", "辞書を閉じる(&R)", "&Eliminar diccionario"}},
    {kCmdBrowseDictionary, {"&Browse Dictionary", "新しいウィンドウで開く(&B)", "E&xaminar diccionario"}},
    {0, {"", "", ""}},
    {kCmdFirstImportInto, {"&Import Entries...", "エントリの読み込み(&I)...", "&Importar entradas..."}},
    {kCmdPaste, {"&Paste Entries", "エントリの貼り付け(&P)", "&Pegar entradas"}},
    {0, {"", "", ""}},
    {kCmdFirstResetWeights, {"Reset All &Weights", "全てのウエイトをリセット(&W)", "Restaurar &todos los pesos"}},
    {0, {"", "", ""}},
    {kCmdOptions, {"&Dictionaries Pane Options...", "辞書ウィンドウ環境設定(&D)", "Opciones del panel &Diccionarios"}},
    {kCmdCustomSearch,
     {"&Custom search dictionaries...", "検索対象とする辞書(&C)...", "Di&ccionarios de búsqueda personalizada..."}},
};

}  // namespace

std::string DictSummaryColumnKey(int column) { return ValidColumn(column) ? kColumnTitles[column].english : ""; }

std::string DictSummaryColumnTitle(int column, int language) {
  return ValidColumn(column) ? kColumnTitles[column].Pick(language) : "";
}

std::string DictSummaryPaneTitle(int language) {
  return Triple{"Dictionaries Pane", "辞書ウィンドウ", "Panel Diccionarios"}.Pick(language);
}

std::u16string UsedInSearchText(bool used, int language) {
  return Wide(used ? Triple{"Used in search", "検索に使用", "Utilizado en la búsqueda"}.Pick(language)
                   : Triple{"Not used in search", "検索に不使用", "No utilizado en la búsqueda"}.Pick(language));
}

std::u16string GroupedNumber(int64_t number) {
  // Negating the smallest int64_t would overflow, so 1 is added first and put back in unsigned
  // arithmetic, which gives 9223372036854775808.
  const uint64_t magnitude = number < 0 ? static_cast<uint64_t>(-(number + 1)) + 1 : static_cast<uint64_t>(number);
  const std::string digits = std::to_string(magnitude);
  std::u16string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // 1234567 gets one at i = 1 (6 left) and one at i = 4 (3 left), giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += u',';
    text += static_cast<char16_t>(digits[i]);
  }
  return number < 0 ? u"-" + text : text;
}

std::u16string DictSummaryCellText(const OpenDictionaryInfo& info, int column, int language) {
  switch (column) {
    case 0: return UsedInSearchText(info.browsed, language);
    case 1: return info.displayName;
    case 2: return info.path;
    case 3: {
      const int kind = static_cast<int>(info.kind);
      return Wide(kKindNames[kind >= 0 && kind <= 4 ? kind : 4].Pick(language));
    }
    case 4:
      return Wide(info.modifiable ? Triple{"Modifiable", "変更可", "Modificable"}.Pick(language)
                                  : Triple{"Read only", "変更不可", "de sólo lectura"}.Pick(language));
    case 5: return GroupedNumber(info.entryCount);
    // Whole kilobytes plus one: an empty file shows 1KB, 1,023 bytes also 1KB, and 1,024 bytes
    // 2KB.
    case 6: return GroupedNumber(static_cast<int64_t>(info.fileSize) / 1024 + 1) + u"KB";
    default: return {};
  }
}

void DictSummaryRows::SetDictionaries(const std::vector<OpenDictionaryInfo>& records, const std::vector<int>& columns,
                                      int language) {
  // Selection and caret belong to the old rows and do not carry over to a record that is listed
  // again.
  ClearRows();
  for (const OpenDictionaryInfo& record : records) {
    DictionaryRow row;
    row.info = record;
    for (int column : columns) row.cells.push_back(DictSummaryCellText(record, column, language));
    rows_.push_back(std::move(row));
  }
}

void DictSummaryRows::ClearRows() {
  rows_.clear();
  selectedCount_ = 0;
  caret_ = -1;
}

std::vector<DictionaryRow> DictSummaryRows::GetSelectedRows() const {
  std::vector<DictionaryRow> selected;
  for (const DictionaryRow& row : rows_)
    if (row.selected) selected.push_back(row);
  return selected;
}

void DictSummaryRows::SelectAllRows(bool select) {
  for (DictionaryRow& row : rows_) row.selected = select;
  selectedCount_ = select ? static_cast<int>(rows_.size()) : 0;
}

void DictSummaryRows::SetRowSelected(size_t row, bool select) {
  if (row >= rows_.size() || rows_[row].selected == select) return;
  rows_[row].selected = select;
  selectedCount_ += select ? 1 : -1;
}

// The other rows are cleared even when the row is out of range; the caret then stays where it was.
void DictSummaryRows::SelectOnly(int row) {
  SelectAllRows(false);
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  SetRowSelected(static_cast<size_t>(row), true);
  caret_ = row;
}

// Characters other than 0 to 9 are skipped, and a text without digits gives 0. The limit
// (UINT64_MAX - 9) / 10 leaves room for whichever digit follows; a saturated value lies above it
// and so stays saturated.
uint64_t DigitsValue(const std::u16string& text) {
  uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') continue;
    // Cell texts hold at most 64-bit numbers; more digits than that saturate.
    value = value > (UINT64_MAX - 9) / 10 ? UINT64_MAX : value * 10 + static_cast<uint64_t>(c - u'0');
  }
  return value;
}

void DictSummaryRows::SortByCell(size_t position, int column) {
  // As text "1,000" would sort before "9"; as numbers 9 comes first. The column chooses the
  // comparison and the position chooses the cell, because the two differ once columns are hidden
  // or moved.
  const bool numeric = column == kDictSummaryEntriesColumn || column == kDictSummarySizeColumn;
  auto cell = [position](const DictionaryRow& row) -> const std::u16string& {
    static const std::u16string kNone;
    return position < row.cells.size() ? row.cells[position] : kNone;
  };
  // Stable, so rows with equal cells keep their order from an earlier sort.
  std::stable_sort(rows_.begin(), rows_.end(), [&](const DictionaryRow& a, const DictionaryRow& b) {
    if (numeric) return DigitsValue(cell(a)) < DigitsValue(cell(b));
    return LessIgnoringCase(cell(a), cell(b));
  });
  // Row numbers have changed, so the caret goes to the first selected row, or to -1 when none is
  // selected.
  caret_ = -1;
  for (size_t i = 0; i < rows_.size() && caret_ < 0; ++i)
    if (rows_[i].selected) caret_ = static_cast<int>(i);
}

MenuItem DictSummaryContextMenu(int language) {
  MenuItem menu;
  menu.isPopup = true;
  for (const MenuRow& row : kMenuRows) {
    MenuItem item;
    item.command = row.command;
    item.text = row.text.Pick(language);
    menu.popup.push_back(item);
  }
  return menu;
}

bool DictSummaryCommandEnabled(int command, const DictSummaryMenuState& state) {
  const bool one = state.selectedRows == 1;
  switch (command) {
    case kCmdOpen: return state.canOpenAndClose;
    case kCmdDelete: return one && state.canOpenAndClose;
    // Needs another open dictionary besides the selected one.
    case kCmdBrowseDictionary: return one && state.canOpenAndClose && state.openDictionaries > 1;
    case kCmdFirstImportInto: return one && state.selectedModifiable;
    case kCmdPaste: return one && state.selectedModifiable && state.clipboardHasEntries;
    case kCmdFirstResetWeights: return one;
    case kCmdOptions: return true;
    case kCmdCustomSearch: return state.customSearchEnabled;
    // The menu's head item and its separators end here too.
    default: return false;
  }
}

bool AcceptsEntryDrop(const OpenDictionaryInfo& info) { return info.kind == DictionaryKind::User && info.modifiable; }
