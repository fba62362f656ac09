// The combo box's window-free rules.
#include "appframework/combo_box_rules.h"

#include <algorithm>

namespace {

// Works out the combo box's item state, sizes, pictures and frame as plain data, without needing a
// window. ComboBoxItems keeps the texts and the current index consistent while items are added,
// cut off or selected. For dropping the list, DropListPlace settles height, scroll bar and top
// edge, and DroppedListRect turns that into a rectangle fitted to the screen area. The remaining
// functions share the pixel constants below, so text field, button and total width have to change
// together.
constexpr int kListExtra = 5;
constexpr int kListMaxHeight = 200;
constexpr int kMinTextWidth = 20;
constexpr int kFrameAndArrow = 26;
constexpr int kChildInset = 2;
constexpr int kChildBottom = 22;
constexpr int kDisabledFieldFillHeight = 19;
constexpr int kButtonWidth = 16;

constexpr int kArrowPictureWidth = 16;
constexpr int kArrowPictureHeight = 20;

// A 16 × 20 picture on the button face: a raised edge and an arrow of `arrow`, pointing down,
// with `shadow` below and right of it (the engraved look of a greyed arrow).
std::string ArrowPicture(const char* arrow, const char* shadow) {
  // The XPM header gives width, height, number of colours and characters per pixel. The 6 has to
  // match the colour entries on the next line.
  std::string xpm = std::to_string(kArrowPictureWidth) + " " + std::to_string(kArrowPictureHeight) + " 6 1\n";
  xpm += std::string(". c #D4D0C8\nw c #FFFFFF\ng c #808080\nd c #404040\na c ") + arrow + "\ns c " + shadow + "\n";
  for (int y = 0; y < kArrowPictureHeight; ++y) {
    std::string row(kArrowPictureWidth, '.');
    for (int x = 0; x < kArrowPictureWidth; ++x) {
      // Later tests overwrite earlier ones, so the dark right and bottom edges win at the corners
      // they share with the white edge.
      if (y == 0 || x == 0) row[x] = 'w';
      if (y == kArrowPictureHeight - 2 || x == kArrowPictureWidth - 2) row[x] = 'g';
      if (y == kArrowPictureHeight - 1 || x == kArrowPictureWidth - 1) row[x] = 'd';
    }
    // The arrow: rows 8 to 11 from 7 wide to 1 wide, centred on column 7.
    int half = 11 - y;
    if (half >= 0 && half <= 3) {
      for (int x = 7 - half; x <= 7 + half; ++x) row[x] = 'a';
      if (row[8 + half] == '.') row[8 + half] = 's';
    }
    if (y == 12)
      for (int x = 7; x <= 8; ++x) row[x] = 's';
    xpm += row + "\n";
  }
  return xpm;
}

}  // namespace

std::u16string ComboBoxItems::GetItemText(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return items_[index];
}

int ComboBoxItems::FindStringExact(int start, const std::u16string& text) const {
  // Searches from `start` to the end without wrapping round; the comparison is exact, case
  // included.
  for (int i = std::max(start, 0); i < GetCount(); ++i)
    if (items_[i] == text) return i;
  return -1;
}

std::optional<std::u16string> ComboBoxItems::SetCurSel(int index) {
  // An index past the end means no selection, so it is folded to -1 before the comparison with the
  // current one.
  if (index >= GetCount()) index = -1;
  if (index == current_) return std::nullopt;
  // -2 clears the selection but returns no text, whereas -1 returns an empty text as the new one.
  if (index == -2) {
    current_ = -1;
    return std::nullopt;
  }
  current_ = index;
  return index == -1 ? std::u16string() : items_[index];
}

void ComboBoxItems::RemoveItemsFrom(int index) {
  if (index < 0 || index >= GetCount()) return;
  items_.resize(static_cast<size_t>(index));
  // The current item was among those removed, so its index would point past the end.
  if (current_ >= index) current_ = -1;
}

void ComboBoxItems::AddToHistory(const std::u16string& text, int maxCount) {
  // A text already present keeps its place; it is not moved to the front.
  if (FindStringExact(0, text) >= 0) return;
  items_.insert(items_.begin(), text);
  // The new item pushes the others down by one, so the index moves along to stay on the same text.
  if (current_ >= 0) ++current_;
  // The oldest entries are at the end: a limit of 10 with 11 items removes index 10. -1 means no
  // limit.
  if (maxCount != -1) RemoveItemsFrom(maxCount);
}

std::optional<std::u16string> ComboBoxItems::SetCurSelAndNotify(int index, bool& notify) {
  notify = false;
  // Compared before SetCurSel, which changes the current index. With notifyUnchangedSelection set,
  // `notify` becomes true even though SetCurSel then returns nothing for the same index.
  if (index == current_ && !notifyUnchangedSelection) return std::nullopt;
  notify = true;
  return SetCurSel(index);
}

DroppedList DropListPlace(int itemCount, int itemHeight, int boxBottom, bool overBox, int currentItem) {
  DroppedList list;
  list.height = itemCount * itemHeight + kListExtra;
  // 12 items of 16 pixels need 197 and fit; 13 need 213 and are cut to 200 with a scroll bar.
  // Exactly 200 also gets the bar.
  if (list.height >= kListMaxHeight) {
    list.height = kListMaxHeight;
    list.scrollBar = true;
  }
  list.top = boxBottom;
  // Raises the list so that the current item's row ends at the box's bottom edge, over the box
  // itself. With no current item (-1) it stays below.
  if (overBox) list.top -= itemHeight * (currentItem + 1);
  return list;
}

RECT DroppedListRect(const RECT& box, int width, const DroppedList& place, const RECT& workArea, const RECT* topLevel) {
  RECT rect{box.left, place.top, box.left + width, place.top + place.height};
  zr::ui::FitRectInRect(rect, workArea.left, workArea.top, workArea.right, workArea.bottom);
  // Applied after the work area, so the top-level window has the last word on the position.
  if (topLevel) zr::ui::FitRectInRect(rect, topLevel->left, topLevel->top, topLevel->right, topLevel->bottom);
  return rect;
}

int FitComboWidth(int textWidth, const std::vector<int>& itemWidths, int maxWidth) {
  int width = std::max(textWidth, kMinTextWidth);
  for (int w : itemWidths) width = std::max(width, w);
  // Texts of 50, 80 and 120 pixels give 146. Without a positive maximum the result is at least 46;
  // a maximum is applied last and may go below that.
  width += kFrameAndArrow;
  if (maxWidth > 0 && maxWidth < width) width = maxWidth;
  return width;
}

// The 18 is the button's width plus its inset, so the field ends where ComboButtonRect begins: at
// width 100 the field spans 2 to 82 and the button 82 to 98.
RECT ComboTextFieldRect(int width) { return RECT{kChildInset, kChildInset, width - 18, kChildBottom}; }
RECT ComboShownTextFieldRect(int width, bool boxEnabled) {
  RECT field = ComboTextFieldRect(width);
  // The field is 20 pixels high, so a disabled box loses its last pixel row and ends at 21 instead
  // of 22.
  if (!boxEnabled) field.bottom = std::min<LONG>(field.bottom, field.top + kDisabledFieldFillHeight);
  return field;
}
RECT ComboButtonRect(int width) {
  return RECT{width - kChildInset - kButtonWidth, kChildInset, width - kChildInset, kChildBottom};
}

void AddComboArrowPictures(zr::ui::ResourceTable& table) {
  // The enabled arrow's shadow is the face colour: it is not seen.
  table.Add("BITMAP", zr::ui::NumberedResourceName(kComboArrowBitmap), ArrowPicture("#000000", "#D4D0C8"));
  table.Add("BITMAP", zr::ui::NumberedResourceName(kComboArrowDisabledBitmap), ArrowPicture("#808080", "#FFFFFF"));
}

std::vector<FrameLine> ComboFrameLines(int width, int height, bool focused) {
  const int right = width - 1;
  const int bottom = height - 1;
  // Focus recolours the outer right and bottom and the inner top and left lines; the outer top and
  // left stay gray.
  const uint32_t light = focused ? kFrameFocusBlue : kFrameWhite;
  const uint32_t dark = focused ? kFrameFocusBlue : kFrameBlack;
  return {
      {0, 0, right, 0, kFrameGray},           // outer top
      {0, 0, 0, bottom, kFrameGray},          // outer left
      {right, 0, right, bottom, light},       // outer right
      {0, bottom, right + 1, bottom, light},  // outer bottom, to the corner
      {1, 1, right - 1, 1, dark},             // inner top
      {1, 1, 1, bottom - 1, dark},            // inner left
  };
}
