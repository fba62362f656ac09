// How an item of the language-pair menu is measured and painted: the pair's picture, then its
// name, after the room the menu keeps for its check mark. The plan is window-free; a drawing
// context carries it out.
#pragma once

// Where and how large, in pixels of the menu.
struct ItemRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ItemRect&) const = default;
};
struct ItemPoint {
  int x = 0, y = 0;
  bool operator==(const ItemPoint&) const = default;
};
struct ItemSize {
  int width = 0, height = 0;
  bool operator==(const ItemSize&) const = default;
};

// The system colours an item is painted in.
enum class MenuColour { Menu, MenuText, Highlight, HighlightText, GreyText, White };

// The item's state as the menu reports it.
struct PairMenuItemState {
  bool selected = false;
  bool greyed = false;
  bool disabled = false;
  bool checked = false;
};

// The item's size: the picture, the name written after it 3 pixels on, and the check mark's
// room; as tall as the picture.
ItemSize MeasurePairMenuItem(ItemSize picture, ItemSize text, int checkWidth);

// What to paint, in order: the background area; for a selected item that cannot be chosen, the
// picture's area in the menu colour; the picture (the part `pictureSource` of it, placed at
// `pictureAt`); the engraved white copy of the name when there is one; the name; the check mark
// (white transparent) when the item is checked.
struct PairMenuItemPaint {
  MenuColour background = MenuColour::Menu;
  ItemRect backgroundArea;
  MenuColour text = MenuColour::MenuText;
  bool blankPictureArea = false;
  ItemRect pictureArea;
  ItemRect pictureSource;
  ItemPoint pictureAt;
  bool engraved = false;
  ItemPoint engravedAt;
  ItemPoint textAt;
  bool checkMark = false;
  ItemPoint checkMarkAt;
};

// The plan for an item of rectangle `item` whose picture has size `picture`. An unselected item,
// or a selected one that cannot be chosen, shows its picture without the picture's outer
// 2-pixel frame; a selected item that can be chosen shows the whole picture.
PairMenuItemPaint PlanPairMenuItem(ItemRect item, ItemSize picture, int checkWidth, PairMenuItemState state);
