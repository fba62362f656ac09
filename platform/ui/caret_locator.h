// Where the text caret of the program in front is on the screen, so that a window can open
// beside it.
#pragma once

#include <optional>

#include "platform/ui/geometry.h"

namespace zr::ui {

class CaretLocator {
 public:
  virtual ~CaretLocator() = default;
  // The screen rectangle of the character at the caret of the active window's focused text, or
  // nullopt ("no caret": callers then take the pointer's position). Answers within a bounded
  // time even when the other program does not.
  virtual std::optional<RECT> LocateCaret() = 0;
};

// The stand-in for window-free tests: answers what the test put in `caret`.
class FakeCaretLocator : public CaretLocator {
 public:
  std::optional<RECT> LocateCaret() override { return caret; }
  std::optional<RECT> caret;
};

}  // namespace zr::ui
