// The splitter's layout arithmetic.
#include "dictworkbench/base/splitter_layout.h"

#include <algorithm>

// Sizes panes along one direction and tells where they and the bars between them lie. Layout
// clamps the panes and hands the remaining space to DistributeSpace, which offers it pane by pane
// to ResizePane; ApplyDrag uses the same path with opposite amounts on either side of a bar.
// Lengths and visibility stay in the shared pane list, so each change starts from the last one.
// ApplyDrag moves no positions: a new Layout is needed before HitTest can see its effect.
std::vector<SplitterPlacement> SplitterLayout::Layout(int clientLength) {
  if (clientLength < kShortestLaidOut) return {};
  int used = 0;
  int visible = 0;
  for (SplitterPane& pane : panes_) {
    if (!pane.visible) continue;
    pane.length = std::clamp(pane.length, pane.minimum, std::max(pane.minimum, pane.maximum));
    used += pane.length;
    ++visible;
  }
  // One pixel is kept free at each end. With a length of 200 and two panes of 80, 200 - 2 - 160 -
  // 6 leaves 32; a negative result shrinks the panes.
  int free = clientLength - 2 - used - kBarThickness * std::max(0, visible - 1);
  DistributeSpace(0, static_cast<int>(panes_.size()), 1, free);
  std::vector<SplitterPlacement> placements(panes_.size());
  int position = 1;
  for (size_t i = 0; i < panes_.size(); ++i) {
    const SplitterPane& pane = panes_[i];
    placements[i].visible = pane.visible;
    placements[i].length = pane.length;
    placements[i].position = position;
    if (pane.visible) position += pane.length + kBarThickness;
  }
  return placements;
}

int SplitterLayout::DistributeSpace(int first, int end, int step, int delta) {
  for (int sweep = 1; sweep <= 3 && delta != 0; ++sweep) {
    for (int i = first; i != end && delta != 0; i += step) {
      const SplitterPane& pane = panes_[static_cast<size_t>(i)];
      // Hidden panes and panes of fixed size take no part in any sweep.
      if (!pane.visible || pane.minimum == pane.maximum) continue;
      if (sweep == 1 && !pane.stretch) continue;
      // The change has the sign of delta, so the rest moves towards 0: for -30, a pane of 100 with
      // minimum 80 gives -20 and leaves -10.
      delta -= ResizePane(i, delta, sweep == 3);
    }
  }
  return delta;
}

int SplitterLayout::ResizePane(int index, int delta, bool allowCollapse) {
  SplitterPane& pane = panes_[static_cast<size_t>(index)];
  const int before = pane.length;
  if (delta < 0) {
    const int floor = (!allowCollapse || pane.keepMinimum) ? pane.minimum : 0;
    if (before <= floor) return 0;
    pane.length = std::max(before + delta, floor);
  } else {
    if (before >= pane.maximum) return 0;
    pane.length = std::min(before + delta, pane.maximum);
  }
  // A pane whose minimum is 0 may stand at length 0 and stay visible; others count as collapsed.
  if (pane.length == 0 && pane.minimum > 0) pane.visible = false;
  return pane.length - before;
}

int SplitterLayout::HitTest(const std::vector<SplitterPlacement>& placements, int at, int* barStart) {
  int previous = -1;
  for (size_t i = 0; i < placements.size(); ++i) {
    if (!placements[i].visible) continue;
    if (previous >= 0) {
      // The bar fills the 6 pixels before each visible pane but the first: panes at 1 (length 80)
      // and 87 have their bar at 81 to 86, and a hit there answers the first pane's index.
      const int start = placements[i].position - kBarThickness;
      if (at >= start && at < placements[i].position) {
        if (barStart) *barStart = start;
        return previous;
      }
    }
    previous = static_cast<int>(i);
  }
  return -1;
}

void SplitterLayout::TrackingLimits(int bar, int clientLength, int* low, int* high) const {
  *low = 1;
  *high = clientLength - 1;
  for (size_t i = 0; i < panes_.size(); ++i) {
    const SplitterPane& pane = panes_[i];
    if (!pane.visible || !pane.keepMinimum) continue;
    // The bar carries the index of the pane before it, so that pane counts on the low side.
    if (static_cast<int>(i) <= bar)
      *low += pane.minimum;
    else
      *high -= pane.minimum;
  }
}

void SplitterLayout::ApplyDrag(int bar, int offset) {
  // Both walks lead away from the bar, so within each sweep the nearest panes change first.
  DistributeSpace(bar, -1, -1, offset);
  DistributeSpace(bar + 1, static_cast<int>(panes_.size()), 1, -offset);
}

// A key across the splitter's direction gives a step of 0 in both directions.
PointerStep ArrowKeyPointerStep(ArrowKey key, bool ctrl, bool sideBySide) {
  const int step = ctrl ? 1 : 16;
  PointerStep move;
  switch (key) {
    case ArrowKey::Left:
      if (sideBySide) move.dx = -step;
      break;
    case ArrowKey::Right:
      if (sideBySide) move.dx = step;
      break;
    case ArrowKey::Up:
      if (!sideBySide) move.dy = -step;
      break;
    case ArrowKey::Down:
      if (!sideBySide) move.dy = step;
      break;
  }
  return move;
}
