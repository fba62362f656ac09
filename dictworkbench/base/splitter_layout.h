// The arithmetic of the workbench's splitter: panes laid out in one direction, each with a
// minimum, a maximum and flags, space handed out in three sweeps, bars hit and dragged.
#pragma once

#include <vector>

// One pane along the splitter's direction. `length` is the pane's current size in that
// direction (its window's width for side-by-side panes, its height for stacked ones).
struct SplitterPane {
  int minimum = 0;
  int maximum = 100000;
  bool stretch = false;  // takes part in the first sweep of a change
  bool visible = true;
  bool keepMinimum = false;  // never shrinks below its minimum; reserved while a bar is dragged
  int length = 0;
};

// Where a pane stands after a layout, along the direction.
struct SplitterPlacement {
  int position = 0;
  int length = 0;
  bool visible = false;
};

class SplitterLayout {
 public:
  static constexpr int kBarThickness = 6;
  // A splitter shorter than this keeps its panes where they are.
  static constexpr int kShortestLaidOut = 3;

  std::vector<SplitterPane>& Panes() { return panes_; }
  const std::vector<SplitterPane>& Panes() const { return panes_; }

  // Clamps every visible pane into its minimum and maximum, hands the free space of a splitter
  // `clientLength` long to the panes and answers where each pane stands. Nothing changes (and
  // the answer is empty) when the splitter is shorter than kShortestLaidOut.
  std::vector<SplitterPlacement> Layout(int clientLength);

  // Spreads `delta` over the panes first, first + step, ... before `end`: stretch panes, then all,
  // then all with panes that do not keep their minimum allowed to collapse to 0 (and be hidden).
  // Answers the part of delta that found no pane.
  int DistributeSpace(int first, int end, int step, int delta);
  // Changes one pane's length by up to `delta`; answers the change made.
  int ResizePane(int index, int delta, bool allowCollapse);

  // The bar a point `at` along the direction lies on: the index of the visible pane before it,
  // or -1. `barStart` gets the bar's first pixel. Needs a layout of `placements`.
  static int HitTest(const std::vector<SplitterPlacement>& placements, int at, int* barStart = nullptr);
  // The range along the direction the dragged bar must stay inside (moved back, never shrunk):
  // the client area less 1 on each side, less the minimums of the visible keep-minimum panes
  // before and after the bar.
  void TrackingLimits(int bar, int clientLength, int* low, int* high) const;
  // A bar dragged by `offset` pixels: the panes up to the bar gain it, those after it lose it.
  void ApplyDrag(int bar, int offset);

 private:
  std::vector<SplitterPane> panes_;
};

// How far an arrow key moves the pointer while a bar is dragged: 16 pixels, 1 with Ctrl, along
// the splitter's direction only. `key` is one of the four arrows.
enum class ArrowKey { Left, Right, Up, Down };
struct PointerStep {
  int dx = 0;
  int dy = 0;
};
PointerStep ArrowKeyPointerStep(ArrowKey key, bool ctrl, bool sideBySide);
