// The big list box without its window.
#include "appframework/big_list_box.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps the layout, caret, selection and scroll position of a list whose items are measured only
// when needed. Recalculate settles how many rows are laid out, and Offsets measures them from the
// top item and caches their edges, which hit testing, painting and page size all read. ScrollTo
// moves the top item and either shifts that cache by one row or drops it. Clicks and Enter go to
// the owner, whose default answer comes back through SetCaretItem and MakeCaretVisible. An item
// taller than the window has an extra offset that line scrolling uses up before moving to another
// item.
constexpr int kItemPadding = 4;
constexpr int kTextInset = 2;
constexpr int kSingleLineWidth = 1000000000;
constexpr int kPixelsPerSlot = 10;
constexpr int kShortfallBeforeScrollingBack = 20;

bool IsEmpty(const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

}  // namespace

void MFCBigListBoxOwner::ItemChosen(MFCBigListBox& list, int index) {
  // The caret is set first because MakeCaretVisible works on it. Choosing the item that already is
  // the caret changes nothing here but still scrolls it into view.
  list.SetCaretItem(index, true, true);
  list.MakeCaretVisible();
}

// The fallback owner is a member of this object, which is why the list cannot be copied: a copy's
// pointer would lead into the source. An owner passed in is not owned and has to outlive its use
// here.
MFCBigListBox::MFCBigListBox(MFCBigListBoxOwner* owner) : owner_(owner ? owner : &defaultOwner_) {}

void MFCBigListBox::GetItemTexts(std::vector<std::u16string>& texts, int first, int last) {
  texts.clear();
  for (int index = std::max(first, 0); index <= last && index < count_; ++index) texts.push_back(GetItemText(index));
}

void MFCBigListBox::SetItemCount(int count) {
  count = std::max(count, 0);
  // An unchanged count keeps the cached heights, so when only the texts change the caller has to
  // call Recalculate itself.
  if (count == count_) return;
  count_ = count;
  Recalculate(true);
}

int MFCBigListBox::GetItemHeight(int index) {
  if (!single_ && (index < 0 || index >= count_)) return 0;
  // An empty text is measured as one letter, so every item is at least a line high.
  static const std::u16string kEmptyText = u"W";
  // Single-line items are measured without fetching their texts, so the layout cost does not
  // depend on what the items contain.
  const std::u16string text = single_ ? std::u16string() : GetItemText(index);
  // The wrapping width leaves out the 2-pixel inset on both sides, so it matches the text
  // rectangle RowOf gives.
  const int width = single_ ? kSingleLineWidth : ClientWidth() - kItemPadding;
  return MeasureItemText(text.empty() ? kEmptyText : text, width, !single_) + kItemPadding;
}

int MFCBigListBox::GetLineHeight() {
  // Leaves out the item padding, since this is the step by which the text moves inside a tall
  // item.
  return MeasureItemText(u"HiMom", single_ ? kSingleLineWidth : ClientWidth() - kItemPadding, !single_);
}

std::vector<int> MFCBigListBox::OffsetsFromHeights(const std::vector<int>& heights) {
  // Entry k is the top of row k and entry k + 1 its bottom, hence one more entry than slots. Slots
  // without an item end just past the window: heights 14 and 14 with four slots in a 100-pixel
  // window give 0, 14, 28, 101, 101.
  std::vector<int> offsets(slots_ + 1, 0);
  int total = 0;
  for (int k = 0; k < slots_; ++k) {
    if (k < static_cast<int>(heights.size())) {
      total += heights[k];
      offsets[k + 1] = total;
    } else {
      offsets[k + 1] = ClientHeight() + 1;
    }
  }
  return offsets;
}

const std::vector<int>& MFCBigListBox::Offsets() {
  // Empty means "not measured"; a measured cache has at least one entry even with no slots. Its
  // length depends on slots_, so the cache must be cleared before slots_ changes.
  if (offsets_.empty()) {
    std::vector<int> heights;
    for (int k = 0; k < slots_ && top_ + k < count_; ++k) heights.push_back(GetItemHeight(top_ + k));
    offsets_ = OffsetsFromHeights(heights);
  }
  return offsets_;
}

int MFCBigListBox::GetFullyVisibleCount() {
  const std::vector<int>& offsets = Offsets();
  const int height = ClientHeight();
  // The first edge beyond the window ends the count: edges 0, 40, 80, 120 in 100 pixels give 2. A
  // first item that alone overflows counts as 1, since a page of 0 would stop page scrolling.
  for (int k = 0; k <= slots_; ++k)
    if (offsets[k] > height) return k == 1 && top_ < count_ ? 1 : std::max(k - 1, 0);
  return slots_;
}

RECT MFCBigListBox::GetItemRect(int index) {
  const int i = index - top_;
  // Keeping i below slots_ also keeps the read of offsets[i + 1] inside the vector.
  if (index >= count_ || i < 0 || i >= slots_) return RECT{};
  const std::vector<int>& offsets = Offsets();
  if (offsets[i] >= ClientHeight()) return RECT{};
  return RECT{0, offsets[i], ClientWidth(), offsets[i + 1]};
}

int MFCBigListBox::ItemFromPoint(int x, int y) {
  const int rows = std::min(slots_, count_ - top_);
  for (int i = 0; i < rows; ++i) {
    RECT rect = GetItemRect(top_ + i);
    if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return top_ + i;
  }
  return -1;
}

void MFCBigListBox::UpdateScrollBar() { SetScrollBar(count_, GetFullyVisibleCount() + 1, top_); }

void MFCBigListBox::Recalculate(bool erase) {
  offsets_.clear();
  // Without a window there is no size to lay out for. The count is kept, and the rows wait for a
  // Recalculate once the window exists.
  if (!WindowExists()) return;
  const int height = ClientHeight();
  if (count_ == 0)
    caret_ = -1;
  else if (caret_ >= count_)
    caret_ = count_ - 1;
  // A selection that differed from the caret is given up here.
  selected_ = caret_;
  // Allows for rows as low as 10 pixels: 500 items in a 300-pixel window get 30 slots, 3 items get
  // 3. Slots are not reduced when only the window shrinks; the surplus rows start below its edge
  // and get empty rectangles.
  if (count_ < slots_)
    slots_ = count_;
  else if (slots_ < height / kPixelsPerSlot)
    slots_ = std::min(count_, height / kPixelsPerSlot);
  // Rows left empty below the last item: when the items shown fall well short of the window,
  // one more item comes in from above.
  top_ = std::min(top_, std::max(count_ - 1, 0));
  if (count_ - top_ < slots_) {
    int sum = 0;
    for (int i = top_; i < count_ && sum <= height; ++i) sum += GetItemHeight(i);
    if (sum < height - kShortfallBeforeScrollingBack && top_ > 1) ScrollTo(top_ - 1);
  }
  UpdateScrollBar();
  InvalidateAll(erase);
}

void MFCBigListBox::SetTallIfTaller(int index) {
  // Only ever sets the flag; ScrollTo and SetCaretItem clear it beforehand.
  if (!single_ && GetItemHeight(index) > ClientHeight()) tall_ = true;
}

int MFCBigListBox::ScrollTo(int top) {
  const int page = GetFullyVisibleCount();
  // With 10 items and 3 fitting, a request for 50 becomes 7. The lower bound is applied last, so a
  // list that fits whole stays at 0.
  top = std::max(std::min(top, count_ - page), 0);
  // Returns before the tall-item state is reset, so a request that moves nothing keeps the place
  // inside a tall item.
  if (top == top_) return page;
  tallOffset_ = 0;
  tall_ = false;
  InvalidateAll(true);
  if (!offsets_.empty() && (top == top_ + 1 || top == top_ - 1)) {
    // One item further: the rows still shown keep their measured heights; only the item that
    // comes in is measured.
    std::vector<int> heights;
    // Heights are recovered as differences of neighbouring edges. Stopping at count_ keeps the
    // filler edges from being read as heights.
    for (int k = 0; k < slots_ && top_ + k < count_; ++k) heights.push_back(offsets_[k + 1] - offsets_[k]);
    if (top == top_ + 1) {
      if (!heights.empty()) heights.erase(heights.begin());
      // With 3 slots, moving the top from 4 to 5 keeps the heights of items 5 and 6 and measures
      // item 7, if there is one.
      if (top + static_cast<int>(heights.size()) < count_ && static_cast<int>(heights.size()) < slots_)
        heights.push_back(GetItemHeight(top + static_cast<int>(heights.size())));
    } else {
      heights.insert(heights.begin(), GetItemHeight(top));
      if (static_cast<int>(heights.size()) > slots_) heights.pop_back();
    }
    top_ = top;
    offsets_ = OffsetsFromHeights(heights);
  } else {
    top_ = top;
    offsets_.clear();
  }
  // A word-wrapped item that alone fills the window is scrolled through line by line, as when it
  // becomes the caret.
  if (GetFullyVisibleCount() == 1) SetTallIfTaller(top_);
  UpdateScrollBar();
  return GetFullyVisibleCount();
}

void MFCBigListBox::SetCaretItem(int index, bool redrawNow, bool alsoSelect) {
  if (index == caret_) return;
  if (caret_ != -1) RedrawRect(GetItemRect(caret_), redrawNow);
  caret_ = index;
  // Without alsoSelect the selection stays behind, and RowOf gives the caret a focus frame until
  // the two are brought together.
  if (alsoSelect) selected_ = index;
  tallOffset_ = 0;
  tall_ = false;
  if (index != -1) {
    RedrawRect(GetItemRect(index), redrawNow);
    SetTallIfTaller(index);
  }
}

void MFCBigListBox::MakeItemVisible(int index) {
  RECT rect = GetItemRect(index);
  // An empty rectangle means the row is not laid out or starts below the window, so the item
  // becomes the top one. A row cut off at the bottom needs only one step, and a tall item is left
  // alone because no step would make it fit.
  if (IsEmpty(rect))
    ScrollTo(index);
  else if (rect.bottom > ClientHeight() && !tall_)
    ScrollTo(top_ + 1);
}

void MFCBigListBox::MakeCaretVisible() {
  if (caret_ != -1) MakeItemVisible(caret_);
}

void MFCBigListBox::ClickAt(int x, int y, int, bool) {
  TakeFocus();
  const int index = ItemFromPoint(x, y);
  if (index != -1) owner_->ItemChosen(*this, index);
}

void MFCBigListBox::OnScroll(BigListScroll request, int trackPosition) {
  int step = 0;
  switch (request) {
    case BigListScroll::kLineUp:
      if (tall_ && tallOffset_ > 0) {
        tallOffset_ = std::max(tallOffset_ - GetLineHeight(), 0);
        RepaintNow();
        return;
      }
      step = -1;
      break;
    case BigListScroll::kLineDown:
      if (tall_) {
        // An item of 250 pixels in a 100-pixel window hides 150. With 16-pixel lines the offset
        // runs 16, 32 up to 144, then 150, and the next line down leaves the item.
        const int hidden = GetItemHeight(top_) - ClientHeight();
        if (tallOffset_ < hidden) {
          tallOffset_ = std::min(tallOffset_ + GetLineHeight(), hidden);
          RepaintNow();
          return;
        }
      }
      step = 1;
      break;
    case BigListScroll::kPageUp: step = -GetFullyVisibleCount(); break;
    case BigListScroll::kPageDown: step = GetFullyVisibleCount(); break;
    case BigListScroll::kThumbPosition:
    case BigListScroll::kThumbTrack: step = trackPosition - top_; break;
    // Deliberately overshoots; ScrollTo cuts the target to the valid range.
    case BigListScroll::kTop: step = -count_; break;
    case BigListScroll::kBottom: step = count_; break;
    case BigListScroll::kEnd: return;
  }
  // Remembered to tell whether ScrollTo really moved: a line up at the very first item must not
  // jump to the bottom of a tall one.
  const int before = top_;
  ScrollTo(top_ + step);
  if (request == BigListScroll::kLineUp && top_ != before && tall_) {
    // Coming up onto a tall item shows its bottom.
    tallOffset_ = std::max(GetItemHeight(top_) - ClientHeight(), 0);
    RepaintNow();
  }
}

bool MFCBigListBox::OnKey(BigListKey key) {
  switch (key) {
    case BigListKey::kEnter:
    // The caret is passed as it stands, -1 included, so a derived owner has to allow for no item.
    case BigListKey::kExecute: owner_->ItemChosen(*this, caret_); return true;
    case BigListKey::kUp:
    case BigListKey::kDown: {
      tallOffset_ = 0;
      const int next = key == BigListKey::kUp ? caret_ - 1 : caret_ + 1;
      if (key == BigListKey::kUp ? caret_ > 0 : caret_ < count_ - 1) {
        // SetCaretItem redraws only the caret's rows. The row that loses the selection may be
        // another one, and SyncSelectedWithCaret can be overridden, so the old selection is
        // compared afterwards and redrawn if it changed.
        const int oldSelected = selected_;
        SetCaretItem(next, false, false);
        SyncSelectedWithCaret();
        if (oldSelected != -1 && oldSelected != selected_) RedrawRect(GetItemRect(oldSelected), false);
      }
      MakeCaretVisible();
      return true;
    }
    case BigListKey::kOther: return false;
  }
  return false;
}

BigListRow MFCBigListBox::RowOf(int index, std::u16string text, const RECT& rect) const {
  BigListRow row;
  row.index = index;
  row.text = std::move(text);
  row.rect = rect;
  // Only the text moves with the offset, the row itself stays: at row top 0 and offset 32 the text
  // starts at -30.
  row.textRect = RECT{rect.left + kTextInset, rect.top + kTextInset - tallOffset_, rect.right - kTextInset,
                      rect.bottom - kTextInset - tallOffset_};
  row.wrap = !single_;
  row.caretFrame = index == caret_ && caret_ != selected_;
  row.inverted = index == selected_;
  return row;
}

std::vector<BigListRow> MFCBigListBox::RowsToPaint() {
  std::vector<BigListRow> rows;
  const int count = std::min(slots_, count_ - top_);
  for (int i = 0; i < count; ++i) {
    const int index = top_ + i;
    RECT rect = GetItemRect(index);
    // Row tops never decrease, so the first row outside the window ends the painting and no
    // further texts are fetched.
    if (IsEmpty(rect)) break;
    rows.push_back(RowOf(index, GetItemText(index), rect));
  }
  return rows;
}
