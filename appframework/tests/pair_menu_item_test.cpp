// Tests of how the language-pair menu's items are measured and painted.
#include "appframework/pair_menu_item.h"

#include <gtest/gtest.h>

namespace {

TEST(PairMenuItemTest, SizeIsPictureNameCheckRoomAndGap) {
  EXPECT_EQ(MeasurePairMenuItem({40, 16}, {90, 13}, 15), (ItemSize{148, 16}));
  // A name taller than the picture does not make the item taller.
  EXPECT_EQ(MeasurePairMenuItem({40, 16}, {0, 30}, 0), (ItemSize{43, 16}));
}

// An item at (10, 32), 150 by 16 pixels, a check room of 15 and a 40 by 16 picture: the picture
// starts at x 25, the name at 25 + 40 + 3 = 68, one pixel below the top.
TEST(PairMenuItemTest, ColoursPictureAndNameFollowTheState) {
  const ItemRect item{10, 32, 150, 16};
  const ItemRect whole{0, 0, 40, 16};
  const ItemRect inset{2, 2, 36, 12};
  struct Case {
    const char* name;
    PairMenuItemState state;
    MenuColour background, text;
    bool blank;
    ItemRect source;
    ItemPoint at;
    bool engraved;
  } cases[] = {
      {"plain", {}, MenuColour::Menu, MenuColour::MenuText, false, inset, {27, 34}, false},
      {"selected", {.selected = true}, MenuColour::Highlight, MenuColour::HighlightText, false, whole, {25, 32}, false},
      {"greyed",
       {.greyed = true, .disabled = true},
       MenuColour::Menu,
       MenuColour::GreyText,
       false,
       inset,
       {27, 34},
       true},
      {"selected greyed",
       {.selected = true, .greyed = true, .disabled = true},
       MenuColour::Highlight,
       MenuColour::GreyText,
       true,
       inset,
       {27, 34},
       false},
      {"selected disabled",
       {.selected = true, .disabled = true},
       MenuColour::Highlight,
       MenuColour::HighlightText,
       true,
       inset,
       {27, 34},
       false},
      {"disabled", {.disabled = true}, MenuColour::Menu, MenuColour::MenuText, false, inset, {27, 34}, false},
  };
  for (const Case& c : cases) {
    for (bool checked : {false, true}) {
      PairMenuItemState state = c.state;
      state.checked = checked;
      const PairMenuItemPaint plan = PlanPairMenuItem(item, {40, 16}, 15, state);
      SCOPED_TRACE(std::string(c.name) + (checked ? " checked" : ""));
      EXPECT_EQ(plan.background, c.background);
      EXPECT_EQ(plan.text, c.text);
      // The check room at the left keeps the menu's own colour.
      EXPECT_EQ(plan.backgroundArea, (ItemRect{25, 32, 135, 16}));
      EXPECT_EQ(plan.blankPictureArea, c.blank);
      EXPECT_EQ(plan.pictureArea, (ItemRect{25, 32, 40, 16}));
      EXPECT_EQ(plan.pictureSource, c.source);
      EXPECT_EQ(plan.pictureAt, c.at);
      EXPECT_EQ(plan.textAt, (ItemPoint{68, 33}));
      EXPECT_EQ(plan.engraved, c.engraved);
      if (c.engraved) {
        EXPECT_EQ(plan.engravedAt, (ItemPoint{69, 34}));
      }
      EXPECT_EQ(plan.checkMark, checked);
      if (checked) {
        EXPECT_EQ(plan.checkMarkAt, (ItemPoint{10, 32}));
      }
    }
  }
}

TEST(PairMenuItemTest, PictureSmallerThanItsFrameShowsNothingUnselected) {
  const PairMenuItemPaint plan = PlanPairMenuItem({0, 0, 100, 3}, {3, 3}, 0, {});
  EXPECT_EQ(plan.pictureSource, (ItemRect{2, 2, 0, 0}));
  EXPECT_EQ(plan.textAt, (ItemPoint{6, 1}));
}

}  // namespace
