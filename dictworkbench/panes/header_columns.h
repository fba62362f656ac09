// The columns of a pane shown under a header strip: which are shown and how wide, kept as
// DWORD values named by each column's key and the pane's suffixes in the pane's preference
// file; the items the header shows for them and which item lies under a point.
#pragma once

#include <string>
#include <vector>

#include "client/pref_files.h"

// One header item: the column it shows, its width and its text.
struct HeaderItem {
  int column = 0;
  int width = 0;
  std::u16string title;
  bool operator==(const HeaderItem&) const = default;
};

// What a derived pane supplies about its columns, and what the base decides from it.
class HeaderColumnSet {
 public:
  static constexpr int kDefaultColumnWidth = 100;
  // A header item is never narrower than 8 pixels nor wider than the header window.
  static constexpr int kMinColumnWidth = 8;
  static constexpr int kMaxColumnWidth = 5000;
  // The column menu's commands: kFirstColumnCommand + column number, up to kLastColumnCommand.
  static constexpr int kFirstColumnCommand = 5201;
  static constexpr int kLastColumnCommand = 5299;

  virtual ~HeaderColumnSet() = default;

  // The column's key for the preference names: fixed English words, whatever the language.
  virtual std::string GetColumnKey(int column) = 0;
  // The column's title in the current interface language.
  virtual std::u16string GetColumnTitle(int column) = 0;
  virtual std::string GetShownSuffix() = 0;
  virtual std::string GetWidthSuffix() = 0;
  virtual int GetFirstColumn() = 0;
  // Inclusive.
  virtual int GetLastColumn() = 0;
  virtual RegistryInterface& GetPrefFile() = 0;
  // Writes the pane's first column set (called when the first column's Shown value is absent).
  virtual void WriteDefaultColumnPrefs() = 0;
  // The pane's name, the caption of its column option page.
  virtual std::u16string GetPaneTitle() = 0;
  // False leaves the column's header text empty.
  virtual bool ShowsTitle(int /*column*/) { return true; }

  // Key + Shown suffix; absent means shown.
  bool IsColumnShown(int column);
  // Key + Width suffix; absent means 100; kept within 8 .. 5000.
  int GetColumnWidth(int column);
  void SetColumnShown(int column, bool shown);
  void SetColumnWidth(int column, int width);
  // The header items of the shown columns in column order; first writes the pane's defaults when
  // the first column's Shown value was never stored.
  std::vector<HeaderItem> ShownItems();
  // Writes each item's width under its own column's key.
  void SaveItemWidths(const std::vector<HeaderItem>& items);
  // The column menu's choice `command`: the column's Shown value negated. False for a command
  // outside the pane's columns.
  bool ToggleColumnCommand(int command);

 private:
  std::string ValueName(int column, const std::string& suffix) { return GetColumnKey(column) + suffix; }
};

// The header item under x among items of these widths laid out from `left`, the header ending at
// `right` (both inclusive of x == right): its position, with [itemLeft, itemRight) set to its
// extent; -1 outside the header or beyond the last item.
int HitTestHeaderItems(const std::vector<int>& widths, int x, int left, int right, int& itemLeft, int& itemRight);
