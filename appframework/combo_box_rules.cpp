// The combo box's window-free rules.
#include "appframework/combo_box_rules.h"

#include <algorithm>

namespace {

constexpr int kListExtra = 5;
constexpr int kListMaxHeight = 200;
constexpr int kMinTextWidth = 20;
constexpr int kFrameAndArrow = 26;

}  // namespace

std::u16string ComboBoxItems::GetItemText(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return items_[index];
}

int ComboBoxItems::FindStringExact(int start, const std::u16string& text) const {
  for (int i = std::max(start, 0); i < GetCount(); ++i)
    if (items_[i] == text) return i;
  return -1;
}

std::optional<std::u16string> ComboBoxItems::SetCurSel(int index) {
  if (index >= GetCount()) index = -1;
  if (index == current_) return std::nullopt;
  if (index == -2) {
    current_ = -1;
    return std::nullopt;
  }
  current_ = index;
  return index == -1 ? std::u16string() : items_[index];
}

std::optional<std::u16string> ComboBoxItems::SetCurSelAndNotify(int index, bool& notify) {
  notify = false;
  if (index == current_ && !notifyUnchangedSelection) return std::nullopt;
  notify = true;
  return SetCurSel(index);
}

DroppedList DropListPlace(int itemCount, int itemHeight, int boxBottom, bool overBox, int currentItem) {
  DroppedList list;
  list.height = itemCount * itemHeight + kListExtra;
  if (list.height >= kListMaxHeight) {
    list.height = kListMaxHeight;
    list.scrollBar = true;
  }
  list.top = boxBottom;
  if (overBox) list.top -= itemHeight * (currentItem + 1);
  return list;
}

int FitComboWidth(int textWidth, const std::vector<int>& itemWidths, int maxWidth) {
  int width = std::max(textWidth, kMinTextWidth);
  for (int w : itemWidths) width = std::max(width, w);
  width += kFrameAndArrow;
  if (maxWidth > 0 && maxWidth < width) width = maxWidth;
  return width;
}
