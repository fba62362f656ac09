// Tests of the big list box's rules, on a list whose window is a fake: every text line is 13
// pixels high and every character 7 pixels wide, so a single-line item is 17 pixels high.
#include "appframework/big_list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the list's logic without a window: FakeList supplies the client size, the item texts and a
// simple text measure, and records what the list asks of its window. The tests set texts, send
// scrolls, clicks and keys, and then compare top item, caret, selection, rectangles and counters.
// All expected pixels follow from this line height, the character width and a padding of 2 pixels
// on each side. A single-line item is thus 13 + 4 = 17 pixels high, and a list 144 wide has 140
// pixels for text.
constexpr int kLine = 13;
constexpr int kChar = 7;

// Overrides the hooks through which the list reaches its window and its data. Sizes and texts are
// what a test sets, and the public counters and the last scroll bar values show which hooks ran.
class FakeList : public MFCBigListBox {
 public:
  FakeList(int width, int height, MFCBigListBoxOwner* owner = nullptr)
      : MFCBigListBox(owner), width_(width), height_(height) {}

  void SetTexts(std::vector<std::u16string> texts) {
    // Stored before the count is set, as the list may ask for texts while it takes the new count.
    // An unchanged count makes the list do nothing, so new texts of the same number cause no
    // redraw.
    texts_ = std::move(texts);
    SetItemCount(static_cast<int>(texts_.size()));
  }
  void Resize(int width, int height) {
    // Both sizes are stored first, because Recalculate reads them through the overrides.
    width_ = width;
    height_ = height;
    Recalculate(true);
  }
  std::u16string GetItemText(int index) override {
    ++textsAsked;
    // An index outside the texts gets a placeholder instead of a read past the vector, and is
    // still counted.
    return index >= 0 && index < static_cast<int>(texts_.size()) ? texts_[index] : u"?";
  }
  int MeasureItemText(const std::u16string& text, int width, bool wrap) override {
    ++measured;
    if (!wrap) return kLine;
    // At least one character a line, so that a very narrow width does not lead to a division by
    // zero.
    const int perLine = std::max(width / kChar, 1);
    // Rounds up to whole lines and gives an empty text one line. At 140 pixels, 21 characters make
    // (21 + 19) / 20 = 2 lines, 26 pixels.
    return kLine * std::max<int>((text.size() + perLine - 1) / perLine, 1);
  }

  // -1 means not set yet. A test can also put it back to see whether the scroll bar is touched
  // again.
  int scrollRange = -1, scrollPage = -1, scrollPosition = -1;
  int invalidations = 0, repaints = 0, focus = 0, measured = 0, textsAsked = 0;
  std::vector<RECT> redrawn;

 protected:
  bool WindowExists() const override { return true; }
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  void RedrawRect(const RECT& rect, bool) override { redrawn.push_back(rect); }
  void InvalidateAll(bool) override { ++invalidations; }
  void RepaintNow() override { ++repaints; }
  void SetScrollBar(int range, int page, int position) override {
    scrollRange = range;
    scrollPage = page;
    scrollPosition = position;
  }
  void TakeFocus() override { ++focus; }

 private:
  std::vector<std::u16string> texts_;
  int width_, height_;
};

// Only notes the index and moves neither caret nor selection, unlike the default owner that a list
// without one uses.
class ChoiceRecordingOwner : public MFCBigListBoxOwner {
 public:
  void ItemChosen(MFCBigListBox&, int index) override { chosen.push_back(index); }
  std::vector<int> chosen;
};

std::vector<std::u16string> Numbered(int count) {
  std::vector<std::u16string> texts;
  // Six characters, 42 pixels, so an item fits on one line at the widths used here. The digit
  // repeats after ten items.
  for (int i = 0; i < count; ++i) texts.push_back(u"item " + std::u16string(1, u'0' + i % 10));
  return texts;
}

TEST(BigListBoxTest, ItemHeights) {
  FakeList list(144, 170);  // 140 pixels of text: 20 characters a line
  list.SetTexts({u"", u"short", std::u16string(20, u'x'), std::u16string(21, u'x'), std::u16string(100, u'x')});
  struct Case {
    int index;
    // Wrapped heights are lines times 13 plus 4: 21 characters take two lines, 26 + 4 = 30, and
    // 100 characters take five, 65 + 4 = 69.
    int singleLine, wrapped;
  } cases[] = {
      {0, 17, 17},                            // an empty text is measured as "W"
      {1, 17, 17}, {2, 17, 17}, {3, 17, 30},  // one character more wraps to a second line
      {4, 17, 69}, {5, 17, 0},                // past the items a word-wrapped list has no height
      {-1, 17, 0},
  };
  for (const Case& c : cases) {
    // The mode changes twice in each row, so a height kept from the other mode would be noticed.
    list.SetSingleLineItems(true);
    EXPECT_EQ(list.GetItemHeight(c.index), c.singleLine) << c.index;
    list.SetSingleLineItems(false);
    EXPECT_EQ(list.GetItemHeight(c.index), c.wrapped) << c.index;
  }
  EXPECT_EQ(list.GetLineHeight(), kLine) << "\"HiMom\" without the padding";
}

TEST(BigListBoxTest, AHundredItemsOfSeventeenPixelsInASeventyPixelWindow) {
  FakeList list(200, 170);
  list.SetTexts(Numbered(100));
  EXPECT_EQ(list.GetFullyVisibleCount(), 10);
  EXPECT_EQ(list.scrollRange, 100);
  // One more than the ten whole rows. A Win32 scroll bar stops at range - page + 1 = 100 - 11 + 1
  // = 90, the same top item that kBottom reaches.
  EXPECT_EQ(list.scrollPage, 11);
  EXPECT_EQ(list.scrollPosition, 0);
  EXPECT_EQ(list.GetItemRect(3), (RECT{0, 51, 200, 68}));
  EXPECT_EQ(list.GetItemRect(10), RECT{}) << "it starts at the bottom edge, outside the window";

  // Each request starts from top item 50. A page is the ten whole rows, a thumb position of 95 is
  // cut to 90 so that the last page stays full, and kEnd moves nothing.
  struct Case {
    BigListScroll request;
    int track;
    int top;
  } cases[] = {
      {BigListScroll::kLineUp, 0, 49},      {BigListScroll::kLineDown, 0, 51},
      {BigListScroll::kPageUp, 0, 40},      {BigListScroll::kPageDown, 0, 60},
      {BigListScroll::kThumbTrack, 30, 30}, {BigListScroll::kThumbPosition, 77, 77},
      {BigListScroll::kThumbTrack, 95, 90}, {BigListScroll::kTop, 0, 0},
      {BigListScroll::kBottom, 0, 90},      {BigListScroll::kEnd, 0, 50},
  };
  for (const Case& c : cases) {
    list.ScrollTo(50);
    list.OnScroll(c.request, c.track);
    EXPECT_EQ(list.GetTopItem(), c.top) << static_cast<int>(c.request);
    EXPECT_EQ(list.scrollPosition, c.top);
  }
  list.ScrollTo(-5);
  EXPECT_EQ(list.GetTopItem(), 0);
}

TEST(BigListBoxTest, ScrollingByOneMeasuresOnlyTheItemThatComesIn) {
  FakeList list(144, 170);
  list.SetSingleLineItems(false);
  list.SetTexts(Numbered(100));
  // Called for its effect: the rows in view are measured now, before the counter is reset.
  list.GetFullyVisibleCount();
  list.measured = 0;
  list.OnScroll(BigListScroll::kLineDown, 0);
  EXPECT_EQ(list.GetItemRect(1), (RECT{0, 0, 144, 17}));
  EXPECT_EQ(list.measured, 1);
  list.OnScroll(BigListScroll::kLineUp, 0);
  EXPECT_EQ(list.GetItemRect(0), (RECT{0, 0, 144, 17}));
  // Item 0 is measured again on its return, so its height was not kept once it had left the view;
  // the other rows needed nothing.
  EXPECT_EQ(list.measured, 2);
}

TEST(BigListBoxTest, ItemTextsOfARange) {
  FakeList list(100, 100);
  list.SetTexts({u"a", u"b", u"c", u"d"});
  // Both ends belong to the range. A range that runs backwards, 3 to 1, is empty, and a negative
  // start is cut to 0.
  struct Case {
    int first, last;
    std::vector<std::u16string> texts;
  } cases[] = {
      {0, 3, {u"a", u"b", u"c", u"d"}}, {1, 2, {u"b", u"c"}}, {2, 2, {u"c"}}, {3, 1, {}}, {-5, 0, {u"a"}},
      {2, 1000000000, {u"c", u"d"}},  // cut to the items: no text asked past them
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that old content is replaced and not added to.
    std::vector<std::u16string> texts{u"left over"};
    list.textsAsked = 0;
    list.GetItemTexts(texts, c.first, c.last);
    EXPECT_EQ(texts, c.texts) << c.first << ".." << c.last;
    EXPECT_EQ(list.textsAsked, static_cast<int>(c.texts.size()));
  }
}

TEST(BigListBoxTest, SettingTheSameCountDoesNothing) {
  FakeList list(200, 170);
  list.SetTexts(Numbered(20));
  const int invalidations = list.invalidations;
  // A value the list would not set itself, so it is still there only if SetItemCount left the
  // scroll bar alone.
  list.scrollRange = -1;
  list.SetItemCount(20);
  EXPECT_EQ(list.invalidations, invalidations);
  EXPECT_EQ(list.scrollRange, -1);
  list.SetItemCount(-3);
  EXPECT_EQ(list.GetItemCount(), 0) << "a negative count is none";
}

TEST(BigListBoxTest, AnEmptyListPaintsNothingAndEnterPassesNoItem) {
  ChoiceRecordingOwner owner;
  FakeList list(200, 170, &owner);
  list.SetTexts({});
  EXPECT_TRUE(list.RowsToPaint().empty());
  EXPECT_EQ(list.GetFullyVisibleCount(), 0);
  EXPECT_EQ(list.ItemFromPoint(5, 5), -1);
  EXPECT_TRUE(list.OnKey(BigListKey::kUp));
  EXPECT_TRUE(list.OnKey(BigListKey::kDown));
  EXPECT_EQ(list.GetCaretItem(), -1);
  EXPECT_TRUE(list.OnKey(BigListKey::kEnter));
  // Enter reaches the owner even without an item, so an owner must be ready for -1.
  EXPECT_EQ(owner.chosen, std::vector<int>{-1});
  // False leaves the key to others; the arrows and Enter count as handled even in an empty list.
  EXPECT_FALSE(list.OnKey(BigListKey::kOther));
}

TEST(BigListBoxTest, ClicksAndKeysChooseItems) {
  ChoiceRecordingOwner owner;
  FakeList list(200, 170, &owner);
  list.SetTexts(Numbered(5));
  // Row 2 covers the pixels from 34 up to 51, so y = 40 falls in it. Five rows end at 85, which
  // puts y = 100 below them all.
  list.ClickAt(10, 40, 0, false);  // the third row
  list.ClickAt(10, 40, 0, true);
  list.ClickAt(10, 100, 0, false);  // below the last item
  EXPECT_EQ(owner.chosen, (std::vector<int>{2, 2}));
  EXPECT_EQ(list.focus, 3) << "every click takes the focus";

  list.SetOwner(nullptr);  // the default owner: the item becomes caret and selection
  list.ClickAt(10, 40, 0, false);
  EXPECT_EQ(list.GetCaretItem(), 2);
  EXPECT_EQ(list.GetSelectedItem(), 2);
  list.SetOwner(&owner);
  // Reports the caret item, which the click under the default owner had set to 2.
  EXPECT_TRUE(list.OnKey(BigListKey::kExecute));
  EXPECT_EQ(owner.chosen.back(), 2);

  // Arrow keys move the caret although the recording owner does nothing with items, so these moves
  // do not depend on the owner. At items 4 and 0 the caret stays instead of going round.
  struct Case {
    BigListKey key;
    int caret;
  } keys[] = {{BigListKey::kDown, 3}, {BigListKey::kDown, 4}, {BigListKey::kDown, 4}, {BigListKey::kUp, 3},
              {BigListKey::kUp, 2},   {BigListKey::kUp, 1},   {BigListKey::kUp, 0},   {BigListKey::kUp, 0}};
  for (const Case& c : keys) {
    list.OnKey(c.key);
    EXPECT_EQ(list.GetCaretItem(), c.caret);
    EXPECT_EQ(list.GetSelectedItem(), c.caret) << "the selection follows the caret";
  }
}

TEST(BigListBoxTest, TheCaretIsScrolledIntoView) {
  // Ten whole rows take 170 pixels and the last 10 show the upper part of item 10. Bringing it
  // wholly into view needs a scroll by one item only.
  FakeList list(200, 180);
  list.SetTexts(Numbered(100));
  list.SetCaretItem(9, false, true);
  list.MakeCaretVisible();
  EXPECT_EQ(list.GetTopItem(), 0) << "item 9 is wholly in view";
  list.OnKey(BigListKey::kDown);
  EXPECT_EQ(list.GetTopItem(), 1) << "item 10 is cut by the bottom edge: one item down";
  list.SetCaretItem(50, false, true);
  list.MakeCaretVisible();
  EXPECT_EQ(list.GetTopItem(), 50) << "an item out of view comes to the top";
  list.ScrollTo(60);
  // The caret goes from 50 to 49 while the view begins at 60. Item 49 is not in view at all, so it
  // becomes the top item.
  list.OnKey(BigListKey::kUp);
  EXPECT_EQ(list.GetTopItem(), 49) << "moved from out of view, the caret comes to the top";
}

TEST(BigListBoxTest, PaintedRowsShowCaretAndSelection) {
  FakeList list(200, 60);
  list.SetTexts(Numbered(10));
  list.SetCaretItem(1, false, true);
  // With the last argument false the selection stays on item 1, which is why the inverted row and
  // the framed row differ below.
  list.SetCaretItem(2, false, false);  // caret without the selection
  std::vector<BigListRow> rows = list.RowsToPaint();
  ASSERT_EQ(rows.size(), 4u) << "three whole rows and one cut by the bottom edge";
  EXPECT_EQ(rows[0].text, u"item 0");
  EXPECT_EQ(rows[1].rect, (RECT{0, 17, 200, 34}));
  // The row moved in by 2 pixels on each side: 17 + 2 = 19, 34 - 2 = 32, 200 - 2 = 198.
  EXPECT_EQ(rows[1].textRect, (RECT{2, 19, 198, 32}));
  EXPECT_TRUE(rows[1].inverted);
  EXPECT_FALSE(rows[1].caretFrame);
  EXPECT_TRUE(rows[2].caretFrame);
  EXPECT_FALSE(rows[2].inverted);
  EXPECT_FALSE(rows[0].inverted || rows[0].caretFrame || rows[3].inverted || rows[3].caretFrame);
  EXPECT_FALSE(rows[0].wrap);
}

TEST(BigListBoxTest, AnItemTallerThanTheWindowIsScrolledThroughLineByLine) {
  // Item 0 wraps to 10 lines (134 pixels) in a 100-pixel window: 34 pixels are hidden.
  FakeList list(144, 100);
  list.SetSingleLineItems(false);
  list.SetTexts({std::u16string(200, u'x'), u"next", u"last"});
  list.ClickAt(10, 50, 0, false);  // the default owner makes it caret and selection
  ASSERT_EQ(list.GetCaretItem(), 0);
  ASSERT_TRUE(list.InTallItem());

  // Each step is one line of 13, but the last is cut: 39 would pass the 34 hidden pixels, so it
  // stops with the bottom of the item at the window's edge.
  for (int offset : {13, 26, 34}) {
    list.OnScroll(BigListScroll::kLineDown, 0);
    EXPECT_EQ(list.GetTopItem(), 0);
    EXPECT_EQ(list.OffsetInTallItem(), offset);
  }
  EXPECT_EQ(list.RowsToPaint()[0].textRect.top, 2 - 34) << "the text moves up by the offset";
  list.OnScroll(BigListScroll::kLineDown, 0);
  EXPECT_EQ(list.GetTopItem(), 1) << "the next item comes to the top";
  EXPECT_EQ(list.OffsetInTallItem(), 0);

  list.OnScroll(BigListScroll::kLineUp, 0);
  EXPECT_EQ(list.GetTopItem(), 0);
  EXPECT_EQ(list.OffsetInTallItem(), 34) << "coming up onto it shows its bottom";
  list.OnScroll(BigListScroll::kLineUp, 0);
  // One line back from the bottom, 34 - 13 = 21.
  EXPECT_EQ(list.OffsetInTallItem(), 21);
  EXPECT_EQ(list.GetTopItem(), 0);
}

TEST(BigListBoxTest, RowsBeyondSixteenBitsOfPixels) {
  // 2,700 lines of 13 pixels: 35,104 pixels, more than a 16-bit offset holds.
  FakeList list(144, 100);
  list.SetSingleLineItems(false);
  list.SetTexts({std::u16string(20 * 2700, u'x'), u"next"});
  EXPECT_EQ(list.GetItemRect(0), (RECT{0, 0, 144, 35104}));
  // The item is far taller than the window and never wholly in view, yet it counts as one; only an
  // empty list gives 0.
  EXPECT_EQ(list.GetFullyVisibleCount(), 1);
  EXPECT_EQ(list.ItemFromPoint(5, 99), 0);
  list.SetCaretItem(0, false, true);
  list.OnScroll(BigListScroll::kLineDown, 0);
  EXPECT_EQ(list.OffsetInTallItem(), 13);
}

TEST(BigListBoxTest, RecalculatingKeepsCaretAndTopWithinTheItems) {
  FakeList list(200, 170);
  list.SetTexts(Numbered(100));
  list.SetCaretItem(80, false, true);
  list.OnScroll(BigListScroll::kBottom, 0);
  // The last page: 100 items less the ten that fit.
  ASSERT_EQ(list.GetTopItem(), 90);

  // A window twice as high: items 90 to 99 fill half of it, and one item more comes from above.
  list.Resize(200, 340);
  // The top moves up by one item only, not to 80, where twenty rows would fill the window.
  EXPECT_EQ(list.GetTopItem(), 89);
  EXPECT_EQ(list.scrollPosition, 89);

  list.SetTexts(Numbered(30));
  EXPECT_EQ(list.GetCaretItem(), 29) << "a caret beyond the count moves to the last item";
  EXPECT_EQ(list.GetSelectedItem(), 29);
  // Only the bound is checked: the old top of 89 no longer exists, and the new one must be an item
  // so that there are rows to paint.
  EXPECT_LT(list.GetTopItem(), 30);
  EXPECT_FALSE(list.RowsToPaint().empty());

  list.SetTexts({});
  EXPECT_EQ(list.GetCaretItem(), -1);
  EXPECT_EQ(list.GetTopItem(), 0);
}

}  // namespace
