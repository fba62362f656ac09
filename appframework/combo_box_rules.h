// The combo box's rules that need no window: its items and current selection, the dropped list's
// height and place, and the width that fits its contents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/resource_table.h"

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

  // The workbench's list operations. Removes the items from `index` on (nothing when it is not
  // below the count); a selection among them becomes -1, the text stays.
  void RemoveItemsFrom(int index);
  // Puts the text first unless an item equals it already (then nothing changes, the selection
  // included), then keeps the first `maxCount` items (-1: all).
  void AddToHistory(const std::u16string& text, int maxCount);
  void RemoveAllItems() {
    items_.clear();
    current_ = -1;
  }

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

// The dropped list's rectangle (screen coordinates): the box's left, `width` wide, top and height
// as `place` gives them; shrunk and moved into the work area, then, when `topLevel` is given, into
// that window's rectangle too.
RECT DroppedListRect(const RECT& box, int width, const DroppedList& place, const RECT& workArea, const RECT* topLevel);

// The width that fits the text and the widest item (at least 20, plus 26 for the frame and the
// arrow), limited to a positive maximum.
int FitComboWidth(int textWidth, const std::vector<int>& itemWidths, int maxWidth);

// The style bits of the combo-box kinds (1 simple, 2 drop-down, 3 drop-down list).
constexpr long kComboKindBits = 0x0003;
// Whether the text field is read-only: in a box of a combo-box kind whose text is not editable,
// and in a disabled box.
inline bool ComboFieldReadOnly(long style, bool editableText, bool enabled) {
  return ((style & kComboKindBits) != 0 && !editableText) || !enabled;
}

// What fills the text field's background: its own colour while it is editable in an enabled box;
// white while it is read-only; the scroll bar's colour while the box is disabled.
enum class ComboFieldFill { kOwn, kWhite, kScrollBar };
inline ComboFieldFill ComboFieldBackground(bool readOnly, bool boxEnabled) {
  if (!boxEnabled) return ComboFieldFill::kScrollBar;
  return readOnly ? ComboFieldFill::kWhite : ComboFieldFill::kOwn;
}

// The point size of the box's text: at most 9.
inline int ComboPointSize(int languagePoints) { return languagePoints >= 9 ? 9 : languagePoints; }

// The places of the children in a box `width` pixels wide (client coordinates): the text field
// at (2, 2)–(width − 18, 22), the arrow button at (width − 18, 2)–(width − 2, 22).
RECT ComboTextFieldRect(int width);
// The text field as the box shows it: a disabled box fills its field only down to 19 pixels below
// the top of the field's row, so the field is cut there and the box's face shows beneath it.
RECT ComboShownTextFieldRect(int width, bool boxEnabled);
RECT ComboButtonRect(int width);

// The arrow button's pictures: resources of type "BITMAP" named "#9991" (enabled: a black arrow
// pointing down on the button face) and "#9994" (disabled: the arrow greyed), XPM texts of
// 16 × 20 pixels, our own drawings.
constexpr int kComboArrowBitmap = 9991;
constexpr int kComboArrowDisabledBitmap = 9994;
void AddComboArrowPictures(zr::ui::ResourceTable& table);

// One line of the box's sunken frame, drawn from (x1, y1) up to, not including, (x2, y2).
struct FrameLine {
  int x1, y1, x2, y2;
  uint32_t rgb;  // 0xRRGGBB
};
constexpr uint32_t kFrameGray = 0x848284;
constexpr uint32_t kFrameWhite = 0xFFFFFF;
constexpr uint32_t kFrameBlack = 0x000000;
constexpr uint32_t kFrameFocusBlue = 0x0000FF;
// The frame of a box of the client size: outer top and left edges grey, outer right and bottom
// edges white, inner top and left edges black; with the focus the white and black edges are blue.
std::vector<FrameLine> ComboFrameLines(int width, int height, bool focused);
