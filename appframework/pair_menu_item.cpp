// How an item of the language-pair menu is measured and painted.
#include "appframework/pair_menu_item.h"

#include <algorithm>

namespace {

constexpr int kTextGap = 3;       // between the picture and the name
constexpr int kPictureInset = 2;  // the picture's frame left out when not highlighted

}  // namespace

ItemSize MeasurePairMenuItem(ItemSize picture, ItemSize text, int checkWidth) {
  return {picture.width + text.width + checkWidth + kTextGap, picture.height};
}

PairMenuItemPaint PlanPairMenuItem(ItemRect item, ItemSize picture, int checkWidth, PairMenuItemState state) {
  PairMenuItemPaint plan;
  const bool unusable = state.greyed || state.disabled;
  plan.background = state.selected ? MenuColour::Highlight : MenuColour::Menu;
  plan.text = state.greyed ? MenuColour::GreyText : state.selected ? MenuColour::HighlightText : MenuColour::MenuText;
  const int left = item.x + checkWidth;
  plan.backgroundArea = {left, item.y, item.width - checkWidth, item.height};
  plan.pictureArea = {left, item.y, picture.width, picture.height};
  if (state.selected && !unusable) {
    plan.pictureSource = {0, 0, picture.width, picture.height};
    plan.pictureAt = {left, item.y};
  } else {
    plan.blankPictureArea = state.selected;
    // A picture too small for its frame shows nothing.
    plan.pictureSource = {kPictureInset, kPictureInset, std::max(0, picture.width - 2 * kPictureInset),
                          std::max(0, picture.height - 2 * kPictureInset)};
    plan.pictureAt = {left + kPictureInset, item.y + kPictureInset};
  }
  plan.textAt = {left + picture.width + kTextGap, item.y + 1};
  plan.engraved = state.greyed && !state.selected;
  plan.engravedAt = {plan.textAt.x + 1, plan.textAt.y + 1};
  plan.checkMark = state.checked;
  plan.checkMarkAt = {item.x, item.y};
  return plan;
}
