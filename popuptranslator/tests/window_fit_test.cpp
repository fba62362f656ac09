// The pop-up window's size fitted to its text and its place under the caret, over a measurer
// that lays text out as rows of fixed height.
#include "popuptranslator/window_fit.h"

#include <gtest/gtest.h>

namespace keyglint {

namespace {

// A text of `textWidth` pixels in one line, wrapped into rows of the layout width, each row
// `rowHeight` high; `forcedRows` gives a text with line breaks.
class FakeMeasurer : public TextMeasurer {
 public:
  FakeMeasurer(int textWidth, int rowHeight, int forcedRows = 1)
      : textWidth_(textWidth), rowHeight_(rowHeight), forcedRows_(forcedRows) {}
  Layout LayOut(int width, int heightLimit) override {
    widths.push_back(width);
    limits.push_back(heightLimit);
    Layout layout;
    layout.rows = std::max(forcedRows_, (textWidth_ + width - 1) / std::max(width, 1));
    layout.rows = std::max(layout.rows, 1);
    layout.firstRowWidth = std::min(textWidth_, width);
    layout.height = layout.rows * rowHeight_;
    return layout;
  }
  std::vector<int> widths;
  std::vector<int> limits;

 private:
  int textWidth_, rowHeight_, forcedRows_;
};

}  // namespace

TEST(WindowFitTest, PaneFollowsTheText) {
  struct Case {
    int textWidth, rows, rowHeight;
    PaneSize expected;
  };
  const Case cases[] = {
      {20, 1, 15, {70, 16}},       // one short word: + 50; the height at least 16
      {5, 1, 20, {55, 20}},        // + 50 is above the minimum 40
      {0, 1, 20, {50, 20}},        // an empty pane
      {280, 1, 20, {300, 20}},     // 330 held to 300
      {100, 2, 20, {300, 40}},     // two rows take the full width
      {900, 1, 20, {300, 60}},     // a long line wraps into three rows at 300
      {90000, 1, 20, {300, 640}},  // taller than 640 stays at 640
  };
  for (const Case& c : cases) {
    FakeMeasurer text(c.textWidth, c.rowHeight, c.rows);
    EXPECT_EQ(DesiredPaneSize(text), c.expected) << c.textWidth << " px, " << c.rows << " rows";
  }
}

TEST(WindowFitTest, NarrowerWidthIsLaidOutAgainAndNoneBeyondTheTallestPane) {
  FakeMeasurer text(20, 16);
  DesiredPaneSize(text);
  EXPECT_EQ(text.widths, (std::vector<int>{300, 70}));
  // Rows below the tallest pane are never asked for: a long paste is not laid out whole.
  EXPECT_EQ(text.limits, (std::vector<int>{640, 640}));
}

TEST(WindowFitTest, PlaceUnderTheCaret) {
  // The pane stands 30 pixels right of and 4 below the window's corner.
  const ScreenPoint paneOffset{30, 4};
  EXPECT_EQ(WindowPlaceAtCaret(RECT{500, 200, 501, 216}, paneOffset), (ScreenPoint{470, 214}));
  // A caret near the left edge: x never below 0.
  EXPECT_EQ(WindowPlaceAtCaret(RECT{10, 200, 11, 216}, paneOffset), (ScreenPoint{0, 214}));
  EXPECT_EQ(WindowPlaceAtCaret(RECT{30, 200, 31, 216}, paneOffset), (ScreenPoint{0, 214}));
  // No caret known: the point (0, 0) with the offset, x held at 0.
  EXPECT_EQ(WindowPlaceAtCaret(std::nullopt, paneOffset), (ScreenPoint{0, -4}));
}

}  // namespace keyglint
