// The column preferences of a pane with a header strip.
#include "dictworkbench/panes/header_columns.h"

#include <algorithm>

// `shown` is preset to the default, which stands when the file has no value for the column.
bool HeaderColumnSet::IsColumnShown(int column) {
  bool shown = true;
  GetPrefFile().GetBoolValue(ValueName(column, GetShownSuffix()).c_str(), shown);
  return shown;
}

int HeaderColumnSet::GetColumnWidth(int column) {
  DWORD width = kDefaultColumnWidth;
  // The clamp works on the unsigned value before the cast: a stored 0xFFFFFFFF becomes 5000,
  // whereas cast first it would be -1.
  GetPrefFile().GetDWORDValue(ValueName(column, GetWidthSuffix()).c_str(), width);
  // Stored values come from outside: kept within what a header item can be.
  return static_cast<int>(std::clamp<DWORD>(width, kMinColumnWidth, kMaxColumnWidth));
}

void HeaderColumnSet::SetColumnShown(int column, bool shown) {
  GetPrefFile().SetBoolValue(ValueName(column, GetShownSuffix()).c_str(), shown);
}

void HeaderColumnSet::SetColumnWidth(int column, int width) {
  GetPrefFile().SetDWORDValue(ValueName(column, GetWidthSuffix()).c_str(), static_cast<DWORD>(width));
}

std::vector<HeaderItem> HeaderColumnSet::ShownItems() {
  DWORD stored = 0;
  // The first column's Shown value alone tells whether defaults were ever written. They must be in
  // place before the loop, because IsColumnShown takes an absent value as shown and would show
  // every column.
  if (!GetPrefFile().GetDWORDValue(ValueName(GetFirstColumn(), GetShownSuffix()).c_str(), stored))
    WriteDefaultColumnPrefs();
  std::vector<HeaderItem> items;
  for (int column = GetFirstColumn(); column <= GetLastColumn(); ++column)
    if (IsColumnShown(column))
      items.push_back({column, GetColumnWidth(column), ShowsTitle(column) ? GetColumnTitle(column) : u""});
  return items;
}

void HeaderColumnSet::SaveItemWidths(const std::vector<HeaderItem>& items) {
  // Hidden columns have no item here, so their stored widths stay as they were.
  for (const HeaderItem& item : items) SetColumnWidth(item.column, item.width);
}

bool HeaderColumnSet::ToggleColumnCommand(int command) {
  // Command 5203 gives column 2.
  const int column = command - kFirstColumnCommand;
  if (command > kLastColumnCommand || column < GetFirstColumn() || column > GetLastColumn()) return false;
  SetColumnShown(column, !IsColumnShown(column));
  return true;
}

// `rest` is what remains of x after each item. With widths 50 and 30 from left 0, x = 50 leaves 0
// and gives item 0, while x = 51 leaves 1, then -29, and gives item 1 with extent 50 to 80. Past
// the last item `itemLeft` has already moved, so both extents count only when the result is not
// -1.
int HitTestHeaderItems(const std::vector<int>& widths, int x, int left, int right, int& itemLeft, int& itemRight) {
  if (x < left || x > right) return -1;
  int rest = x - left;
  itemLeft = left;
  for (size_t position = 0; position < widths.size(); ++position) {
    rest -= widths[position];
    if (rest < 1) {
      itemRight = itemLeft + widths[position];
      return static_cast<int>(position);
    }
    itemLeft += widths[position];
  }
  return -1;
}
