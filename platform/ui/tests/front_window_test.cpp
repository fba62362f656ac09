// The choice of the front window over a recorded window list: the active window when it can be
// in front, else the stacking order from the top, past input-method windows, windows kept above,
// hidden and untitled ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/front_window.h"

namespace {

using namespace zr::ui;

TopLevelWindow MappedWindow(WindowId id, const char* title) {
  TopLevelWindow window;
  window.id = id;
  window.title = title;
  window.mapped = true;
  return window;
}

TopLevelWindow Above(TopLevelWindow window) {
  window.above = true;
  return window;
}

TopLevelWindow Hidden(TopLevelWindow window) {
  window.hidden = true;
  return window;
}

TopLevelWindow Unmapped(TopLevelWindow window) {
  window.mapped = false;
  return window;
}

TEST(FrontWindowTest, PassesOverWindowsThatCannotBeInFront) {
  const struct {
    const char* name;
    std::vector<TopLevelWindow> windows;  // topmost first
    WindowId active;
    WindowId front;  // 0: none
  } cases[] = {
      {"the active window", {MappedWindow(1, "Other"), MappedWindow(2, "Editor")}, 2, 2},
      {"an input method's title on top", {MappedWindow(1, "Mode"), MappedWindow(2, "Editor")}, 1, 2},
      {"every input method title",
       {MappedWindow(1, "Conv"), MappedWindow(2, "msime98mode"), MappedWindow(3, "msime98toolbar"),
        MappedWindow(4, "Editor")},
       0,
       4},
      {"a title that only contains one", {MappedWindow(1, "Mode of work")}, 0, 1},
      {"a window kept above", {Above(MappedWindow(1, "Clock")), MappedWindow(2, "Editor")}, 1, 2},
      {"a hidden window", {Hidden(MappedWindow(1, "Minimized")), MappedWindow(2, "Editor")}, 0, 2},
      {"an unmapped window", {Unmapped(MappedWindow(1, "Gone")), MappedWindow(2, "Editor")}, 0, 2},
      {"an untitled window", {MappedWindow(1, ""), MappedWindow(2, "Editor")}, 1, 2},
      {"the active one below the top", {MappedWindow(1, "Top"), MappedWindow(2, "Editor")}, 2, 2},
      {"an active window not listed", {MappedWindow(1, "Top")}, 9, 1},
      {"nothing can be in front", {MappedWindow(1, "Mode"), Above(MappedWindow(2, "Clock"))}, 2, 0},
      {"no windows", {}, 0, 0},
  };
  for (const auto& c : cases) {
    FakeWindowStack stack;
    stack.windows = c.windows;
    stack.active = c.active;
    const auto front = FindFrontmostWindow(stack);
    EXPECT_EQ(front ? front->id : 0, c.front) << c.name;
  }
}

TEST(FrontWindowTest, AWaylandSessionWithoutAnActiveXWindowHasNoFrontWindow) {
  FakeWindowStack stack;
  stack.windows = {MappedWindow(1, "Editor"), MappedWindow(2, "Terminal")};
  stack.active = 0;  // a native client is active
  EXPECT_FALSE(FindFrontmostWindow(stack, true));
  stack.active = 7;  // a window the X list does not hold
  EXPECT_FALSE(FindFrontmostWindow(stack, true));
  stack.active = 2;
  const auto front = FindFrontmostWindow(stack, true);
  ASSERT_TRUE(front);
  EXPECT_EQ(front->id, 2u);
  EXPECT_EQ(FindFrontmostWindow(stack, false)->id, 2u);
}

}  // namespace
