// The caret of the program in front found through the accessibility bus (AT-SPI): the focused
// text of the active window's application and the screen extents of the character at its caret.
#pragma once

#include "platform/ui/caret_locator.h"
#include "platform/ui/window_stack.h"

namespace zr::ui {

// Finds the application by the active window's process (_NET_WM_PID) and walks its accessibles
// (at most 2,000 of them, showing ones only) for the focused one that has text. The walk stops
// after 200 ms and each call to the bus gives up after 100 ms, so an answer comes within half a
// second also when the other program does not answer; without the accessibility bus, the
// process id or a focused text there is no caret.
class AtspiCaretLocator : public CaretLocator {
 public:
  // Joins the accessibility bus (once a process), so that the first look for a caret does not
  // wait for that.
  explicit AtspiCaretLocator(WindowStack& stack);
  std::optional<RECT> LocateCaret() override;

 private:
  WindowStack& stack_;
};

}  // namespace zr::ui
