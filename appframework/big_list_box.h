// The big list box without its window: items of any number whose texts a derived class serves
// one at a time, single-line (all of one height) or word-wrapped (each as high as its text), the
// rows laid out from the top item, the caret and the selected item, scrolling (also line by line
// through an item taller than the window), the keyboard and clicks. The window it lives in
// supplies its size, measures texts and redraws; a test supplies them without a display.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/geometry.h"

class MFCBigListBox;

// Hears of a chosen item (click, double-click, Enter). By default the item becomes the list's
// caret and selected item, redrawn at once, and is scrolled into view.
class MFCBigListBoxOwner {
 public:
  virtual ~MFCBigListBoxOwner() = default;
  virtual void ItemChosen(MFCBigListBox& list, int index);
};

// What the scroll bar asks for.
enum class BigListScroll { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kTop, kBottom, kEnd };

// Keys the list handles.
enum class BigListKey { kEnter, kExecute, kUp, kDown, kOther };

// One row as it is to be painted: the item's text in `textRect` (the row inset by 2 pixels and
// moved up by the offset in a tall item), a focus frame over `rect` for a caret that is not
// selected, the whole row inverted for the selected item.
struct BigListRow {
  int index = -1;
  std::u16string text;
  RECT rect;
  RECT textRect;
  bool wrap = false;
  bool caretFrame = false;
  bool inverted = false;
};

class MFCBigListBox {
 public:
  // A null owner stands for the default owner.
  explicit MFCBigListBox(MFCBigListBoxOwner* owner);
  virtual ~MFCBigListBox() = default;
  MFCBigListBox(const MFCBigListBox&) = delete;
  MFCBigListBox& operator=(const MFCBigListBox&) = delete;

  virtual std::u16string GetItemText(int index) = 0;
  // Empties `texts` and appends the texts of the items from `first` to `last` inclusive; indexes
  // outside the items have no text, so the range is cut to them.
  virtual void GetItemTexts(std::vector<std::u16string>& texts, int first, int last);
  virtual void SyncSelectedWithCaret() { selected_ = caret_; }
  virtual void SetSingleLineItems(bool single) { single_ = single; }
  virtual void SetOwner(MFCBigListBoxOwner* owner) { owner_ = owner ? owner : &defaultOwner_; }
  // Passes the item under the point to the owner (nothing where there is none); the list takes
  // the focus first. A double click does the same.
  virtual void ClickAt(int x, int y, int unused, bool doubleClick);
  // Lays the rows out anew for the window's size and the item count and sets the scroll bar.
  virtual void Recalculate(bool erase);
  virtual int ItemFromPoint(int x, int y);
  // The height of the text laid out in `width` pixels (one line unless wrapping).
  virtual int MeasureItemText(const std::u16string& text, int width, bool wrap) = 0;

  // A count that differs from the current one lays the list out anew; a negative count is 0.
  void SetItemCount(int count);
  int GetItemCount() const { return count_; }
  // Moves the caret (and with `alsoSelect` the selection) to the index, -1 for none; the rows
  // it leaves and enters are redrawn at once with `redrawNow`, else when the window next paints.
  void SetCaretItem(int index, bool redrawNow, bool alsoSelect);
  int GetCaretItem() const { return caret_; }
  int GetSelectedItem() const { return selected_; }
  int GetTopItem() const { return top_; }
  bool IsSingleLine() const { return single_; }
  bool InTallItem() const { return tall_; }
  int OffsetInTallItem() const { return tallOffset_; }
  // Makes `top` the first item shown (kept within the items); answers the fully visible count.
  int ScrollTo(int top);
  void MakeItemVisible(int index);
  void MakeCaretVisible();
  // Item height: the measured text + 4 (single-line items all measure "W"); 0 past the items.
  int GetItemHeight(int index);
  // The row of a laid-out item that starts inside the window, else an empty rectangle.
  RECT GetItemRect(int index);
  // How many rows fit wholly (a first item taller than the window counts as one).
  int GetFullyVisibleCount();
  int GetLineHeight();

  void OnScroll(BigListScroll request, int trackPosition);
  // False for keys the list leaves to the window's default handling.
  bool OnKey(BigListKey key);
  // The rows to paint, top down.
  std::vector<BigListRow> RowsToPaint();
  // How the item at `index` with the text is painted in the row `rect`.
  BigListRow RowOf(int index, std::u16string text, const RECT& rect) const;

 protected:
  // The window: whether it exists yet, its client size, redrawing and the scroll bar.
  virtual bool WindowExists() const = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Redraws a row (an empty rectangle: nothing) at once or at the next paint.
  virtual void RedrawRect(const RECT& rect, bool now) = 0;
  virtual void InvalidateAll(bool erase) = 0;
  virtual void RepaintNow() = 0;
  virtual void SetScrollBar(int range, int page, int position) = 0;
  virtual void TakeFocus() = 0;

 private:
  const std::vector<int>& Offsets();
  // Offsets from the top item for the given heights of the laid-out items.
  std::vector<int> OffsetsFromHeights(const std::vector<int>& heights);
  void UpdateScrollBar();
  void SetTallIfTaller(int index);

  MFCBigListBoxOwner defaultOwner_;
  bool single_ = true;
  MFCBigListBoxOwner* owner_;
  int caret_ = -1;
  int selected_ = -1;
  int top_ = 0;
  int slots_ = 0;
  // offsets[k]: the height of the first k laid-out rows; 32-bit, so that tall rows cannot wrap.
  std::vector<int> offsets_;
  int count_ = 0;
  bool tall_ = false;
  int tallOffset_ = 0;
};
