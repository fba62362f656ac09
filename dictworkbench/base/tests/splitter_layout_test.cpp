// The splitter's arithmetic: layout, the three sweeps of a size change, bar hits, drag limits and
// the arrow keys.
#include "dictworkbench/base/splitter_layout.h"

#include <gtest/gtest.h>

namespace {

// Builds a visible pane; the fixed true is the visibility flag between stretch and keepMinimum.
// Hidden panes are written out in full where a test needs one.
SplitterPane Pane(int minimum, int maximum, bool stretch, bool keepMinimum, int length) {
  return {minimum, maximum, stretch, true, keepMinimum, length};
}

// A hidden pane is reported as -1, which keeps it apart from a visible pane that has shrunk to 0.
std::vector<int> Lengths(const SplitterLayout& layout) {
  std::vector<int> lengths;
  for (const SplitterPane& pane : layout.Panes()) lengths.push_back(pane.visible ? pane.length : -1);
  return lengths;
}

}  // namespace

// The workbench's column splitter: an entry list that keeps 50 and a stretching editor column.
TEST(SplitterLayout, SizeChangesGoThroughThreeSweeps) {
  struct Case {
    const char* what;
    std::vector<SplitterPane> panes;
    // Two visible panes share this length less 8: one unit at each end and a bar of 6. So 348
    // leaves 340, that is 140 and 200. A lone visible pane has no bar and gets the length less 2,
    // as 102 gives 100. Minimums win over the space there is: 40 leaves 32, yet the panes stay at
    // 50 and 20.
    int clientLength;
    std::vector<int> lengths;  // -1: hidden
  } cases[] = {
      {"growth goes to the stretch pane",
       {Pane(50, 100000, false, true, 140), Pane(0, 100000, true, true, 100)},
       348,
       {140, 200}},
      {"a stretch pane at its maximum passes growth on",
       {Pane(50, 100000, false, true, 140), Pane(0, 100, true, true, 100)},
       348,
       {240, 100}},
      {"shrinking takes the stretch pane down to its minimum first",
       {Pane(50, 100000, false, true, 140), Pane(20, 100000, true, true, 100)},
       228,
       {140, 80}},
      {"then the other panes, down to their minimums",
       {Pane(50, 100000, false, false, 140), Pane(20, 100000, true, true, 100)},
       88,
       {60, 20}},
      {"the third sweep collapses a pane that does not keep its minimum and hides it",
       {Pane(50, 100000, false, false, 140), Pane(20, 100000, true, true, 100)},
       20,
       {-1, 20}},
      {"a keep-minimum pane is never collapsed",
       {Pane(50, 100000, false, true, 140), Pane(20, 100000, true, true, 100)},
       40,
       {50, 20}},
      {"a pane whose minimum equals its maximum takes no part",
       {Pane(30, 30, true, false, 30), Pane(0, 100000, false, false, 10)},
       108,
       {30, 70}},
      {"hidden panes take no space and no bar",
       {Pane(0, 100000, true, false, 10), SplitterPane{0, 100000, true, false, false, 50}},
       102,
       {100, -1}},
  };
  for (Case& c : cases) {
    SplitterLayout layout;
    layout.Panes() = c.panes;
    layout.Layout(c.clientLength);
    EXPECT_EQ(Lengths(layout), c.lengths) << c.what;
  }
}

TEST(SplitterLayout, CollapsedPaneStaysHiddenWhenTheSplitterGrowsAgain) {
  SplitterLayout layout;
  layout.Panes() = {Pane(50, 100000, false, false, 140), Pane(20, 100000, true, true, 100)};
  layout.Layout(20);
  layout.Layout(400);
  // The remaining pane takes 400 less the two end units. The first one is not brought back
  // although there is room for it, so showing it again is up to the caller.
  EXPECT_EQ(Lengths(layout), (std::vector<int>{-1, 398}));
}

TEST(SplitterLayout, ShortSplitterKeepsItsPanes) {
  SplitterLayout layout;
  layout.Panes() = {Pane(50, 100000, false, true, 140), Pane(0, 100000, true, true, 100)};
  // A length that leaves no room gives no placements and leaves the pane lengths as they were, so
  // the sizes survive a splitter squeezed to nothing.
  EXPECT_TRUE(layout.Layout(2).empty());
  EXPECT_EQ(Lengths(layout), (std::vector<int>{140, 100}));
}

TEST(SplitterLayout, PlacementsAndBarHits) {
  SplitterLayout layout;
  layout.Panes() = {Pane(10, 100000, false, false, 100), SplitterPane{0, 100000, false, false, false, 30},
                    Pane(0, 100000, true, false, 50)};
  const auto placements = layout.Layout(200);
  // Hidden panes keep their slot, so placements and panes share the same indexes. The third pane
  // starts at 1 + 100 + 6 = 107 and ends one unit before 200, which makes 92.
  ASSERT_EQ(placements.size(), 3u);
  EXPECT_EQ(placements[0].position, 1);
  EXPECT_EQ(placements[2].position, 107);
  EXPECT_EQ(placements[2].length, 92);
  const struct {
    int at;
    // A bar goes by the index of the visible pane before it, and -1 means no bar. The bar after
    // the first pane covers 101 to 106.
    int bar;
  } hits[] = {{0, -1}, {100, -1}, {101, 0}, {106, 0}, {107, -1}, {199, -1}};
  for (const auto& hit : hits) EXPECT_EQ(SplitterLayout::HitTest(placements, hit.at), hit.bar) << hit.at;
  int start = 0;
  SplitterLayout::HitTest(placements, 103, &start);
  // The start is the bar's first position, not the one that was hit, so a drag can keep its offset
  // within the bar.
  EXPECT_EQ(start, 101);
}

TEST(SplitterLayout, DragLimitsReserveKeepMinimumPanes) {
  SplitterLayout layout;
  layout.Panes() = {Pane(50, 100000, false, true, 140), Pane(30, 100000, true, true, 100),
                    SplitterPane{70, 100000, false, false, true, 100}, Pane(60, 100000, false, true, 100)};
  int low = 0, high = 0;
  layout.TrackingLimits(0, 400, &low, &high);
  // The low limit is 1 plus the minimums up to the bar: 51 for the first, 81 for the second. The
  // high limit is 399 less the minimums behind it: 399 - 30 - 60 = 309, then 399 - 60 = 339. The
  // hidden pane's 70 does not count.
  EXPECT_EQ(low, 51);
  EXPECT_EQ(high, 309);
  layout.TrackingLimits(1, 400, &low, &high);
  EXPECT_EQ(low, 81);
  EXPECT_EQ(high, 339);
}

TEST(SplitterLayout, DragMovesSpaceAcrossTheBar) {
  SplitterLayout layout;
  layout.Panes() = {Pane(50, 100000, false, true, 140), Pane(0, 100000, true, true, 252)};
  layout.Layout(400);
  layout.ApplyDrag(0, 60);
  EXPECT_EQ(Lengths(layout), (std::vector<int>{200, 192}));
  // The drag goes far past the first pane's minimum. After the next layout that pane stands at 50
  // and the other has the rest of the 392 they share.
  layout.ApplyDrag(0, -500);
  layout.Layout(400);
  EXPECT_EQ(Lengths(layout), (std::vector<int>{50, 342}));
}

TEST(SplitterLayout, ArrowKeysMoveThePointerAlongTheDirectionOnly) {
  const struct {
    ArrowKey key;
    bool ctrl, sideBySide;
    int dx, dy;
  } cases[] = {
      {ArrowKey::Right, true, true, 1, 0}, {ArrowKey::Right, false, true, 16, 0}, {ArrowKey::Left, false, true, -16, 0},
      {ArrowKey::Up, false, true, 0, 0},   {ArrowKey::Down, true, true, 0, 0},    {ArrowKey::Down, false, false, 0, 16},
      {ArrowKey::Up, true, false, 0, -1},  {ArrowKey::Right, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    // A step is 16 units, or 1 with Ctrl held. Keys across the splitter's direction give a zero
    // step.
    const PointerStep step = ArrowKeyPointerStep(c.key, c.ctrl, c.sideBySide);
    EXPECT_EQ(step.dx, c.dx);
    EXPECT_EQ(step.dy, c.dy);
  }
}
