// Tests of the combo box's window-free rules.
#include "appframework/combo_box_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

// Checks combo box logic on plain values and rectangles, with no window created. The item tests
// each drive one ComboBoxItems through selection, history, typing or removal, and their steps
// depend on order, because a step starts from the items and selection the previous one left. The
// placement tests pass numbers to free functions; there DropListPlace works out a height and top,
// which DroppedListRect then fits into the allowed area. This helper builds the list two of the
// item tests start from, with one text at both 0 and 2 so that a first match can be told from a
// later one.
ComboBoxItems ThreeItems() {
  ComboBoxItems items;
  for (const char16_t* text : {u"Shift-JIS", u"EUC", u"Shift-JIS"}) items.AppendItem(text);
  return items;
}

TEST(ComboBoxItemsTest, SelectingSetsOrKeepsTheText) {
  ComboBoxItems items = ThreeItems();
  // The returned optional is the text the box should now show; nullopt means the shown text is
  // left alone.
  EXPECT_EQ(items.SetCurSel(1), u"EUC");
  EXPECT_EQ(items.GetCurSel(), 1);
  EXPECT_EQ(items.SetCurSel(1), std::nullopt) << "the same selection changes nothing";
  EXPECT_EQ(items.SetCurSel(5), u"") << "beyond the items: the text is emptied";
  EXPECT_EQ(items.GetCurSel(), -1);
  items.SetCurSel(0);
  // Both 5 and -2 end with no selection, and they differ only in the text: 5 returns an empty
  // string to show, -2 returns nothing.
  EXPECT_EQ(items.SetCurSel(-2), std::nullopt) << "-2 keeps the text";
  EXPECT_EQ(items.GetCurSel(), -1);
  EXPECT_EQ(items.GetItemText(-1), u"");
  EXPECT_EQ(items.GetItemText(3), u"");
}

TEST(ComboBoxItemsTest, HistoryKeepsItsFirstItemsAndRemovalsClearTheSelection) {
  ComboBoxItems items;
  // Captures the list by reference, so a call reads the items as they are at that moment.
  auto texts = [&items] {
    std::vector<std::u16string> all;
    for (int i = 0; i < items.GetCount(); ++i) all.push_back(items.GetItemText(i));
    return all;
  };
  // New texts go in at the front, so adding a, b, c reads back as c, b, a and exactly fills the
  // limit of 3.
  for (const char16_t* text : {u"a", u"b", u"c"}) items.AddToHistory(text, 3);
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"c", u"b", u"a"}));
  items.SetCurSel(2);
  items.AddToHistory(u"b", 3);
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"c", u"b", u"a"})) << "a text already there stays where it is";
  EXPECT_EQ(items.GetCurSel(), 2);
  // Putting d in front moves a from index 2 to 3, past the limit of 3. Since a was the selected
  // item, the selection is cleared rather than passed to b, which now has index 2.
  items.AddToHistory(u"d", 3);
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"d", u"c", u"b"})) << "the oldest goes";
  EXPECT_EQ(items.GetCurSel(), -1) << "the selected item went";
  items.AddToHistory(u"e", -1);
  EXPECT_EQ(items.GetCount(), 4) << "-1 keeps every item";

  items.SetCurSel(1);
  // The list is e, d, c, b here. Index 4 equals the count, so nothing lies at or after it, and 9
  // and -1 are out of range too; -1 does not mean "remove everything".
  for (int index : {4, 9, -1}) {
    items.RemoveItemsFrom(index);
    EXPECT_EQ(items.GetCount(), 4) << index;
  }
  items.RemoveItemsFrom(2);
  EXPECT_EQ(items.GetCount(), 2);
  EXPECT_EQ(items.GetCurSel(), 1) << "a selection before the index stays";
  // The item at the index goes as well: of e and d only e is left, and the selected d at index 1
  // is lost.
  items.RemoveItemsFrom(1);
  EXPECT_EQ(items.GetCurSel(), -1);
  items.RemoveAllItems();
  EXPECT_EQ(items.GetCount(), 0);
}

TEST(ComboBoxItemsTest, NotificationsAndTyping) {
  ComboBoxItems items = ThreeItems();
  bool notify = false;
  items.SetCurSelAndNotify(1, notify);
  EXPECT_TRUE(notify);
  items.SetCurSelAndNotify(1, notify);
  EXPECT_FALSE(notify) << "unchanged selections are not told";
  items.notifyUnchangedSelection = true;
  items.SetCurSelAndNotify(1, notify);
  EXPECT_TRUE(notify);
  items.notifyUnchangedSelection = false;

  // Enter keeps the typed text and tells the parent every time.
  for (int i = 0; i < 2; ++i) {
    // In the second round the selection is already -1 and notifyUnchangedSelection is off, yet
    // notify is still set: -2 is exempt from the unchanged check.
    EXPECT_EQ(items.SetCurSelAndNotify(-2, notify), std::nullopt);
    EXPECT_TRUE(notify);
    EXPECT_EQ(items.GetCurSel(), -1);
  }
  // Typing an item's text selects the first equal item.
  items.TextChanged(u"Shift-JIS");
  EXPECT_EQ(items.GetCurSel(), 0);
  items.TextChanged(u"shift-jis");
  EXPECT_EQ(items.GetCurSel(), -1) << "exact units only";
  // The first argument is where the search starts, so the equal text at 0 is skipped. The search
  // does not wrap round: starting at 3, past the last item, finds nothing.
  EXPECT_EQ(items.FindStringExact(1, u"Shift-JIS"), 2);
  EXPECT_EQ(items.FindStringExact(3, u"Shift-JIS"), -1);
}

TEST(ComboBoxPlacementTest, ListHeightScrollBarAndPlace) {
  // Thirty rows of 16 pixels need 480, which is cut to 200 and calls for a scroll bar. Ten rows
  // need 160, and 5 more pixels make 165.
  DroppedList many = DropListPlace(30, 16, 100, false, 0);
  EXPECT_EQ(many.height, 200);
  EXPECT_TRUE(many.scrollBar);
  DroppedList few = DropListPlace(10, 16, 100, false, 0);
  EXPECT_EQ(few.height, 165);
  EXPECT_FALSE(few.scrollBar);
  EXPECT_EQ(few.top, 100);
  // The top is 100 - (3 + 1) * 16 = 36: the rows up to and including the current one are counted
  // upwards from the box's bottom.
  EXPECT_EQ(DropListPlace(10, 16, 100, true, 3).top, 36) << "the current item lies over the box";
  // 12 * 16 + 5 = 197 still fits under the limit of 200; a thirteenth row would need 213.
  EXPECT_EQ(DropListPlace(12, 16, 0, false, 0).height, 197);
}

TEST(ComboBoxPlacementTest, TheDroppedListStaysInTheWorkAreaAndOnRequestInTheTopLevelWindow) {
  const RECT box{100, 300, 300, 324};
  const RECT work{0, 0, 1024, 740};
  const RECT window{50, 50, 320, 450};
  const RECT small{0, 0, 200, 100};
  struct Case {
    const char* name;
    RECT box;
    bool overBox;
    int current;
    const RECT* topLevel;
    RECT expected;
  } cases[] = {
      {"below the box", box, false, 3, nullptr, {100, 324, 350, 489}},
      {"current item over the box", box, true, 3, nullptr, {100, 260, 350, 425}},
      {"no current item: below the box", box, true, -1, nullptr, {100, 324, 350, 489}},
      {"moved up off the work area's bottom", {100, 700, 300, 724}, false, 0, nullptr, {100, 575, 350, 740}},
      {"moved left and up into the window", box, false, 0, &window, {70, 285, 320, 450}},
      {"shrunk to a smaller window", box, false, 0, &small, {0, 0, 200, 100}},
  };
  for (const Case& c : cases) {
    DroppedList place = DropListPlace(10, 16, c.box.bottom, c.overBox, c.current);
    // Size and wished place come first, the limits second. In the window case the wished rectangle
    // is 100, 324, 350, 489; it passes the window's right edge by 30 and its bottom by 39, so it
    // moves by those amounts and keeps its size. It is cut only where the area is smaller than the
    // list, as with 200 x 100.
    RECT rect = DroppedListRect(c.box, 250, place, work, c.topLevel);
    EXPECT_EQ(std::tie(rect.left, rect.top, rect.right, rect.bottom),
              std::tie(c.expected.left, c.expected.top, c.expected.right, c.expected.bottom))
        << c.name;
  }
}

TEST(ComboBoxPlacementTest, WidthFitsTextAndItems) {
  // The widest of text and items gets 26 more pixels, 90 + 26 = 116. For a text of 5 that would be
  // 31, so the 46 here is a lower bound. A third argument of 100 caps the 116, while 0 sets no
  // cap.
  EXPECT_EQ(FitComboWidth(5, {}, 0), 46);
  EXPECT_EQ(FitComboWidth(40, {30, 90}, 0), 116);
  EXPECT_EQ(FitComboWidth(40, {30, 90}, 100), 100);
  EXPECT_EQ(ComboPointSize(12), 9);
  struct Case {
    long style;
    bool editable, enabled, readOnly;
  } cases[] = {{0, false, true, false}, {1, false, true, true},  {2, false, true, true}, {3, false, true, true},
               {3, true, true, false},  {0, false, false, true}, {3, true, false, true}, {0x10, false, true, false}};
  // Style values 1 to 3 make the field read-only unless editable is set, a disabled box is
  // read-only whatever its style, and 0x10 alone does not count as one of those styles.
  for (const Case& c : cases)
    EXPECT_EQ(ComboFieldReadOnly(c.style, c.editable, c.enabled), c.readOnly)
        << c.style << " editable " << c.editable << " enabled " << c.enabled;
  EXPECT_EQ(ComboPointSize(8), 8);
}

TEST(ComboBoxPlacementTest, ChildrenSitInsideTheFrame) {
  struct Case {
    int width;
    RECT field, button;
  } cases[] = {{200, {2, 2, 182, 22}, {182, 2, 198, 22}}, {40, {2, 2, 22, 22}, {22, 2, 38, 22}}};
  for (const Case& c : cases) {
    // The frame takes 2 pixels and the button 16, so at width 200 the button spans 182 to 198 and
    // the field gets the rest, 2 to 182.
    RECT field = ComboTextFieldRect(c.width), button = ComboButtonRect(c.width);
    EXPECT_EQ(std::tie(field.left, field.top, field.right, field.bottom),
              std::tie(c.field.left, c.field.top, c.field.right, c.field.bottom))
        << c.width;
    EXPECT_EQ(std::tie(button.left, button.top, button.right, button.bottom),
              std::tie(c.button.left, c.button.top, c.button.right, c.button.bottom))
        << c.width;
    EXPECT_EQ(field.right, button.left) << "the field ends where the button starts";
    // A disabled box shows its field filled down to 19 pixels below the field's top only.
    RECT shown = ComboShownTextFieldRect(c.width, true), disabled = ComboShownTextFieldRect(c.width, false);
    EXPECT_EQ(std::tie(shown.left, shown.top, shown.right, shown.bottom),
              std::tie(field.left, field.top, field.right, field.bottom));
    EXPECT_EQ(std::tie(disabled.left, disabled.top, disabled.right), std::tie(field.left, field.top, field.right));
    EXPECT_EQ(disabled.bottom, 21) << c.width;
  }
}

TEST(ComboBoxPlacementTest, ArrowPicturesAreInTheTableUnderTheirNumbers) {
  zr::ui::ResourceTable table;
  AddComboArrowPictures(table);
  for (int number : {kComboArrowBitmap, kComboArrowDisabledBitmap}) {
    const std::string* xpm = table.Find("BITMAP", zr::ui::NumberedResourceName(number));
    ASSERT_NE(xpm, nullptr) << number;
    EXPECT_EQ(xpm->substr(0, 6), "16 20 ") << "16 x 20 pixels, the button's size";
    // The count comes out only if every line of the picture, the last one included, ends in a
    // newline: 27 in total.
    EXPECT_EQ(std::count(xpm->begin(), xpm->end(), '\n'), 1 + 6 + 20) << "header, six colours, twenty rows";
  }
  EXPECT_EQ(table.size(), 2u);
  AddComboArrowPictures(table);
  EXPECT_EQ(table.size(), 2u) << "adding again keeps the pictures there";
}

}  // namespace
