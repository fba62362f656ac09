// The program in front that the pop-up window serves, and the road of the translation into it.
#include "popuptranslator/foreground_target.h"

#include <gtest/gtest.h>

namespace keyglint {

namespace {

using zr::ui::TopLevelWindow;

TopLevelWindow Window(zr::ui::WindowId id, std::string title, std::string className = "Gedit") {
  TopLevelWindow window;
  window.id = id;
  window.title = std::move(title);
  window.instanceName = className;
  window.className = className;
  window.mapped = true;
  return window;
}

}  // namespace

TEST(ForegroundTargetTest, PassesOverWindowsThatCannotTakeText) {
  constexpr zr::ui::WindowId self = 1;
  TopLevelWindow above = Window(2, "Clock");
  above.above = true;
  TopLevelWindow dock = Window(3, "Panel");
  dock.dock = true;
  TopLevelWindow hidden = Window(4, "Minimized");
  hidden.hidden = true;
  TopLevelWindow unmapped = Window(5, "Gone");
  unmapped.mapped = false;
  const std::vector<TopLevelWindow> stack = {Window(self, "Zorvander Keyglint"),
                                             above,
                                             dock,
                                             hidden,
                                             unmapped,
                                             Window(6, "Mode"),
                                             Window(7, "Conv"),
                                             Window(8, "Modes"),
                                             Window(9, "Editor")};
  // The active window is this program's own: the first acceptable one below it.
  auto target = ChooseForegroundTarget(stack, self, self);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->id, 8u);  // "Modes" is no input-method window
  // No active window: from the top.
  EXPECT_EQ(ChooseForegroundTarget(stack, 0, self)->id, 8u);
  // An active window further down is taken as it is.
  EXPECT_EQ(ChooseForegroundTarget(stack, 9, self)->id, 9u);
  // Nothing acceptable.
  EXPECT_FALSE(ChooseForegroundTarget({Window(self, "x"), Window(6, "Conv")}, 6, self));
}

TEST(ForegroundTargetTest, RouteByTitleAndClass) {
  struct Case {
    const char* title;
    const char* className;
    CommitRoute expected;
  };
  const CommitRoute type{};
  const Case cases[] = {
      {"notes.txt - gedit", "Gedit", type},
      {"Zorvander Glanceword - untitled", "Glanceword", {CommitRoute::Kind::kPaste, "ctrl+v", false}},
      {"Zorvander Scriventa - report", "Scriventa", {CommitRoute::Kind::kPaste, "ctrl+v", false}},
      {"Zorvander Scriventa", "Scriventa", type},  // the prefix is "Zorvander Scriventa -"
      {"bash", "XTerm", {CommitRoute::Kind::kPaste, "shift+Insert", true}},
      {"bash", "Gnome-terminal", {CommitRoute::Kind::kPaste, "ctrl+shift+v", false}},
      {"~", "kitty", {CommitRoute::Kind::kPaste, "ctrl+shift+v", false}},
      {"xtermish", "Xtermite", type},
  };
  for (const Case& c : cases) EXPECT_EQ(RouteFor(Window(1, c.title, c.className)), c.expected) << c.title;
}

}  // namespace keyglint
