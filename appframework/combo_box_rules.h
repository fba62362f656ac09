// The combo box's rules that need no window: its items and current selection, the dropped list's
// height and place, and the width that fits its contents.
#pragma once

#include <optional>
#include <string>
#include <vector>

class ComboBoxItems {
 public:
  void AppendItem(std::u16string text) { items_.push_back(std::move(text)); }
  int GetCount() const { return static_cast<int>(items_.size()); }
  // The item's text; empty for -1 or an index out of range.
  std::u16string GetItemText(int index) const;
  int GetCurSel() const { return current_; }
  // The first index from `start` whose item equals the text exactly, else -1.
  int FindStringExact(int start, const std::u16string& text) const;

  // Selects: -1 (or an index at or beyond the count) empties the text, -2 keeps the text, an item
  // puts its text in the field (all of it selected). Answers the field's new text, or nothing
  // when the text stays (also when the selection does not change).
  std::optional<std::u16string> SetCurSel(int index);
  // SetCurSel, answering through `notify` whether the parent is to hear CBN_SELCHANGE: not
  // when the selection is unchanged, unless notifyUnchangedSelection is set. -2 never equals the
  // current selection, so Enter notifies every time.
  std::optional<std::u16string> SetCurSelAndNotify(int index, bool& notify);
  // The field's text changed (typing): the selection follows the item it equals, without a
  // selection notification.
  void TextChanged(const std::u16string& text) { current_ = FindStringExact(0, text); }

  bool notifyUnchangedSelection = false;

 private:
  std::vector<std::u16string> items_;
  int current_ = -1;
};

struct DroppedList {
  int top = 0;
  int height = 0;
  bool scrollBar = false;
};
// The dropped list below a box whose bottom is `boxBottom`: item count × item height + 5, at most
// 200 with a scroll bar from 200 on; with `overBox`, moved up so that the current item lies over
// the box.
DroppedList DropListPlace(int itemCount, int itemHeight, int boxBottom, bool overBox, int currentItem);

// The width that fits the text and the widest item (at least 20, plus 26 for the frame and the
// arrow), limited to a positive maximum.
int FitComboWidth(int textWidth, const std::vector<int>& itemWidths, int maxWidth);

// The point size of the box's text: at most 9.
inline int ComboPointSize(int languagePoints) { return languagePoints >= 9 ? 9 : languagePoints; }
